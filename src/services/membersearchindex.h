#pragma once
// The searched texts of every member (name, card number, phone, mnemonic)
// held in memory, so that a keystroke of the quick search or of the list's
// type-ahead scans a few packed buffers instead of a million rows of the
// encrypted file. Kept beside its connection and in step with it: the
// rows this program writes are read again before the next search, and a
// change by another connection or program rebuilds it.
#include "platform/database.h"
#include "platform/largepages.h"

#include <QByteArray>

#include <map>
#include <optional>
#include <vector>

class MemberSearchIndex {
public:
    enum Column { Name, CardNumber, Phone, Mnemonic };
    static constexpr int Columns = 4;
    // The index column of one of huiyuanxinxi's column names.
    static std::optional<Column> columnNamed(const QString& name);

    // The index of the connection's file, made empty and filled on first use.
    static MemberSearchIndex& of(SqlConnection& db) { return db.attached<MemberSearchIndex>(); }

    explicit MemberSearchIndex(SqlConnection& db);
    MemberSearchIndex(const MemberSearchIndex&) = delete;
    MemberSearchIndex& operator=(const MemberSearchIndex&) = delete;

    // The rowids of the members whose column contains text as
    // "column LIKE '%text%'" with the text escaped finds them (ASCII
    // letters without case, nothing else folded, a NULL matching nothing),
    // ascending; an empty text gives every member. Nothing when the table
    // could not be read.
    std::optional<RowKeys> keysContaining(Column column, const QString& text);

    // Offers accept the rowids in [from, to), ascending, of the members whose
    // column starts with text (ASCII letters without case unless
    // caseSensitive) until it takes one; gives that rowid, or none. An empty
    // text starts every cell. False in ok when the table could not be read.
    using Accept = std::function<bool(qint64 rowid)>;
    std::optional<qint64> firstKeyStartingWith(Column column, const QString& text, bool caseSensitive,
                                               qint64 from, qint64 to, const Accept& accept, bool* ok);

private:
    // The index's buffers stay for as long as the program runs: their last,
    // partly filled large page is held in small pages.
    template <class T> using Buffer = std::vector<T, LargePageAllocator<T, PartPage::Small>>;
    using Keys = Buffer<qint64>;

    // One column's cells back to back, each ending in a NUL byte (a text
    // ends at its first NUL for LIKE too); folded holds them with A-Z
    // lowered, unless nothing differs. A NUL costs a byte
    // where an offset per cell would cost four: the rows of a hit are
    // counted from the start of every 64th cell, kept in marks.
    using Bytes = Buffer<char>;
    struct Packed {
        Bytes text;
        Bytes folded; // empty when it would equal text
        std::vector<quint32> marks;
        void append(QByteArrayView cell, size_t row);
        qsizetype cellStart(size_t row) const;
        QByteArrayView cell(size_t row) const;
        const Bytes& searched(bool caseSensitive) const {
            return caseSensitive || folded.empty() ? text : folded;
        }
    };
    // A row changed since the buffers were packed: its texts now, or gone.
    struct Changed {
        bool gone = false;
        QByteArray text[Columns];
    };

    static constexpr size_t npos = size_t(-1);

    // Brings the index up to the file's rows; false when they could not be read.
    bool refresh();
    bool rebuild(qint64 dataVersion);
    bool readChangedRows();
    void compact();
    static void finishPacking(std::vector<Packed>& columns);
    size_t rowOf(qint64 rowid) const; // position of rowid among the packed rows, or npos
    bool baseRowEquals(size_t row, const Changed& changed) const;
    // The rowids of the changed rows, ascending.
    std::vector<qint64> changedKeys() const;

    SqlConnection& m_db;
    bool m_built = false;
    // Built inside a transaction that may still be rolled back unseen.
    bool m_unsettled = false;
    // More rows written than are worth reading one by one: scan anew.
    bool m_tooManyChanges = false;
    qint64 m_dataVersion = -1;
    Keys m_keys; // rowids of the packed rows, ascending
    std::vector<Packed> m_columns;
    std::map<qint64, Changed> m_changed;
    std::vector<qint64> m_pending; // rowids written since the last search
};
