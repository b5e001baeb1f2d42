// The blocks of the vectors with a row per record: on each side of the
// heap's end and of the large pages' start, in either way of holding the
// part page.
#include "platform/largepages.h"

#include <QTest>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

Q_DECLARE_METATYPE(PartPage)

class TestLargePages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void blocksHoldTheirBytes_data() {
        QTest::addColumn<PartPage>("part");
        QTest::newRow("part page large") << PartPage::Large;
        QTest::newRow("part page small") << PartPage::Small;
    }
    // Each block holds all its bytes, and freeing one leaves those mapped
    // beside it whole.
    void blocksHoldTheirBytes() {
        QFETCH(PartPage, part);
        constexpr std::size_t mb = std::size_t(1) << 20;
        const std::size_t sizes[] = {1, mb - 1, mb, mb + 1, 4 * mb - 1, 4 * mb, 4 * mb + 4097, 9 * mb + 1};
        std::vector<unsigned char*> blocks;
        for (std::size_t i = 0; i < std::size(sizes); ++i) {
            blocks.push_back(static_cast<unsigned char*>(allocateLarge(sizes[i], part)));
            std::memset(blocks[i], int(i + 1), sizes[i]);
        }
        for (std::size_t i = 0; i < std::size(sizes); i += 2)
            freeLarge(blocks[i], sizes[i], part);
        for (std::size_t i = 1; i < std::size(sizes); i += 2) {
            QVERIFY(
                std::all_of(blocks[i], blocks[i] + sizes[i], [i](unsigned char b) { return b == i + 1; }));
            freeLarge(blocks[i], sizes[i], part);
        }
    }

    // A vector grown a row at a time past both sizes keeps every row.
    void vectorsGrowAcross() {
        std::vector<qint64, LargePageAllocator<qint64, PartPage::Small>> kept;
        std::vector<qint64, LargePageAllocator<qint64>> listed;
        constexpr qint64 rows = 700'000; // 5.6 MB of keys
        for (qint64 row = 0; row < rows; ++row) {
            kept.push_back(row);
            listed.push_back(-row);
        }
        kept.shrink_to_fit();
        bool whole = kept.size() == size_t(rows) && listed.size() == size_t(rows);
        for (qint64 row = 0; whole && row < rows; ++row)
            whole = kept[size_t(row)] == row && listed[size_t(row)] == -row;
        QVERIFY(whole);
    }
};

QTEST_GUILESS_MAIN(TestLargePages)
#include "tst_largepages.moc"
