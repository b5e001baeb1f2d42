#pragma once
// The goods and gifts catalogues as their windows read and write them: on
// the front desk's database, opened again for each use when it was closed.
#include "backoffice/catalogues/catalogueeditor.h"

// The catalogue of spec on the front desk's database; every use fails while
// there is no front desk or the database does not open.
CatalogueTable catalogueTable(CatalogueSpec spec);
