#pragma once
// The front desk as a feature's windows find it, without the main window:
// the database of the program directory (made before) opened, the operator
// logged in, and the member the sidebar would have selected set by the test.
#include "services/frontdesk.h"

#include <QString>

#include <optional>

class TestDesk : public FrontDesk {
public:
    // No operator leaves it as before any login.
    explicit TestDesk(const QString& operatorName = QString()) {
        m_open = openDatabaseObjects();
        setCurrentOperator(operatorName);
        setSelectionSource([this] { return m_selected; });
    }
    bool isOpen() const { return m_open; }

    // The selected member's card number; none is no row selected.
    void select(std::optional<QString> cardNumber) { m_selected = std::move(cardNumber); }

private:
    bool m_open = false;
    std::optional<QString> m_selected;
};
