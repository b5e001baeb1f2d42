#pragma once
// What the settings pages read from and write to the member database: the
// discount and operator catalogues, the operator password check and the
// emptying of a table. All of it goes through the front desk's handle; the
// pages never hold it.
#include "backoffice/catalogues/catalogueeditor.h"

#include <QString>
#include <QStringView>

#include <memory>

class QComboBox;

// The discount factors behind list, shown as numbers, smallest first.
std::unique_ptr<CatalogueEditor> discountCatalogue(QComboBox* list);
// The operator names behind list, in stored order.
std::unique_ptr<CatalogueEditor> operatorCatalogue(QComboBox* list);

// A new operator, stored with the password hashed; false when not stored.
bool addOperatorAccount(CatalogueTable& operators, const QString& name, const QString& password);
// The named operator's password, stored hashed; false when no row changed.
bool changeOperatorAccountPassword(CatalogueTable& operators, const QString& name, const QString& password);
// Whether typed is the named operator's password; false also when the
// database does not open.
bool operatorPasswordMatches(const QString& name, const QString& typed);

// Deletes every row of table in one statement (the member table with its
// kept totals, in one transaction); false when it fails or the database
// does not open.
bool emptyTable(QStringView table);
