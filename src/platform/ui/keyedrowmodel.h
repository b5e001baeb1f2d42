#pragma once
// A list model over row keys. A list that can hold every member or record
// keeps only the rows' keys, in the list's order; the shown cells are read
// through the keys for the rows that are painted or read, a block of
// neighbouring rows at a time, and kept until another block is read.
#include "platform/rowkeys.h"

#include <QAbstractTableModel>

#include <vector>

class KeyedRowModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Rows read together: a screenful and more, in one short run of lookups.
    static constexpr int BlockRows = 64;

    // Replaces every row with one model reset (never row by row).
    void replaceKeys(RowKeys keys);
    // An empty listing.
    virtual void clear();
    const RowKeys& keys() const { return m_keys; }
    // The row's key; -1 outside the rows.
    qint64 key(int row) const;
    // Takes one row out, as a deleted item leaves a list.
    void removeListedRow(int row);
    // "" outside the rows and for a row that is gone.
    QString text(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    // A row could not be read, in a list that empties then: the rows are
    // gone (emitted once the current paint is over, as the model is read
    // while painting).
    void readFailed();

protected:
    // What a block that could not be read leaves.
    enum class Unreadable {
        // Its rows show what the read left (empty) until the next listing.
        ShowEmpty,
        // Nothing: the next row asked for reads the block again.
        ReadAgain,
        // As ShowEmpty, and once the paint that is reading the list is over
        // it is emptied and says why (readFailed): blank rows of a damaged
        // file are no rows.
        EmptyList,
        // As EmptyList, but nothing is kept and nothing more is read until
        // the list is emptied.
        EmptyListUnread,
    };
    // What a removed row does to the rows read.
    enum class Removal {
        ReadAgain,    // they are read again
        KeepReadRows, // the row is taken out of them (eraseReadRow)
    };

    KeyedRowModel(int columns, Unreadable unreadable, QObject* parent, Removal removal = Removal::ReadAgain);

    // Replaces the keys and forgets the rows read; between beginResetModel()
    // and endResetModel().
    void setKeys(RowKeys keys);
    // Reads the block of rows starting at row first; false when it could
    // not be read (the list is not emptied for it here).
    bool readBlock(int first) const;

    // Reads the rows of count keys (count > 0) into the model's own rows,
    // one row a key, a key gone since the listing giving an empty row;
    // false when they could not be read.
    virtual bool readRows(const qint64* keys, int count) const = 0;
    // A cell of the rows read, index counting from the first of them.
    virtual QString readText(int index, int column) const = 0;
    // Lets the rows read go.
    virtual void forgetReadRows() const = 0;
    // Takes a row out of the rows read (Removal::KeepReadRows only).
    virtual void eraseReadRow(int index) const;

private:
    void forgetBlock() const;
    void emptyOnceThePaintIsOver() const;

    const int m_columns;
    const Unreadable m_unreadable;
    const Removal m_removal;
    RowKeys m_keys;
    // Where the rows read last stand in the list; none with every listing.
    mutable int m_blockFirst = -1;
    mutable int m_blockRows = 0;
    mutable bool m_dropping = false;
};
