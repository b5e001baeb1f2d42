#pragma once
// The panel of a member's details that the transaction dialogs show: a
// group placed in the dialog's form whose labels the form names
// "透明标签…". The panel knows its labels by those names.
#include <QGroupBox>

class QLabel;

class MemberPanel : public QGroupBox {
    Q_OBJECT
public:
    enum class Part {
        CardType,
        Points, // points, or the uses left on a count card
        Balance,
        CardNumber,
        Gender,
        Name,
        Birthday,
        Phone,
        Address,
        Remark,
        Opened,
        Expiry,
        LastUse
    };

    explicit MemberPanel(QWidget* parent = nullptr);

    // Null where the form has no such label.
    QLabel* label(Part part) const;
    void setText(Part part, const QString& text);
    void setPartVisible(Part part, bool visible);
    // Red text (a lost card's remark), or back to the inherited colours.
    void setWarning(Part part, bool warning);
};
