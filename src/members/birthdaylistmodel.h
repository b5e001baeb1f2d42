#pragma once
// The rows of the birthday query's list: card number, name, birthday and
// phone. The list can show every member, so it holds only their row keys,
// in stored order; the texts are read through the keys for the rows that
// are shown, a block of neighbouring rows at a time (memberreads.h), and
// the one text colour of the listing is given per cell.
#include "members/memberreads.h"
#include "platform/ui/keyedrowmodel.h"

#include <QColor>

#include <vector>

class BirthdayListModel final : public KeyedRowModel {
    Q_OBJECT
public:
    enum Column { CardNumber = 0, Name = 1, Birthday = 2, Phone = 3 };
    static constexpr int Columns = birthdayRowColumns;

    explicit BirthdayListModel(QObject* parent = nullptr);

    // Replaces every row with one model reset, all in textColour.
    void replaceRows(RowKeys keys, const QColor& textColour);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool readRows(const qint64* keys, int count) const override;
    QString readText(int index, int column) const override;
    void forgetReadRows() const override;

    QColor m_colour;
    // The texts of the block of rows read last, row by row.
    mutable std::vector<QString> m_block;
};
