#pragma once
#include <QString>

// Creates a new member database at path from the schema file, encrypted with
// key; operator seed passwords are stored as hashes. Fails if path exists.
bool createShippedDatabase(const QString& path, const QString& schemaFile, const QString& key,
                           QString* error = nullptr);
