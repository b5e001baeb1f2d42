#include "backoffice/catalogues/cataloguestore.h"

#include "services/frontdesk.h"

namespace {

// The front desk's database handle, opened; null when it does not open.
std::shared_ptr<SqlConnection> catalogueDatabase() {
    FrontDesk* desk = frontDesk();
    return desk ? desk->openedHandle() : nullptr;
}

} // namespace

CatalogueTable catalogueTable(CatalogueSpec spec) {
    return CatalogueTable(std::move(spec), catalogueDatabase);
}
