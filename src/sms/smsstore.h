#pragma once
// What the SMS platform reads and writes: the members' names and phones
// for the contact list and the numbers box, and the message templates
// (duanxinmoban). Every value is a bound parameter. A contact listing is
// the members' row keys, ascending, which is the order the list shows;
// the texts are read through the keys a block at a time.
#include "platform/rowkeys.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

// Every member; none when the members cannot be read.
std::optional<RowKeys> allContactKeys();
// The members whose birthday text is solar or, when it is not empty, lunar.
std::optional<RowKeys> birthdayContactKeys(const QString& solar, const QString& lunar);
// The members whose phone fails the mobile test; *members gets the number
// of all members read.
std::optional<RowKeys> landlineContactKeys(int* members);

struct ContactRow {
    QString name;
    QString phone;
};
// The rows of keys (ascending), one per key; a member gone since the
// listing gives an empty row. None when they cannot be read.
std::optional<QList<ContactRow>> contactRows(const qint64* keys, int count);

// The phones of keys (ascending) that pass the mobile test, in that
// order, each as GBK followed by a comma. None when they cannot be read.
std::optional<QByteArray> mobileNumbersOf(const RowKeys& keys);

struct SmsTemplate {
    qint64 id = 0;
    QString text;
};
// Every template in stored order; none when the table cannot be read.
std::optional<QList<SmsTemplate>> smsTemplates();
bool addSmsTemplate(const QString& text);
bool deleteSmsTemplate(qint64 id);
