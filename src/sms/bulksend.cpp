/*
 * Counts, trims and slices the recipients' numbers text on a fixed width of 12 bytes per number,
 * with no parsing.
 */
#include "sms/bulksend.h"

#include <algorithm>

int countNumbers(const QByteArray& numbers) {
    // Adding half an entry lets a last number without its comma count: 143 bytes give (143 + 6) /
    // 12 = 12 numbers.
    return int((numbers.size() + BulkSend::kBytesPerNumber / 2) / BulkSend::kBytesPerNumber);
}

QByteArray trimLastComma(const QByteArray& numbers) {
    return numbers.endsWith(',') ? numbers.chopped(1) : numbers;
}

int chunkCount(int numberCount) {
    // Even no numbers give one chunk; 1001 numbers give 3.
    return std::max(1, (numberCount + BulkSend::kNumbersPerChunk - 1) / BulkSend::kNumbersPerChunk);
}

QList<QByteArray> splitIntoChunks(const QByteArray& numbers, int chunks) {
    QList<QByteArray> out;
    for (int j = 0; j < chunks - 1; ++j)
        out.append(numbers.mid(qsizetype(j) * BulkSend::kChunkBytes, BulkSend::kChunkBytes));
    // With 3 chunks the slices are bytes 0 to 6000, 6000 to 12000, and 12000 to the end.
    out.append(numbers.mid(qsizetype(chunks - 1) * BulkSend::kChunkBytes));
    return out;
}
