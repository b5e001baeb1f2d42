#pragma once
// The rowids of a listing. A listing of every record of a big table runs to
// megabytes, so it is gathered in large pages (largepages.h) and handed on
// as it was gathered, to the model that keeps it.
#include "platform/largepages.h"

#include <QtGlobal>

#include <vector>

using RowKeys = std::vector<qint64, LargePageAllocator<qint64>>;
