#include "sms/smsstore.h"

#include "platform/gbk.h"
#include "services/frontdesk.h"
#include "services/membertable.h"
#include "services/smsgateway.h"
#include "sms/bulksend.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// The phone of a query row as GBK, and whether it passes the mobile test.
// Stored phones are digits: their UTF-8 bytes are their GBK form already,
// so only a text with other characters is converted.
bool mobilePhone(const SqlConnection::Row& row, int column, QByteArray* gbk) {
    const QByteArrayView cell = row.utf8(column);
    const char* text = cell.data();
    const int size = int(cell.size());
    const bool ascii = std::all_of(text, text + size, [](char c) { return uchar(c) < 0x80; });
    if (ascii) {
        if (gbk)
            *gbk = QByteArray::fromRawData(text, size);
        return size == 11;
    }
    const QByteArray converted = toGbk(QString::fromUtf8(text, size));
    if (gbk)
        *gbk = converted;
    return isMobileNumberGbk(converted);
}

// Every member's rowid and phone, in no set order: without an order or a
// condition the query runs through the phone index, far fewer pages of the
// file than the member rows.
const QString kPhones =
    QStringLiteral("select rowid, ") + MemberColumn::phone + QStringLiteral(" from ") + MemberTable::name;

// A mobile number is 11 GBK bytes.
constexpr qsizetype kDigits = BulkSend::kBytesPerNumber - 1;

// A listed row's number, with where its rowid stands among the listed
// rowids: its distance from the first, or its index when they spread too far.
struct FoundPhone {
    quint32 order;
    std::array<char, kDigits> digits;
};

// The phone index gives rows in phone order, scattered over the rowids. A
// radix sort by order, a few passes each reading and writing in sequence,
// puts them in list order without a jump through memory per row.
void sortByOrder(std::vector<FoundPhone>& rows) {
    quint32 highest = 0;
    for (const FoundPhone& row : rows)
        highest = std::max(highest, row.order);
    constexpr int kBits = 11;
    constexpr quint32 kMask = (1u << kBits) - 1;
    // Every pass writes all of it before reading it: left unfilled, as
    // zeroing its 16 MB at a million members would cost as much as a pass.
    std::unique_ptr<FoundPhone[]> spareRows(new FoundPhone[rows.size()]);
    FoundPhone* spare = spareRows.get();
    bool inSpare = false;
    for (int shift = 0; shift < 32 && (highest >> shift) != 0; shift += kBits) {
        const FoundPhone* from = inSpare ? spare : rows.data();
        FoundPhone* to = inSpare ? rows.data() : spare;
        std::vector<size_t> starts(size_t(kMask) + 2, 0);
        for (size_t i = 0; i < rows.size(); ++i)
            ++starts[((from[i].order >> shift) & kMask) + 1];
        for (size_t i = 1; i < starts.size(); ++i)
            starts[i] += starts[i - 1];
        for (size_t i = 0; i < rows.size(); ++i)
            to[starts[(from[i].order >> shift) & kMask]++] = from[i];
        inSpare = !inSpare;
    }
    if (inSpare)
        std::copy(spare, spare + rows.size(), rows.begin());
}

} // namespace

std::optional<RowKeys> allContactKeys() {
    const std::shared_ptr<SqlConnection> db = deskConnection();
    return db ? db->rowKeys(MemberTable::name) : std::nullopt;
}

std::optional<RowKeys> birthdayContactKeys(const QString& solar, const QString& lunar) {
    const std::shared_ptr<SqlConnection> db = deskConnection();
    if (!db)
        return std::nullopt;
    if (lunar.isEmpty())
        return db->rowKeys(MemberTable::name, MemberColumn::birthday + QStringLiteral(" = ?"), {solar});
    return db->rowKeys(MemberTable::name, QStringLiteral("%1 = ? or %1 = ?").arg(MemberColumn::birthday),
                       {solar, lunar});
}

std::optional<RowKeys> landlineContactKeys(int* members) {
    const std::shared_ptr<SqlConnection> db = deskConnection();
    if (!db)
        return std::nullopt;
    RowKeys keys;
    int read = 0;
    const bool ok = db->forEach(kPhones, {}, [&](const SqlConnection::Row& row) {
        ++read;
        if (!mobilePhone(row, 1, nullptr))
            keys.push_back(row.integer(0));
    });
    if (!ok)
        return std::nullopt;
    std::sort(keys.begin(), keys.end());
    if (members)
        *members = read;
    return keys;
}

std::optional<QList<ContactRow>> contactRows(const qint64* keys, int count) {
    const std::shared_ptr<SqlConnection> db = deskConnection();
    if (!db)
        return std::nullopt;
    QList<ContactRow> rows(count);
    if (count <= 0)
        return rows;
    QVariantList params;
    params.reserve(count);
    for (int i = 0; i < count; ++i)
        params.append(keys[i]);
    QStringList marks(count, QStringLiteral("?"));
    int next = 0;
    // One statement for the block; the rows come back in key order, a gone
    // member's row stays empty.
    const bool ok = db->forEach(QStringLiteral("select rowid, %1, %2 from %3 where rowid in (")
                                        .arg(MemberColumn::name, MemberColumn::phone, MemberTable::name) +
                                    marks.join(QLatin1Char(',')) + QStringLiteral(") order by rowid"),
                                params, [&](const SqlConnection::Row& row) {
                                    const qint64 key = row.integer(0);
                                    while (next < count && keys[next] < key)
                                        ++next;
                                    if (next < count && keys[next] == key)
                                        rows[next++] = {row.text(1), row.text(2)};
                                });
    if (!ok)
        return std::nullopt;
    return rows;
}

std::optional<QByteArray> mobileNumbersOf(const RowKeys& keys) {
    if (keys.empty())
        return QByteArray();
    const std::shared_ptr<SqlConnection> db = deskConnection();
    if (!db)
        return std::nullopt;
    const qint64 first = keys.front();
    const qint64 last = keys.back();
    // Orders count from the first rowid; a list spread wider than they can
    // count, or a short one, is searched instead.
    const bool searched = keySpan(first, last) > std::numeric_limits<quint32>::max() || keys.size() <= 4096;
    std::vector<FoundPhone> found;
    found.reserve(keys.size());
    QByteArray phone;
    const bool ok = db->forEach(kPhones, {}, [&](const SqlConnection::Row& row) {
        const qint64 key = row.integer(0);
        if (key < first || key > last || !mobilePhone(row, 1, &phone))
            return;
        quint32 order = quint32(keySpan(first, key));
        if (searched) {
            const auto at = std::lower_bound(keys.begin(), keys.end(), key);
            if (*at != key)
                return;
            order = quint32(at - keys.begin());
        }
        FoundPhone& added = found.emplace_back();
        added.order = order;
        std::memcpy(added.digits.data(), phone.constData(), size_t(kDigits));
    });
    if (!ok)
        return std::nullopt;
    sortByOrder(found);
    // Both in rowid order now: the listed rows' numbers in list order.
    QByteArray numbers;
    numbers.reserve(qsizetype(found.size()) * BulkSend::kBytesPerNumber);
    auto listed = keys.begin();
    for (const FoundPhone& row : found) {
        if (!searched) {
            const qint64 key = first + qint64(row.order);
            while (*listed < key)
                ++listed;
            if (*listed != key)
                continue;
        }
        numbers.append(row.digits.data(), kDigits);
        numbers.append(',');
    }
    return numbers;
}

std::optional<QList<SmsTemplate>> smsTemplates() {
    const std::shared_ptr<SqlConnection> db = deskConnection();
    if (!db)
        return std::nullopt;
    QList<SmsTemplate> templates;
    const bool ok = db->forEach(QStringLiteral("select ID, 短信模板 from duanxinmoban order by rowid"), {},
                                [&](const SqlConnection::Row& row) {
                                    templates.append({row.integer(0), row.text(1)});
                                });
    if (!ok)
        return std::nullopt;
    return templates;
}

bool addSmsTemplate(const QString& text) {
    const std::shared_ptr<SqlConnection> db = deskConnection();
    return db && db->execute(QStringLiteral("insert into duanxinmoban (短信模板) values (?)"), {text});
}

bool deleteSmsTemplate(qint64 id) {
    const std::shared_ptr<SqlConnection> db = deskConnection();
    return db && db->execute(QStringLiteral("delete from duanxinmoban where ID = ?"), {id});
}
