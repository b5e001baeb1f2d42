#pragma once
// Reading back a desktop entry as a desktop would.
#include <QString>

// The value of key in the [Desktop Entry] group, string escapes undone;
// a null string when the file or the key is missing.
QString desktopEntryValue(const QString& path, const QString& key);
// The single argument of an Exec= value with its quoting undone; a null
// string when the value is not one properly quoted argument.
QString execArgument(const QString& execValue);
