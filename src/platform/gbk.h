#pragma once
#include <QByteArray>
#include <QString>

// Text in files, on the gateways and in byte counts is GBK (code page 936).
// Characters GBK cannot hold become one '?'; undecodable bytes become U+FFFD.
QByteArray toGbk(const QString& text);
QString fromGbk(const QByteArray& bytes);
// Whether every character of the text survives the way into GBK and back.
bool gbkCanHold(const QString& text);
// Length of the text in GBK bytes (a Chinese character counts 2).
int gbkLength(const QString& text);
