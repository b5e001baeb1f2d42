#pragma once
// The pinyin mnemonic of a member's or a supplier's name, for quick search.
#include <QObject>
#include <QString>

// Initial letters of the name's Chinese characters (张三 -> zs; zh, ch, sh
// give z, c, s; 王 gives w, 杨 y; a syllable beginning with a vowel, as 安,
// gives nothing). A double-byte character without a reading (full-width
// punctuation) is copied unchanged, single-byte characters as typed.
QString makeMnemonicCode(const QString& name);

// Rewrites the mnemonic box from the whole name at every change of the name
// box, also when the program itself writes the name box. A window that
// shows a stored mnemonic writes the mnemonic box after the name box.
// A template so that this header needs no widgets: Edit is a QLineEdit.
template <class Edit> void connectMnemonicBox(Edit* nameBox, Edit* mnemonicBox) {
    QObject::connect(nameBox, &Edit::textChanged, mnemonicBox,
                     [mnemonicBox](const QString& name) { mnemonicBox->setText(makeMnemonicCode(name)); });
}
