#pragma once
// The ledger's grids: the suppliers with their money position, and the
// purchase and the return records the query windows list, each with its
// columns, totals and labels and its rows on the front desk's connection.
#include "ledger/ledgerstore.h"
#include "platform/ui/gridpage.h"

GridPageSource supplierGridSource();
GridPageSource ledgerQueryGridSource(LedgerBook book);
