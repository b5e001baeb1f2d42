#include "services/cardtype.h"

QString cardTypeText(CardType type) {
    return cardKind(type).text.toString();
}

QStringList cardTypeTexts() {
    QStringList texts;
    // Every type stored under a text of its own: all but None.
    for (const CardKind& kind : cardKinds)
        if (!kind.text.isEmpty())
            texts << kind.text.toString();
    return texts;
}

CardType cardTypeFromText(const QString& type) {
    // None's empty text takes an empty type; any other unknown one is None too.
    for (const CardKind& kind : cardKinds)
        if (type == kind.text)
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
