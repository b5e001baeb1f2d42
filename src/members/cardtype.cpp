/*
 * Maps card types to their stored texts and back by walking cardKinds. The None row is skipped, so
 * any text that matches no other row parses as None.
 */
#include "members/cardtype.h"

QString cardTypeText(CardType type) {
    return cardKind(type).text.toString();
}

QStringList cardTypeTexts() {
    QStringList texts;
    for (const CardKind& kind : cardKinds)
        if (kind.type != CardType::None)
            texts << kind.text.toString();
    return texts;
}

CardType cardTypeFromText(const QString& type) {
    for (const CardKind& kind : cardKinds)
        if (kind.type != CardType::None && type == kind.text)
            return kind.type;
    return CardType::None;
}
