// The message templates of table duanxinmoban.
#include "sms/smstemplates.h"

#include "sms/smsstore.h"
#include "ui_smsplatformwindow.h"

#include <QMenu>
#include <QTreeWidget>

SmsTemplates::SmsTemplates(Ui::SmsPlatformWindow& form, QWidget* window) : QObject(window), ui(form) {
    QTreeWidget* list = ui.超级列表框短信模板;
    // Column 0 is a display number and column 2 holds the stored ID. That column is hidden but
    // read back when a template is deleted.
    list->setColumnCount(3);
    list->setHeaderLabels({QStringLiteral("编号"), QStringLiteral("维护客户祝福短信"), QStringLiteral("id")});
    list->setColumnWidth(0, 38);
    list->setColumnWidth(1, 300);
    list->setColumnHidden(2, true);
    list->setRootIsDecorated(false);
    // A custom policy makes the list emit customContextMenuRequested instead of showing a default
    // menu.
    list->setContextMenuPolicy(Qt::CustomContextMenu);

    // The menu's parent is the window, which owns it; menu() hands it out.
    m_menu = new QMenu(window);
    m_menu->setObjectName(QStringLiteral("删除模板信息"));
    m_menu->addAction(QStringLiteral("删除"), this, &SmsTemplates::deleteSelectedTemplate);

    connect(list, &QWidget::customContextMenuRequested, this, &SmsTemplates::templateMenuRequested);
    connect(list, &QTreeWidget::itemActivated, this, &SmsTemplates::templateActivated);
    connect(ui.选择框保存发送内容, &QCheckBox::clicked, this, &SmsTemplates::saveTemplateClicked);
}

void SmsTemplates::loadSmsTemplates() {
    QTreeWidget* list = ui.超级列表框短信模板;
    // The list is cleared first, so a failed read leaves it empty instead of showing stale
    // templates.
    list->clear();
    const std::optional<QList<SmsTemplate>> templates = smsTemplates();
    if (!templates) {
        showMessage(QStringLiteral("数据库连接失败！"), QStringLiteral("短信群发"), MsgIcon::Warning);
        return;
    }
    QList<QTreeWidgetItem*> rows;
    rows.reserve(templates->size());
    for (const SmsTemplate& stored : *templates)
        rows.append(new QTreeWidgetItem(
            QStringList{QString::number(rows.size() + 1), stored.text, QString::number(stored.id)}));
    list->addTopLevelItems(rows);
}

namespace {
QTreeWidgetItem* selectedRow(QTreeWidget* list) {
    QTreeWidgetItem* item = list->currentItem();
    // The current item can exist without being selected; only a selected one counts as chosen.
    return item && item->isSelected() ? item : nullptr;
}
} // namespace

void SmsTemplates::templateMenuRequested(const QPoint& at) {
    QTreeWidget* list = ui.超级列表框短信模板;
    if (selectedRow(list))
        m_menu->popup(list->viewport()->mapToGlobal(at));
}

void SmsTemplates::deleteSelectedTemplate() {
    QTreeWidgetItem* item = selectedRow(ui.超级列表框短信模板);
    if (!item)
        return;
    if (showMessage(QStringLiteral("您确定删除此项模板信息吗？"), QStringLiteral("短信群发"),
                    MsgIcon::Information, MsgButton::Ok | MsgButton::Cancel) != MsgButton::Ok)
        return;
    // The ID comes from the hidden column; text that does not parse becomes 0.
    if (!deleteSmsTemplate(item->text(2).toLongLong()))
        return tellSms(QStringLiteral("短信模板删除失败"));
    tellSms(QStringLiteral("短信模板删除成功"));
    // Reloading renumbers the remaining rows from 1.
    loadSmsTemplates();
}

void SmsTemplates::templateActivated(QTreeWidgetItem* item) {
    if (item)
        ui.编辑框发送短信内容->setPlainText(item->text(1));
}

void SmsTemplates::saveTemplateClicked(bool ticked) {
    if (!ticked)
        return;
    // The box's text is saved whatever it is, including empty text.
    if (!addSmsTemplate(ui.编辑框发送短信内容->toPlainText()))
        return tellSms(QStringLiteral("短信模板添加失败"));
    tellSms(QStringLiteral("短信已成功添加到短信模板"));
    loadSmsTemplates();
}
