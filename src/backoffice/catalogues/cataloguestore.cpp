#include "backoffice/catalogues/cataloguestore.h"

#include "services/frontdesk.h"

CatalogueTable catalogueTable(CatalogueSpec spec) {
    return CatalogueTable(std::move(spec), openedDeskHandle);
}
