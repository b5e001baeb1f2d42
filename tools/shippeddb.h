#pragma once
#include <QString>

// Creates a new member database at path from the schema file, encrypted with
// key; operator seed passwords are stored as hashes. Fails if path exists.
bool createShippedDatabase(const QString& path, const QString& schemaFile, const QString& key,
                           QString* error = nullptr);

#include "services/installation.h"

// Values for a new installation: a fresh random database key and scrambler
// shift, and the providers' hosts.
InstallationConfig newInstallationConfig();

// Lays out a program directory: folders, installation.ini and the database
// when they are missing (existing ones are kept), then the shipped files.
bool layOutProgramDirectory(const QString& dir, const QString& schemaFile, const QString& filesDir,
                            QString* error = nullptr);
