#pragma once
// Records every dialog window that shows (class and modality) and closes it
// again from its own event loop, so a key or button that opens a modal
// window returns to the test. A LockWindow is closed as the operator would:
// by typing the password given.
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>

class DialogCatcher final : public QObject {
public:
    struct Shown {
        QString className;
        bool modal = false;
    };

    explicit DialogCatcher(const QString& lockPassword = QStringLiteral("3079"))
        : m_lockPassword(lockPassword) {
        qApp->installEventFilter(this);
    }
    ~DialogCatcher() override { qApp->removeEventFilter(this); }

    // Runs in the dialog's event loop before it is closed.
    std::function<void(QDialog*)> onShow;
    bool autoClose = true;
    QList<Shown> shown;

    QStringList classNames() const {
        QStringList names;
        for (const Shown& s : shown)
            names.append(s.className);
        return names;
    }

    static void closeDialog(QDialog* dialog, const QString& lockPassword) {
        if (QLatin1String(dialog->metaObject()->className()) == QLatin1String("LockWindow")) {
            dialog->findChild<QLineEdit*>(QStringLiteral("编辑框输入操作员密码"))->setText(lockPassword);
            dialog->findChild<QPushButton*>(QStringLiteral("按钮解除锁定"))->click();
        } else {
            dialog->reject();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show)
            return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow())
            return false;
        shown.append({QString::fromLatin1(dialog->metaObject()->className()), dialog->isModal()});
        QPointer<QDialog> guard(dialog);
        QTimer::singleShot(0, this, [this, guard] {
            if (guard && onShow)
                onShow(guard);
            if (guard && autoClose && guard->isVisible())
                closeDialog(guard, m_lockPassword);
        });
        return false;
    }

private:
    QString m_lockPassword;
};
