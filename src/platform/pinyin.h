#pragma once
// Pinyin of single Chinese characters (ICU's Han-Latin transliterator).
#include <QChar>
#include <QString>

// The character's reading without tone marks, lower case ("zhang", "lü");
// empty when it has none (Latin letters, digits, full-width punctuation).
// A character with several readings gives the one the transliterator picks.
QString pinyinOf(char32_t character);

// First letter of the reading's initial consonant: zh, ch and sh give z, c
// and s; y and w count as initials. A null QChar when the syllable begins
// with a vowel (an, ou, er) or the character has no reading.
QChar pinyinInitialLetter(char32_t character);
