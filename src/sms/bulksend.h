#pragma once
// The arithmetic of a bulk send on the numbers text, kept as GBK bytes: the
// count of numbers, the trim before a send and the cut into chunks. One
// description per gateway holds what the two senders differ in.
#include "services/smsgateway.h"

#include <QByteArray>
#include <QList>

namespace BulkSend {
inline constexpr int kBytesPerNumber = 12; // 11 digits and the comma
inline constexpr int kNumbersPerChunk = 500;
inline constexpr int kChunkBytes = kBytesPerNumber * kNumbersPerChunk;
inline constexpr int kMaxNumbers = 5000;
} // namespace BulkSend

// Byte length / 12, halves rounded upwards.
int countNumbers(const QByteArray& numbers);

// The comma behind the last number goes; a last number without one keeps
// its digits, so a send after a failure sends the same list again.
QByteArray trimLastComma(const QByteArray& numbers);

// 1 up to 500 numbers, then one more per 500 started.
int chunkCount(int numberCount);

// Slices of 6000 bytes, the last one taking all the rest; joined they give
// the text back exactly. Slices are never decoded: a cut may fall inside a
// double-byte character.
QList<QByteArray> splitIntoChunks(const QByteArray& numbers, int chunks);

// Where a send's password comes from.
enum class SendPassword { Typed, GatewayADigest };

// The points in which the senders of the two gateways differ; the gateway
// itself fixes the request, the reply messages, the success test and the
// balance request of the client.
struct BulkSendGateway {
    Gateway gateway;
    SendPassword immediatePassword;
    SendPassword timedPassword;
    bool usesYearMarker; // the success test compares the reply with the year
};

inline constexpr BulkSendGateway kBulkSendGatewayA{GatewayA, SendPassword::GatewayADigest,
                                                   SendPassword::Typed, true};
inline constexpr BulkSendGateway kBulkSendGatewayB{GatewayB, SendPassword::Typed, SendPassword::Typed, false};
