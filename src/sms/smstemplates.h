#pragma once
// The templates part: the list of saved messages, its delete menu and the
// "save to templates" box.
#include "sms/smsparts.h"

#include <QObject>

class QMenu;
class QPoint;
class QTreeWidgetItem;
class QWidget;

class SmsTemplates : public QObject {
    Q_OBJECT
public:
    // Works on the window's form; window is the owner and the menu's parent.
    SmsTemplates(Ui::SmsPlatformWindow& form, QWidget* window);

    QMenu* menu() const { return m_menu; }
    void loadSmsTemplates();

private:
    void templateMenuRequested(const QPoint& at);
    void deleteSelectedTemplate();
    void templateActivated(QTreeWidgetItem* item);
    void saveTemplateClicked(bool ticked);

    Ui::SmsPlatformWindow& ui;
    QMenu* m_menu = nullptr;
};
