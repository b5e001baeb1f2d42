#pragma once
// Issues a new member card: one new member row, its log row, and on request
// the next serial card number.
#include "platform/formaccess.h"
#include "platform/ui/fixeddialog.h"

#include <optional>

class FrontDesk;

namespace Ui {
class AddMemberWindow;
}

class AddMemberWindow : public FixedDialog {
    Q_OBJECT
public:
    explicit AddMemberWindow(FrontDesk& desk, QWidget* parent = nullptr);
    ~AddMemberWindow() override;

    // 超级按钮随机编号: "86-" and the serial after the counter's.
    void generateCardNumber();
    // 按钮确定添加.
    void confirmAdd();
    void chooseCalendar(bool lunar);
    // When the repetition box loses the focus.
    void checkPasswordRepetition();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class> friend struct FormAccess;
    Ui::AddMemberWindow* ui;

    bool checkFields();
    bool passwordsMatch();
    bool storeMember();
    void showBirthday(const QString& birthday);
    void emptyForNextMember();
    FrontDesk& m_desk;
    // The serial handed out with the last generated card number; the hidden
    // 标签编号 shows it.
    std::optional<qint64> m_serial;
    // The birthday composed from the last pick; 标签生日时间 shows it.
    QString m_birthday;
    bool m_checkingPasswords = false;
};
