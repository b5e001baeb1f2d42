#pragma once
// Moves the member of a lost card, with all its history, to a new card number.
#include "platform/formaccess.h"
#include "platform/ui/fixeddialog.h"

class FrontDesk;

namespace Ui {
class ReplaceCardWindow;
}

class ReplaceCardWindow : public FixedDialog {
    Q_OBJECT
public:
    explicit ReplaceCardWindow(FrontDesk& desk, QWidget* parent = nullptr);
    ~ReplaceCardWindow() override;

    void loadLostCardNumbers();
    void replaceLostCard();

private:
    template <class> friend struct FormAccess;
    Ui::ReplaceCardWindow* ui;

    FrontDesk& m_desk;
};
