#pragma once
// The message boxes of the settings window: topmost, titled "功能设置".
#include "platform/gbk.h"
#include "platform/seams.h"

#include <initializer_list>

inline const QString settingsTitle = QStringLiteral("功能设置");

inline void settingsBox(const QString& text) {
    showMessage(text, settingsTitle);
}

// A settings write's outcome, passed through. A failed one shows the
// warning; the caller stops there, so no success message follows.
inline bool settingSaved(bool written) {
    if (!written)
        showMessage(QStringLiteral("设置保存失败！请检查程序目录是否可写"), settingsTitle, MsgIcon::Warning);
    return written;
}

// The settings files are GBK: a text it cannot hold would be stored changed.
// True when every text fits; otherwise the warning, and the caller writes
// nothing.
inline bool settingsTextsFit(std::initializer_list<QString> texts, const QString& title = settingsTitle) {
    for (const QString& text : texts)
        if (!gbkCanHold(text)) {
            showMessage(QStringLiteral("输入内容含有无法保存的字符，请修改后再试！"), title,
                        MsgIcon::Warning);
            return false;
        }
    return true;
}

// OK and Cancel; true only for OK.
inline bool settingsQuestion(const QString& text, MsgIcon icon = MsgIcon::Question) {
    return showMessage(text, settingsTitle, icon, MsgButton::Ok | MsgButton::Cancel) == MsgButton::Ok;
}
