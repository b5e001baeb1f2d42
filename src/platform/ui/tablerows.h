#pragma once
// A grid page's rows in one table of the member database: the keys a
// filter lists, the totals of the summed columns and the cells by key, read
// on the connection that the page's store hands. The stores make these for
// their pages; a window never does.
#include "platform/ui/gridpage.h"

#include <functional>
#include <memory>

class SqlConnection;

using ConnectionSource = std::function<std::shared_ptr<SqlConnection>()>;

// The rows of page.table, each record's fields those of page.columns; page
// outlives what this gives.
std::shared_ptr<GridPageRows> tablePageRows(const GridPageDescription& page, ConnectionSource connection);
