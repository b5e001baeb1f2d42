#pragma once
// What a test looks at inside the front desk: its database objects, to see
// that an action left nothing open or that a restore let them go.
#include "platform/statement.h"
#include "services/frontdesk.h"

#include <sqlite3.h>

struct FrontDeskProbe {
    static bool handleOpen(FrontDesk& desk) { return bool(desk.外部数据库1); }
    static void closeHandle(FrontDesk& desk) { desk.外部数据库1.reset(); }
    static bool connected(FrontDesk& desk) { return bool(desk.数据库连接1); }

    // Nothing holds the file after an action: no transaction open on the
    // connection and no statement stepped and not reset.
    static bool leftNothingOpen(FrontDesk& desk) {
        const std::shared_ptr<SqlConnection> db = desk.connection();
        if (!db)
            return true;
        if (transactionOpen(*db))
            return false;
        for (sqlite3_stmt* s = sqlite3_next_stmt(db->handle(), nullptr); s;
             s = sqlite3_next_stmt(db->handle(), s))
            if (sqlite3_stmt_busy(s))
                return false;
        return true;
    }
};
