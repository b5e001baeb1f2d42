/*
 * Maps each panel part to the object name of a label in the form and looks that label up among the
 * group's descendants, so every setter acts on whatever label the form holds and silently skips
 * parts the form lacks. A warning turns the label's window text red through a copy of its own
 * palette. Clearing it sets an empty palette, so the label takes its colours from its parent
 * again.
 */
#include "transactions/memberpanel.h"

#include <QLabel>

namespace {

// These names must match the object names the form gives its labels; a part whose name matches no
// child makes label return null.
QString labelName(MemberPanel::Part part) {
    using Part = MemberPanel::Part;
    switch (part) {
    case Part::CardType:
        return QStringLiteral("透明标签卡类型");
    case Part::Points:
        return QStringLiteral("透明标签会员积分");
    case Part::Balance:
        return QStringLiteral("透明标签会员储蓄金额");
    case Part::CardNumber:
        return QStringLiteral("透明标签会员卡号");
    case Part::Gender:
        return QStringLiteral("透明标签会员性别");
    case Part::Name:
        return QStringLiteral("透明标签会员姓名");
    case Part::Birthday:
        return QStringLiteral("透明标签会员生日");
    case Part::Phone:
        return QStringLiteral("透明标签会员电话");
    case Part::Address:
        return QStringLiteral("透明标签会员地址");
    case Part::Remark:
        return QStringLiteral("透明标签会员备注");
    case Part::Opened:
        return QStringLiteral("透明标签开卡时间");
    case Part::Expiry:
        return QStringLiteral("透明标签到期时间");
    case Part::LastUse:
        return QStringLiteral("透明标签最后消费时间");
    }
    return QString();
}

} // namespace

MemberPanel::MemberPanel(QWidget* parent) : QGroupBox(parent) {}

QLabel* MemberPanel::label(Part part) const {
    // findChild searches all descendants, not only direct children, so a label nested in an inner
    // widget of the group is found too.
    return findChild<QLabel*>(labelName(part));
}

void MemberPanel::setText(Part part, const QString& text) {
    if (QLabel* l = label(part))
        l->setText(text);
}

void MemberPanel::setPartVisible(Part part, bool visible) {
    if (QLabel* l = label(part))
        l->setVisible(visible);
}

void MemberPanel::setWarning(Part part, bool warning) {
    QLabel* l = label(part);
    if (!l)
        return;
    if (warning) {
        // Only WindowText changes; the label's other palette roles keep their current values.
        QPalette red = l->palette();
        red.setColor(QPalette::WindowText, QColor(255, 0, 0));
        l->setPalette(red);
    } else {
        l->setPalette(QPalette());
    }
}
