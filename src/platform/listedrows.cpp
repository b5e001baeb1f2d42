/*
 * Keeps a process-wide registry of each table's listings as weak pointers under a mutex. Writes
 * call keepListedRows or listedTableEmptied, which take strong copies under the lock and tell the
 * listings outside it.
 */
#include "platform/listedrows.h"

#include <QHash>

#include <mutex>
#include <vector>

namespace {

struct Listings {
    std::mutex lock;
    // Weak pointers, so being registered never keeps a listing alive; expired ones are pruned on
    // each add and each notification.
    QHash<QString, std::vector<std::weak_ptr<ListedRows>>> byTable;
};

Listings& listings() {
    static Listings all;
    return all;
}

// The table's listings that are still there; the gone ones are forgotten.
// Told outside the lock: a listing told may list again, which adds one.
std::vector<std::shared_ptr<ListedRows>> openListings(const QString& table) {
    Listings& all = listings();
    const std::lock_guard<std::mutex> locked(all.lock);
    std::vector<std::shared_ptr<ListedRows>> open;
    const auto found = all.byTable.find(table);
    if (found == all.byTable.end())
        return open;
    std::erase_if(*found, [&open](const std::weak_ptr<ListedRows>& listing) {
        std::shared_ptr<ListedRows> alive = listing.lock();
        if (!alive)
            return true;
        // This strong copy keeps the listing alive until it has been told.
        open.push_back(std::move(alive));
        return false;
    });
    if (found->empty())
        all.byTable.erase(found);
    return open;
}

} // namespace

void addListing(const QString& table, const std::weak_ptr<ListedRows>& listing) {
    Listings& all = listings();
    const std::lock_guard<std::mutex> locked(all.lock);
    std::vector<std::weak_ptr<ListedRows>>& ofTable = all.byTable[table];
    std::erase_if(ofTable, [](const std::weak_ptr<ListedRows>& l) { return l.expired(); });
    // There is no duplicate check, so a listing added twice is told twice.
    ofTable.push_back(listing);
}

void keepListedRows(const QString& table, const RowFilter& rows) {
    for (const std::shared_ptr<ListedRows>& listing : openListings(table))
        listing->keepAsListed(rows);
}

void listedTableEmptied(const QString& table) {
    for (const std::shared_ptr<ListedRows>& listing : openListings(table))
        listing->tableEmptied();
}
