#pragma once
// The rowids of a listing. A listing of every record of a big table runs to
// megabytes, so it is gathered in large pages (largepages.h) and handed on
// as it was gathered, to the model that keeps it.
#include "platform/largepages.h"

#include <QtGlobal>

#include <vector>

using RowKeys = std::vector<qint64, LargePageAllocator<qint64>>;

// How far key lies above low (low <= key): rowids run over the whole 64-bit
// range, so the difference of two can pass what a signed one holds.
constexpr quint64 keySpan(qint64 low, qint64 key) {
    return quint64(key) - quint64(low);
}
