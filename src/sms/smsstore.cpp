#include "sms/smsstore.h"

#include "platform/gbk.h"
#include "services/frontdesk.h"
#include "services/membertable.h"
#include "services/smsgateway.h"
#include "sms/bulksend.h"

#include <algorithm>
#include <cstring>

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

// Where a rowid stands in an ascending list of them: a bit per rowid of the
// list's range and the count of listed rowids before each word of bits, so a
// lookup is two reads from a table of a few hundred kilobytes. A list spread
// too wide for that is searched.
class ListedPlaces {
public:
    explicit ListedPlaces(const std::vector<qint64>& keys) : m_keys(keys) {
        if (keys.empty())
            return;
        m_first = keys.front();
        const quint64 range = quint64(keys.back()) - quint64(m_first);
        if (range / 64 > keys.size() + 65536)
            return;
        m_bits.assign(size_t(range / 64 + 1), 0);
        for (const qint64 key : keys) {
            const quint64 offset = quint64(key) - quint64(m_first);
            m_bits[size_t(offset / 64)] |= quint64(1) << (offset % 64);
        }
        m_before.resize(m_bits.size());
        size_t count = 0;
        for (size_t w = 0; w < m_bits.size(); ++w) {
            m_before[w] = count;
            count += size_t(__builtin_popcountll(m_bits[w]));
        }
    }

    // The key's index in the list; false when it is not listed.
    bool find(qint64 key, size_t* place) const {
        if (m_keys.empty() || key < m_first || key > m_keys.back())
            return false;
        if (m_bits.empty()) {
            const auto at = std::lower_bound(m_keys.begin(), m_keys.end(), key);
            *place = size_t(at - m_keys.begin());
            return *at == key;
        }
        const quint64 offset = quint64(key) - quint64(m_first);
        const quint64 word = m_bits[size_t(offset / 64)];
        const quint64 below = (quint64(1) << (offset % 64)) - 1;
        if (!(word >> (offset % 64) & 1))
            return false;
        *place = m_before[size_t(offset / 64)] + size_t(__builtin_popcountll(word & below));
        return true;
    }

private:
    const std::vector<qint64>& m_keys;
    qint64 m_first = 0;
    std::vector<quint64> m_bits;
    std::vector<size_t> m_before;
};

} // namespace

std::optional<std::vector<qint64>> allContactKeys() {
    const std::shared_ptr<SqlConnection> db = deskConnection();
    return db ? db->rowKeys(MemberTable::name) : std::nullopt;
}

std::optional<std::vector<qint64>> birthdayContactKeys(const QString& solar, const QString& lunar) {
    const std::shared_ptr<SqlConnection> db = deskConnection();
    if (!db)
        return std::nullopt;
    if (lunar.isEmpty())
        return db->rowKeys(MemberTable::name, MemberColumn::birthday + QStringLiteral(" = ?"), {solar});
    return db->rowKeys(MemberTable::name, QStringLiteral("%1 = ? or %1 = ?").arg(MemberColumn::birthday),
                       {solar, lunar});
}

std::optional<std::vector<qint64>> landlineContactKeys(int* members) {
    const std::shared_ptr<SqlConnection> db = deskConnection();
    if (!db)
        return std::nullopt;
    std::vector<qint64> keys;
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

std::optional<QByteArray> mobileNumbersOf(const std::vector<qint64>& keys) {
    if (keys.empty())
        return QByteArray();
    const std::shared_ptr<SqlConnection> db = deskConnection();
    if (!db)
        return std::nullopt;
    // The phone index gives rows in phone order, scattered over the rowids:
    // each mobile number goes straight to its listed row's place in the text,
    // and the places of rows without one are closed up after the read.
    const ListedPlaces places(keys);
    constexpr qsizetype kEntry = BulkSend::kBytesPerNumber;
    QByteArray numbers(qsizetype(keys.size()) * kEntry, Qt::Uninitialized);
    char* out = numbers.data();
    std::vector<bool> filled(keys.size(), false);
    QByteArray phone;
    const bool ok = db->forEach(kPhones, {}, [&](const SqlConnection::Row& row) {
        size_t place = 0;
        if (!places.find(row.integer(0), &place) || !mobilePhone(row, 1, &phone))
            return;
        char* entry = out + qsizetype(place) * kEntry;
        std::memcpy(entry, phone.constData(), size_t(kDigits));
        entry[kDigits] = ',';
        filled[place] = true;
    });
    if (!ok)
        return std::nullopt;
    qsizetype size = 0;
    for (size_t place = 0; place < keys.size(); ++place) {
        if (!filled[place])
            continue;
        if (const qsizetype from = qsizetype(place) * kEntry; from != size)
            std::memmove(out + size, out + from, size_t(kEntry));
        size += kEntry;
    }
    numbers.truncate(size);
    if (size < numbers.capacity() / 2)
        numbers.squeeze();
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
