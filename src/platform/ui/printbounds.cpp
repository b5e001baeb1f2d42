/*
 * Decides from per-class character widths alone whether a text surely fits its room, for stored
 * UTF-8 bytes and for UTF-16 text. Each character costs the width of its class and the costs are
 * summed; a character outside the plain ranges, or malformed UTF-8, answers false at once.
 */
#include "platform/ui/printbounds.h"

namespace {

bool isPlainCharacter(char32_t c) {
    for (const CharacterRange& range : plainCharacterRanges)
        if (c >= range.first && c <= range.last)
            return true;
    return false;
}

// Kept clear of the rounding in the printing's own sum of advances.
double roomOf(const PlainTextBound& bound) {
    // A room of 100 becomes about 99.9999999, so a sum that reaches exactly 100 is judged not to
    // fit.
    return bound.room * (1 - 1e-9);
}

} // namespace

double plainCharacterWidth(char32_t c, const PlainTextBound& bound) {
    // Digits are tested before the ASCII range that also holds them.
    if (c >= u'0' && c <= u'9')
        return bound.digit;
    if (c >= 0x20 && c <= 0x7e)
        return bound.ascii;
    return c >= 0x80 && isPlainCharacter(c) ? bound.wide : -1;
}

bool fitsPlainBound(const char* utf8, qsizetype bytes, const PlainTextBound& bound) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    const double room = roomOf(bound);
    double width = 0;
    qsizetype i = 0;
    while (i < bytes) {
        const unsigned char lead = p[i];
        char32_t c = lead;
        if (lead < 0x80) {
            ++i;
        } else {
            // The plain characters beyond ASCII are all of three bytes.
            if ((lead & 0xf0) != 0xe0 || i + 2 >= bytes || (p[i + 1] & 0xc0) != 0x80 ||
                (p[i + 2] & 0xc0) != 0x80)
                return false;
            // Four bits from the lead byte and six from each continuation: 0xE3 0x80 0x80 gives
            // 0x3000.
            c = char32_t(lead & 0x0f) << 12 | char32_t(p[i + 1] & 0x3f) << 6 | char32_t(p[i + 2] & 0x3f);
            if (c < 0x800) // not the shortest form: not UTF-8
                return false;
            i += 3;
        }
        const double w = plainCharacterWidth(c, bound);
        // Stops at the first character that is not plain or that takes the sum past the room.
        if (w < 0 || (width += w) > room)
            return false;
    }
    return true;
}

bool fitsPlainBound(QStringView text, const PlainTextBound& bound) {
    const double room = roomOf(bound);
    double width = 0;
    // Each UTF-16 unit is judged alone, so a surrogate half is not plain and a character beyond
    // the BMP never fits.
    for (const QChar c : text) {
        const double w = plainCharacterWidth(c.unicode(), bound);
        if (w < 0 || (width += w) > room)
            return false;
    }
    return true;
}
