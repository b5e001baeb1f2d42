/*
 * Paints the icon into a transparent square pixmap: a tile with rounded corners inset by one
 * pixel, then the glyph centred on it in bold white.
 */
#include "platform/ui/glyphicon.h"

#include <QPainter>
#include <QPixmap>

QIcon glyphIcon(const QString& glyph, const QColor& tile, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), 6, 6);
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    // The glyph is 60% of the tile's height; at the default size of 28 this is 16 pixels.
    f.setPixelSize(size * 6 / 10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
    return QIcon(pm);
}
