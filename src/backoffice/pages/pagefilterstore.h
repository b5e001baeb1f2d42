#pragma once
// The conditions the back office's member page queries by; the statistics
// pages take theirs from statisticsDayRange (officegridstore.h).
#include "platform/database.h"

#include <QString>

// The members whose card number (mode 0), mnemonic (1) or phone (2 and
// above) is the whole of typed, compared without letter case as the
// columns are.
RowFilter memberSearchFilter(int mode, const QString& typed);
