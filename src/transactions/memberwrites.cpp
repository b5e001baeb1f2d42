/*
 * Does the member-row work that the transaction dialogs share, through the desk's record set 记录集1.
 * checkCardPassword finds the member's row, compares the typed password and closes the set.
 * storeMemberRecord runs one database transaction: find the row, let the member callback check and
 * change it, store it, open the record table, add a row filled by the record callback, store it,
 * log, then commit. The first false step skips all later ones, and leaving the scope rolls the
 * transaction back. A refusal or failure message is shown only after the set is closed.
 */
#include "transactions/memberwrites.h"

#include "platform/database.h"
#include "platform/numbertext.h"
#include "platform/seams.h"
#include "services/frontdesk.h"
#include "transactions/dialogsupport.h"
#include "transactions/membersnapshot.h"

bool checkCardPassword(const QString& cardNumber, const QString& typed) {
    // Only a blank box is refused here; the comparison below uses the untrimmed text.
    if (typed.trimmed().isEmpty()) {
        warnBox(QStringLiteral("请输入消费卡密码！"), QStringLiteral("输入密码错误 "));
        return false;
    }
    FrontDesk* desk = frontDesk();
    if (!desk)
        return false;
    RecordSet& rs = desk->记录集1;
    bool found = findSelectedMemberRow(rs, cardNumber);
    // The password is read only when the row was found; a row read that failed counts as not found
    // below.
    const bool passwordRight = found && rs.readText(QStringLiteral("用户密码")) == typed;
    found = found && !rs.failed();
    // Closed before any message box, so the shared set is not left open behind it.
    rs.close();
    if (!found) {
        showDatabaseFailure();
        return false;
    }
    if (!passwordRight) {
        warnBox(QStringLiteral("用户密码错误，请核对后重新输入"), QStringLiteral("输入密码错误"));
        return false;
    }
    return true;
}

bool storedAsLost(const RecordSet& member) {
    return isLostRemark(member.readText(QStringLiteral("备注")));
}

double storedPlus(const RecordSet& member, const QString& column, double change) {
    const double value = member.readNumber(column) + change;
    // Only 存储金额 is rounded, to 2 decimals; every other column comes back unrounded.
    return column == QStringLiteral("存储金额") ? roundHalfUp(value, 2) : value;
}

bool storeMemberRecord(const MemberRecordWrites& w, const std::function<void()>& showFailure) {
    FrontDesk* desk = frontDesk();
    if (!desk) {
        showFailure();
        return false;
    }
    RecordSet& rs = desk->记录集1;
    rs.close();
    // One timestamp is taken, so the member change, the new record and the log row all carry the
    // same moment.
    const QDateTime now = appClock().now();
    bool ok = false;
    Refusal refusal;
    {
        DbTransaction tx(desk->数据库连接1.connection());
        ok = tx.active() && findSelectedMemberRow(rs, w.cardNumber);
        if (ok) {
            refusal = w.member(rs, now);
            // Values read from a row that could not be read are no values,
            // and refuse nothing either.
            if (rs.failed())
                refusal = {};
            // A refusal skips storing the member row and, through ok, every step after it.
            ok = !refusal && !rs.failed() && rs.store();
        }
        ok = ok && rs.open(QStringLiteral("select * from ") + w.recordTable);
        if (ok) {
            rs.addNew();
            w.record(rs, now);
            ok = rs.store();
        }
        rs.close();
        ok = ok && desk->logOperation(w.logText, now);
        ok = ok && tx.commit();
        // Leaving the scope rolls back whatever was not committed.
    }
    rs.close();
    // The refusal takes precedence over the failure message, and both appear only after the
    // rollback.
    if (refusal)
        refusal();
    else if (!ok)
        showFailure();
    return ok;
}

bool storeMemberRecordOrWarn(const MemberRecordWrites& writes) {
    return storeMemberRecord(writes, showDatabaseFailure);
}
