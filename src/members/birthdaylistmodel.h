#pragma once
// The rows of the birthday query's list: card number, name, birthday and
// phone. The list can show every member, so it holds only their row keys,
// in stored order; the texts are read through the keys for the rows that
// are shown, a block of neighbouring rows at a time, and the one text colour
// of the listing is given per cell.
#include "platform/database.h"
#include "platform/ui/keyedrowmodel.h"

#include <QColor>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The members the list shows, in stored order: all of them when birthdays
// is empty, else those whose birthday text is one of birthdays, compared
// whole. Nothing when they could not be read.
std::optional<std::vector<qint64>> birthdayListKeys(SqlConnection& db, const QStringList& birthdays = {});

class BirthdayListModel final : public KeyedRowModel {
    Q_OBJECT
public:
    enum Column { CardNumber = 0, Name = 1, Birthday = 2, Phone = 3 };
    static constexpr int Columns = 4;
    // The connection the rows are read from, asked for at every read.
    using ConnectionSource = std::function<std::shared_ptr<SqlConnection>()>;

    explicit BirthdayListModel(ConnectionSource source, QObject* parent = nullptr);

    // Replaces every row with one model reset, all in textColour.
    void replaceRows(std::vector<qint64> keys, const QColor& textColour);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool readRows(const qint64* keys, int count) const override;
    QString readText(int index, int column) const override;
    void forgetReadRows() const override;

    ConnectionSource m_source;
    QColor m_colour;
    // The texts of the block of rows read last, row by row.
    mutable std::vector<QString> m_block;
};
