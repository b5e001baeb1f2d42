#include "services/cardtype.h"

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

const CardKind& cardKindOf(const QString& typeText) {
    return cardKind(cardTypeFromText(typeText));
}

QString fillCardText(QStringView text, std::initializer_list<QString> values) {
    QString filled;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int n = i + 1 < text.size() ? text[i + 1].digitValue() : -1;
        if (text[i] == u'%' && n >= 1 && std::size_t(n) <= values.size()) {
            filled += *(values.begin() + (n - 1));
            ++i;
        } else {
            filled += text[i];
        }
    }
    return filled;
}
