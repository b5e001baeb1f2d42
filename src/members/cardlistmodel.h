#pragma once
// The rows of the loss and return lists. Either can hold every member, so
// a listing holds only the rows' keys, in the list's order; the texts are
// read for the rows shown, a block of neighbouring rows at a time.
#include "members/memberreads.h"
#include "platform/ui/keyedrowmodel.h"

#include <QStringList>

#include <functional>
#include <vector>

class QAbstractItemView;
class QMenu;
class QPoint;

class CardListModel final : public KeyedRowModel {
    Q_OBJECT
public:
    explicit CardListModel(const CardListShape& shape, QObject* parent = nullptr);

    // Replaces every row with one model reset. The first block is read at
    // once, so that the rows shown first are there; when it cannot be read
    // the list stays empty and this gives false.
    bool replaceRows(RowKeys keys);

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool readRows(const qint64* keys, int count) const override;
    QString readText(int index, int column) const override;
    void forgetReadRows() const override;
    void eraseReadRow(int index) const override;

    const CardListShape& m_shape;
    // The texts of the block of rows read last.
    mutable std::vector<QStringList> m_block;
};

// The first selected row of a card list; -1 when none is selected.
int selectedListRow(const QAbstractItemView* list);
// A right click on a card list (at in viewport coordinates): the menu for
// the selected row, or noSelection() when no row is selected.
void offerRowMenu(QAbstractItemView* list, QMenu* menu, const QPoint& at,
                  const std::function<void()>& noSelection);
