#include "shippeddb.h"

bool createShippedDatabase(const QString&, const QString&, const QString&, QString*) { return false; }
