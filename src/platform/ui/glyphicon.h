#pragma once
#include <QColor>
#include <QIcon>
#include <QString>

// A button picture drawn at run time: one character on a rounded tile.
QIcon glyphIcon(const QString& glyph, const QColor& tile, int size = 28);
