#include "sms/smsstore.h"

#include "platform/gbk.h"
#include "services/frontdesk.h"
#include "services/smsgateway.h"
#include "sms/bulksend.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace {

std::shared_ptr<SqlConnection> smsDatabase() {
    FrontDesk* desk = frontDesk();
    return desk ? desk->connection() : nullptr;
}

const QString kMembers = QStringLiteral("huiyuanxinxi");

// The phone of a query row as GBK, and whether it passes the mobile test.
// Stored phones are digits: their UTF-8 bytes are their GBK form already,
// so only a text with other characters is converted.
bool mobilePhone(const SqlConnection::Row& row, int column, QByteArray* gbk) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row.stmt, column));
    const int size = text ? sqlite3_column_bytes(row.stmt, column) : 0;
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
const QString kPhones = QStringLiteral("select rowid, 联系方式 from huiyuanxinxi");

// Where each rowid of an ascending listing stands in it.
class KeyPositions {
public:
    explicit KeyPositions(const std::vector<qint64>& keys) : m_keys(keys) {
        // Listings of most of the members: a table by rowid beats a search.
        const quint64 span = quint64(keys.back() - keys.front()) + 1;
        if (span <= quint64(keys.size()) * 2 + 1024) {
            m_first = keys.front();
            m_dense.assign(size_t(span), -1);
            for (size_t i = 0; i < keys.size(); ++i)
                m_dense[size_t(keys[i] - m_first)] = qint32(i);
        }
    }
    // -1 when the rowid is not listed.
    qsizetype of(qint64 key) const {
        if (!m_dense.empty())
            return key < m_first || quint64(key - m_first) >= m_dense.size() ? -1
                                                                             : m_dense[size_t(key - m_first)];
        const auto it = std::lower_bound(m_keys.begin(), m_keys.end(), key);
        return it == m_keys.end() || *it != key ? -1 : it - m_keys.begin();
    }

private:
    const std::vector<qint64>& m_keys;
    qint64 m_first = 0;
    std::vector<qint32> m_dense;
};

} // namespace

std::optional<std::vector<qint64>> allContactKeys() {
    const std::shared_ptr<SqlConnection> db = smsDatabase();
    return db ? db->rowKeys(kMembers) : std::nullopt;
}

std::optional<std::vector<qint64>> birthdayContactKeys(const QString& solar, const QString& lunar) {
    const std::shared_ptr<SqlConnection> db = smsDatabase();
    if (!db)
        return std::nullopt;
    if (lunar.isEmpty())
        return db->rowKeys(kMembers, QStringLiteral("生日 = ?"), {solar});
    return db->rowKeys(kMembers, QStringLiteral("生日 = ? or 生日 = ?"), {solar, lunar});
}

std::optional<std::vector<qint64>> landlineContactKeys(int* members) {
    const std::shared_ptr<SqlConnection> db = smsDatabase();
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
    const std::shared_ptr<SqlConnection> db = smsDatabase();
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
    const bool ok =
        db->forEach(QStringLiteral("select rowid, 姓名, 联系方式 from huiyuanxinxi where rowid in (") +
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
    const std::shared_ptr<SqlConnection> db = smsDatabase();
    if (!db)
        return std::nullopt;
    // A mobile number is 11 GBK bytes: each listed row has a slot of that
    // size, filled as the phones come (in phone order), read out in key order.
    constexpr qsizetype kDigits = BulkSend::kBytesPerNumber - 1;
    const KeyPositions positions(keys);
    QByteArray slots(qsizetype(keys.size()) * kDigits, Qt::Uninitialized);
    std::vector<bool> filled(keys.size(), false);
    QByteArray phone;
    const bool ok = db->forEach(kPhones, {}, [&](const SqlConnection::Row& row) {
        const qsizetype at = positions.of(row.integer(0));
        if (at < 0 || !mobilePhone(row, 1, &phone))
            return;
        std::memcpy(slots.data() + at * kDigits, phone.constData(), size_t(kDigits));
        filled[size_t(at)] = true;
    });
    if (!ok)
        return std::nullopt;
    QByteArray numbers;
    numbers.reserve(qsizetype(std::count(filled.begin(), filled.end(), true)) * BulkSend::kBytesPerNumber);
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!filled[i])
            continue;
        numbers.append(slots.constData() + qsizetype(i) * kDigits, kDigits);
        numbers.append(',');
    }
    return numbers;
}

std::optional<QList<SmsTemplate>> smsTemplates() {
    const std::shared_ptr<SqlConnection> db = smsDatabase();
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
    const std::shared_ptr<SqlConnection> db = smsDatabase();
    return db && db->execute(QStringLiteral("insert into duanxinmoban (短信模板) values (?)"), {text});
}

bool deleteSmsTemplate(qint64 id) {
    const std::shared_ptr<SqlConnection> db = smsDatabase();
    return db && db->execute(QStringLiteral("delete from duanxinmoban where ID = ?"), {id});
}
