#pragma once
// What a test looks at inside the front desk: its three database objects,
// to see that an action left nothing open or that a restore let them go.
#include "services/frontdesk.h"

struct FrontDeskProbe {
    static DatabaseHandle& 外部数据库1(FrontDesk& desk) { return desk.外部数据库1; }
    static Connection& 数据库连接1(FrontDesk& desk) { return desk.数据库连接1; }
    static RecordSet& 记录集1(FrontDesk& desk) { return desk.记录集1; }
};
