#pragma once
// The settings: small GBK INI files under the program directory, every value
// scrambled. A missing file or key reads as empty text. Paths are relative to
// the program directory with '/' ("pz/bf.ini"); files under "pz/" are created
// readable by the owner only.
#include <QByteArray>
#include <QString>
#include <QStringView>

// Shifts every byte by the installation's scrambler shift, modulo 256:
// direction 1 adds it (scramble, on writing), direction 0 subtracts it.
QByteArray scrambleText(const QByteArray& text, int direction);

// The bytes stored in the file for a value's GBK bytes, and back: scrambled,
// then escaped where the INI line could not keep a byte (see the .cpp).
QByteArray encodeSettingValue(const QByteArray& gbkText);
QByteArray decodeSettingValue(const QByteArray& stored);

QString readSetting(const QString& relativePath, const QString& section, const QString& key);
// Creates the file (not its folder) or the key when missing. True once the
// file is whole on disk; a writer with a success message shows it only then.
bool writeSetting(const QString& relativePath, const QString& section, const QString& key,
                  const QString& text);
// Whether the file exists: the test of a flag file, and the gate of the backup path.
bool settingExists(const QString& relativePath);
// On writes " " under the key; off deletes the file (a missing file is fine).
// False when the option is not stored as asked.
bool setFlag(const QString& relativePath, const QString& section, const QString& key, bool on);

// Where one setting lives.
struct Setting {
    QStringView file; // relative to the program directory
    QStringView section;
    QStringView key;
    bool flag = false; // a flag file: on while the file exists
};

QString readSetting(const Setting& setting);
bool writeSetting(const Setting& setting, const QString& text);
bool settingExists(const Setting& setting);
bool setFlag(const Setting& setting, bool on);

namespace Settings {
inline constexpr Setting MainWindowTop{u"dasj/ckwz.ini", u"00", u"顶边位置"};
inline constexpr Setting MainWindowLeft{u"dasj/ckwz.ini", u"00", u"左边位置"};
inline constexpr Setting BirthdayReminderDays{u"dasj/ts.ini", u"**", u"***"};
inline constexpr Setting CardNumberCounter{u"dasj/xh.ini", u"00", u"000"};
inline constexpr Setting PointsRate{u"jf.ini", u"$", u"lv"};
// "是" when on, " " when off (a value, not a flag file).
inline constexpr Setting StartWithWindows{u"qd.ini", u"：", u"@"};
inline constexpr Setting BackupPath{u"pz/bf.ini", u"&", u"#"};
inline constexpr Setting MailUser{u"pz/yx.ini", u"(", u")"};
inline constexpr Setting MailPassword{u"pz/yx.ini", u"%", u"%#"};
inline constexpr Setting MailRecipient{u"pz/yx.ini", u"*", u","};
inline constexpr Setting BackupAtExit{u"pz/sfb.ini", u"l", u"f"};
inline constexpr Setting MailUploadAtExit{u"pz/tc.ini", u"*", u"$"};
inline constexpr Setting SmsUser{u"pz/yfs.ini", u"*", u"@"};
// Shares its file with GatewayBPassword: switching it off deletes the password too.
inline constexpr Setting UseGatewayB{u"pz/pfs.ini", u"：", u"@", true};
inline constexpr Setting GatewayBPassword{u"pz/pfs.ini", u"*", u"&"};
inline constexpr Setting UseGatewayA{u"pz/gfs.ini", u"：", u"@", true};
inline constexpr Setting GatewayAPasswordDigest{u"pz/mfs.ini", u"&", u"^"};
inline constexpr Setting SmsTail{u"pz/wfs.ini", u"：", u"@"};
inline constexpr Setting NotifyPointsCardConsumption{u"pz/jfs.ini", u"：", u"@", true};
inline constexpr Setting NotifyStoredValueCardConsumption{u"pz/xfs.ini", u"：", u"@", true};
inline constexpr Setting NotifyCountCardConsumption{u"pz/cfs.ini", u"：", u"@", true};
inline constexpr Setting NotifyPointsCardExchange{u"pz/jd.ini", u"+", u"#", true};
inline constexpr Setting NotifyStoredValueCardExchange{u"pz/xd.ini", u"z", u">", true};
inline constexpr Setting NotifyStoredValueCardRecharge{u"pz/xc.ini", u"c", u"b", true};
inline constexpr Setting NotifyCountCardRecharge{u"pz/cc.ini", u"b", u"r", true};
} // namespace Settings
