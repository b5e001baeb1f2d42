// The pinyin mnemonic of names.
#include "services/mnemonic.h"

#include <QTest>

// Stands in for a QLineEdit: a text with a change signal, also raised by setText.
class FakeEdit : public QObject {
    Q_OBJECT
public:
    QString text() const { return m_text; }
    // Like QLineEdit, setting the same text again raises no signal, so only a real change reaches
    // the slot.
    void setText(const QString& text) {
        if (text == m_text)
            return;
        m_text = text;
        Q_EMIT textChanged(m_text);
    }
Q_SIGNALS:
    void textChanged(const QString& text);

private:
    QString m_text;
};

// Checks makeMnemonicCode against a table of names, the live link that connectMnemonicBox sets up
// between two edits, and a hundred thousand generated three-character names.
class TestMnemonic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mnemonic_data();
    void mnemonic();
    void followsEveryChangeOfTheName();
    void everyThreeCharacterNameGivesThreeLetters();
};

// Each Chinese character gives the first letter of its reading, a syllable with no initial
// consonant gives nothing, and anything else is copied as typed. For example, 欧阳锋 gives nothing
// for its first character, then y, then f, so yf.
void TestMnemonic::mnemonic_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::newRow("two characters") << "张三"
                                    << "zs";
    QTest::newRow("zh ch sh") << "张陈山"
                              << "zcs";
    QTest::newRow("three characters") << "王小明"
                                      << "wxm";
    QTest::newRow("w counts as initial") << "王伟"
                                         << "ww";
    QTest::newRow("y counts as initial") << "杨"
                                         << "y";
    QTest::newRow("same letter twice") << "陈晨"
                                       << "cc";
    QTest::newRow("vowel syllable gives nothing") << "安"
                                                  << "";
    QTest::newRow("vowel syllable inside") << "欧阳锋"
                                           << "yf";
    QTest::newRow("er") << "二丫"
                        << "y";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("latin only keeps case") << "Tom"
                                           << "Tom";
    QTest::newRow("latin then chinese") << "Tom张"
                                        << "Tomz";
    QTest::newRow("digits copied") << "李A1"
                                   << "lA1";
    QTest::newRow("blanks and signs copied") << "张 三-1"
                                             << "z s-1";
    QTest::newRow("full-width comma copied") << "张，"
                                             << "z，";
    QTest::newRow("full-width brackets copied") << "王（小）"
                                                << "w（x）";
    QTest::newRow("full-width letters copied") << "ＡＢ张"
                                               << "ＡＢz";
    QTest::newRow("middle dot copied") << "阿·李"
                                       << "·l";
    QTest::newRow("beyond GBK, with reading") << "㑇"
                                              << "z";
    // A character outside the BMP is one surrogate pair in a QString. It still gives one letter
    // when it has a reading, and when it has none both halves are copied together, as the next row
    // checks.
    QTest::newRow("beyond the BMP, with reading") << "\U00020000"
                                                  << "h";
    QTest::newRow("beyond the BMP, no reading") << "\U0001F600张"
                                                << "\U0001F600z";
}

void TestMnemonic::mnemonic() {
    QFETCH(QString, name);
    QFETCH(QString, code);
    QCOMPARE(makeMnemonicCode(name), code);
}

// Every change of the name box rewrites the code box from the whole name, through the link made by
// connectMnemonicBox.
void TestMnemonic::followsEveryChangeOfTheName() {
    FakeEdit nameBox;
    FakeEdit codeBox;
    connectMnemonicBox(&nameBox, &codeBox);
    nameBox.setText(QStringLiteral("张"));
    QCOMPARE(codeBox.text(), QStringLiteral("z"));
    nameBox.setText(QStringLiteral("张三"));
    QCOMPARE(codeBox.text(), QStringLiteral("zs"));
    // A hand-typed mnemonic lasts until the next change of the name.
    codeBox.setText(QStringLiteral("abc"));
    nameBox.setText(QStringLiteral("李张三"));
    QCOMPARE(codeBox.text(), QStringLiteral("lzs")); // an edit in the middle recomputes all
    // An emptied name empties the code as well.
    nameBox.setText(QString());
    QCOMPARE(codeBox.text(), QString());
}

void TestMnemonic::everyThreeCharacterNameGivesThreeLetters() {
    const QString chars =
        QStringLiteral("张王李赵刘陈杨黄周吴徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董"
                       "伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华玉兰");
    QStringList names;
    // The indices i, i / 7 and i / 53 walk the character list at different rates, so the names mix
    // surname and given-name characters in many combinations.
    for (int i = 0; i < 100000; ++i)
        names << QString(chars[i % chars.size()]) + chars[(i / 7) % chars.size()] +
                     chars[(i / 53) % chars.size()];
    // How fast is the bench's figure (makeMnemonicCode per name).
    qsizetype total = 0;
    for (const QString& n : names)
        total += makeMnemonicCode(n).size();
    // The total is three letters per name only if every character in chars gives exactly one
    // letter, so adding a character whose reading starts with a vowel would make this fail.
    QCOMPARE(total, qsizetype(3 * names.size()));
}

QTEST_GUILESS_MAIN(TestMnemonic)
#include "tst_mnemonic.moc"
