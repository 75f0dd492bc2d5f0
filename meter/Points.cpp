/*
 * Reads and writes single meter points through SendAndWait, folding each failure of exchange or
 * decoding into result 1. The type is checked first, so a refused call leaves g_busAddress alone;
 * an accepted one leaves it set afterwards.
 */
#include "meter/Points.h"

#include <string>

#include "meter/MeterMap.h"
#include "meter/SendAndWait.h"
#include "state/BusAddress.h"

namespace kwatrix {

namespace {
constexpr int kLastType = 7;
} // namespace

int ReadPoint(int address, int type, int index, float& value) {
    if (type < 1 || type > kLastType) return 20;
    g_busAddress = address;
    std::string reply;
    if (SendAndWait(ReadPointFrame(address, type, index), reply) != 0) return 1;
    const auto decoded = DecodePointReply(type, reply);
    if (!decoded) return 1;
    value = *decoded;
    return 0;
}

int WritePoint(int address, int type, int index, float value) {
    if (type != kPointFloat) return 20;
    g_busAddress = address;
    std::string reply;
    return SendAndWait(WriteFloatPointFrame(address, index, value), reply) == 0 ? 0 : 1;
}

} // namespace kwatrix
