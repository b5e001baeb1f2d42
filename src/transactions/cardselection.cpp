/*
 * Each call looks the front desk up again; without one, no card is selected.
 */
#include "transactions/cardselection.h"

#include "services/frontdesk.h"

CardSelection sidebarSelection() {
    return []() -> std::optional<QString> {
        FrontDesk* desk = frontDesk();
        return desk ? desk->selectedCardNumber() : std::nullopt;
    };
}
