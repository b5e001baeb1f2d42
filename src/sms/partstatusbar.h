#pragma once
// A status bar of fixed-width text parts, addressed by number from 0.
#include <QList>
#include <QStatusBar>

class QLabel;

class PartStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit PartStatusBar(QWidget* parent = nullptr);

    // Replaces the parts: one per width (pixels), each with its text.
    void setParts(const QList<int>& widths, const QStringList& texts);
    void setPartText(int part, const QString& text);
    QString partText(int part) const;

private:
    QList<QLabel*> m_parts;
};
