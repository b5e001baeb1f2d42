#pragma once
// Where a transaction window reads the member selected in the sidebar: the
// opener hands it over, and the window asks it when it loads its member.
#include <QString>

#include <functional>
#include <optional>

// The selected member's card number; none when no row is selected.
using CardSelection = std::function<std::optional<QString>()>;

// The sidebar's selection, read through the front desk each time it is asked.
CardSelection sidebarSelection();
