#pragma once
#include <QString>

// Operator passwords are kept as salted hashes (libsodium's pwhash string).
QString hashPassword(const QString& password);
// Exact check: letter case counts and nothing is trimmed.
bool verifyPassword(const QString& typed, const QString& storedHash);
// Random text of lower-case letters and digits, for keys of a new installation.
QString randomKeyText(int length);
int randomBetween(int low, int high); // both included
