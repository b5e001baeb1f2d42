#pragma once
// The rows of the front desk's member list: name, card number, phone.
// A full list is 100 000 members, rebuilt at every keystroke of the quick
// search, so a listing holds only the members' row keys, in stored order;
// the texts are read through the keys (deskreads.h) for the rows that are
// painted or read, a block of neighbouring rows at a time.
#include "platform/ui/keyedrowmodel.h"
#include "services/deskreads.h"

#include <vector>

class FrontDesk;

class MemberListModel final : public KeyedRowModel {
    Q_OBJECT
public:
    enum Column { Name = 0, CardNumber = 1, Phone = 2 };

    // The rows are read on the desk's connection as it is at each read.
    explicit MemberListModel(FrontDesk& desk, QObject* parent = nullptr);

    // Replaces every row with one model reset (never row by row). Without
    // the phone the third column stays empty.
    void replaceRows(RowKeys keys, bool withPhone = true);
    void clear() override;

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The list's type-ahead (a text starting a column's cells, from a row
    // on, wrapping) answered from the member search index instead of
    // reading every row; other searches as any model answers them.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                          Qt::MatchFlags flags) const override;

private:
    bool readRows(const qint64* keys, int count) const override;
    QString readText(int index, int column) const override;
    void forgetReadRows() const override;
    // The row of the first listed member at or after row from (then, with
    // wrap, from the top) whose column starts with text; -1 when none.
    int firstRowStartingWith(int column, const QString& text, int from, bool wrap, bool caseSensitive) const;

    FrontDesk& m_desk;
    bool m_withPhone = true;
    // The texts of the block of rows read last.
    mutable MemberRows m_block;
};
