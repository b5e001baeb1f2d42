#pragma once
// The sidebar's list of today's consumers, as a model over the members' row
// keys.
#include "platform/ui/keyedrowmodel.h"
#include "services/deskreads.h"

#include <functional>
#include <vector>

// Today's consumers over their row keys: name, card number and card type,
// read a block of shown rows at a time where they were listed.
class TodaysConsumersModel final : public KeyedRowModel {
public:
    TodaysConsumersModel(std::function<void()> unreadable, QObject* parent)
        : KeyedRowModel(MemberRows::Columns, Unreadable::EmptyList, parent) {
        // Blank rows of a damaged file are no consumers: the list empties
        // and says why once the paint that is reading it is over.
        connect(this, &KeyedRowModel::readFailed, this, std::move(unreadable));
    }

    void replaceRows(RowKeys keys, DayConsumerRows listedOn = {}) {
        beginResetModel();
        setKeys(std::move(keys)); // last added first
        m_rows = std::move(listedOn);
        endResetModel();
    }
    void clear() override { replaceRows({}); }

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override {
        static const QStringList headers = {QStringLiteral("消费姓名"), QStringLiteral("消费卡号"),
                                            QStringLiteral("消费卡类型")};
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= headers.size())
            return KeyedRowModel::headerData(section, orientation, role);
        return headers[section];
    }

private:
    bool readRows(const qint64* keys, int count) const override;
    QString readText(int index, int column) const override { return m_block.text(index, column); }
    void forgetReadRows() const override { m_block = MemberRows(); }

    DayConsumerRows m_rows;
    mutable MemberRows m_block;
};
