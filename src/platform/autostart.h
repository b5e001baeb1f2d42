#pragma once
// Starting with the desktop session: an XDG autostart entry
// ($XDG_CONFIG_HOME/autostart/<name>.desktop, ~/.config when unset).
#include <QString>

QString autostartEntryPath(const QString& name);
// Writes the entry that starts programPath (an absolute path) at log-on;
// creates the autostart folder when missing. True once the entry is on disk.
bool writeAutostartEntry(const QString& name, const QString& programPath);
// Deletes the entry; a missing one is no error.
bool removeAutostartEntry(const QString& name);

// programPath as one argument of an Exec= line, quoted and escaped as the
// Desktop Entry rules ask, so any path (blanks, '%', '"', '\') runs as is.
QString desktopExecArgument(const QString& programPath);
