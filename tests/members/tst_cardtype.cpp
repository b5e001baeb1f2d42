// The card-type texts: what the card-type lists offer, and which stored
// texts read back as a card type.
#include "members/cardtype.h"

#include <QTest>

class TestCardType : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void storedTextsReadBackAsTheirType() {
        QCOMPARE(cardTypeTexts(),
                 (QStringList{QStringLiteral("积分卡"), QStringLiteral("消费卡"), QStringLiteral("次数卡")}));
        for (CardType type : {CardType::Points, CardType::StoredValue, CardType::Count})
            QCOMPARE(cardTypeFromText(cardTypeText(type)), type);
        QCOMPARE(cardTypeText(CardType::None), QString());
        // Only the exact text is a type.
        for (const QString& other :
             {QString(), QStringLiteral("积分卡 "), QStringLiteral("积分"), QStringLiteral("储值卡")})
            QCOMPARE(cardTypeFromText(other), CardType::None);
    }
};

QTEST_GUILESS_MAIN(TestCardType)
#include "tst_cardtype.moc"
