#pragma once
// The sidebar's list of today's consumers, as a model over the members' row
// keys.
#include "app/memberlistmodel.h"

#include <QAbstractTableModel>

#include <functional>
#include <memory>
#include <vector>

// Today's consumers over their row keys: name, card number and card type,
// read a block of shown rows at a time from the connection they were
// listed on.
class TodaysConsumersModel final : public QAbstractTableModel {
public:
    TodaysConsumersModel(std::function<void()> unreadable, QObject* parent)
        : QAbstractTableModel(parent), m_unreadable(std::move(unreadable)) {}

    void replaceRows(std::vector<qint64> keys, std::weak_ptr<SqlConnection> listedOn = {}) {
        beginResetModel();
        m_keys = std::move(keys);
        m_db = std::move(listedOn);
        m_block = MemberRows();
        m_blockFirst = -1;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_keys.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : MemberRows::Columns;
    }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= int(m_keys.size()))
            return QVariant();
        const int row = index.row();
        if (m_blockFirst < 0 || row < m_blockFirst || row >= m_blockFirst + m_block.count())
            readBlock(row - row % kBlockRows);
        return m_block.text(row - m_blockFirst, index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override {
        static const QStringList headers = {QStringLiteral("消费姓名"), QStringLiteral("消费卡号"),
                                            QStringLiteral("消费卡类型")};
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= headers.size())
            return QAbstractTableModel::headerData(section, orientation, role);
        return headers[section];
    }

private:
    static constexpr int kBlockRows = 64;

    void readBlock(int first) const;

    std::function<void()> m_unreadable;
    std::weak_ptr<SqlConnection> m_db;
    std::vector<qint64> m_keys; // last added first
    mutable MemberRows m_block;
    mutable int m_blockFirst = -1;
    mutable bool m_dropping = false;
};
