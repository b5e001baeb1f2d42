#pragma once
// What the printing sizes rows by without making every text: the widths
// of the characters it bounds once per font, and whether a text of them
// surely fits its column on one line. A grid's row source may leave such
// a text out of a sizing read (GridRowSource::readLongTexts).
#include <QStringView>
#include <QtGlobal>

// Characters of a size the printing bounds once per font: printable ASCII,
// CJK punctuation, the unified ideographs and the full-width forms.
struct CharacterRange {
    char32_t first;
    char32_t last;
};
inline constexpr CharacterRange plainCharacterRanges[] = {
    {0x20, 0x7e}, {0x3000, 0x303f}, {0x4e00, 0x9fff}, {0xff01, 0xff5e}};

// Widths that bound a text of plain characters from its characters alone:
// each counts the widest of its class.
struct PlainTextBound {
    double digit = 0; // "0"-"9"
    double ascii = 0; // the other printable ASCII characters
    double wide = 0;  // the other plain characters
    double room = -1; // the width to fit; negative: no text surely fits
};
// The width of the character's class, negative for a character not plain.
double plainCharacterWidth(char32_t c, const PlainTextBound& bound);
// Whether the text is of plain characters only whose class widths add up
// to no more than the room (an empty text always).
bool fitsPlainBound(const char* utf8, qsizetype bytes, const PlainTextBound& bound);
bool fitsPlainBound(QStringView text, const PlainTextBound& bound);
