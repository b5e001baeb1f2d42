#pragma once
// The reads of the member windows on the front desk's connection: one
// member's row as the card windows show it, the card-number list of the
// edit dialog, and the row keys and shown rows of the loss, return and
// birthday lists. Each tells a failed read apart; the windows decide what a
// failure shows.
#include "platform/database.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// A member row as the card windows show it; a member that is not there
// reads as empty texts, zeros and the zero date.
struct MemberView {
    QString id;
    QString cardType;
    QString cardNumber;
    QString name;
    QString mnemonic;
    QString gender;
    QString phone;
    QString birthday;
    QString address;
    QString remark;
    QString idNumber;
    double points = 0;
    double uses = 0;
    double balance = 0;
    QDateTime opened = zeroDateTime();
    QDateTime expiry = zeroDateTime();
    QDateTime lastUse = zeroDateTime();
};

struct MemberLookup {
    FindResult result = FindResult::State::Failed;
    MemberView member;
};
// The member holding the card number (the first in stored order).
MemberLookup readMemberView(const QString& cardNumber);
// The card whose number is the text itself; only without one does the
// first card (in stored order) whose number contains the text stand in.
MemberLookup lookUpMemberView(const QString& text);

// The card password and phone of the member of exactly this card number
// (the column ignores letter case); none when there is none. failed is set
// when the member cannot be read.
struct CardHolder {
    QString password;
    QString phone;
};
// On the front desk's connection; failed without one too.
std::optional<CardHolder> cardHolder(const QString& cardNumber, bool& failed);

// Every member's card number, in stored order; none when unreadable.
std::optional<QStringList> memberCardNumbers();

// The loss table can be read at all.
bool lostCardsReadable();

// Row keys of the card lists, in stored order; none when unreadable.
// The lost numbers with the day of their report.
std::optional<RowKeys> lostCardKeys();
// The members of the card types that can be returned (canBeReturned of
// their row); a card of no known type is not among them.
std::optional<RowKeys> returnableMemberKeys();
// The members whose card number (else mnemonic) contains text literally;
// an empty text lists every member, one without a mnemonic included.
std::optional<RowKeys> memberKeysContaining(bool byCardNumber, const QString& text);

// What a card list shows of its table: the table and shown columns of the
// two card lists, for CardListModel.
struct CardListShape {
    QString table;
    QStringList columns; // stored names, in the list's column order
    QStringList titles;
    int dayColumn = -1; // shown as a day ("2010年1月5日")
};
const CardListShape& lostCardListShape();   // 挂失卡号, 挂失时间 (as a day)
const CardListShape& memberCardListShape(); // 卡号, 姓名
// The shown texts of a card list's rows of count keys, in the keys' order;
// a row gone since the listing is empty. False when they could not be read.
bool readCardListRows(const CardListShape& shape, const qint64* keys, int count,
                      std::vector<QStringList>& rows);

// The members the birthday list shows, in stored order: all of them when
// birthdays is empty, else those whose birthday text is one of birthdays,
// compared whole. Nothing when they could not be read.
std::optional<RowKeys> birthdayListKeys(const QStringList& birthdays = {});
// The texts of a birthday row: card number, name, birthday and phone.
constexpr int birthdayRowColumns = 4;
// Card number, name, birthday and phone of count members, row by row; a
// member gone since the listing, or every one while the database is not
// connected, is empty. False when a row could not be read.
bool readBirthdayRows(const qint64* keys, int count, std::vector<QString>& texts);
