/*
 * Reads a gateway's BACnet instance in two steps and builds the frame that writes it. The identity
 * word decides whether the second read takes place, and the outcome tells how far the reading got.
 */
#include "device/GatewayBacnetId.h"

#include "link/Frame.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/TextFile.h"

namespace {

constexpr int kIdentityWordAddress = 0;
constexpr int kIdentityWordA = 0xA65A;
constexpr int kIdentityWordB = 0xA55A;
constexpr int kSourceAddress = 56;
constexpr int kSourceBytes = 3;

bool ReadEeprom(int address, int count, std::string& reply) {
    // A reply with fewer bytes than asked for counts as a failure, so callers may decode each
    // offset they requested.
    return SendAndWait(EepromReadFrame(address), reply) == 0 && ReplyHasBytes(reply, count);
}

} // namespace

GatewayBacnetId ReadGatewayBacnetId() {
    GatewayBacnetId id;
    std::string reply;
    if (!ReadEeprom(kIdentityWordAddress, 2, reply)) return id;
    const int word = HexToWord(ReplyByteOffset(0), reply);
    if (word != kIdentityWordA && word != kIdentityWordB) {
        id.outcome = GatewayBacnetId::OtherSignature;
        return id;
    }
    if (!ReadEeprom(kSourceAddress, kSourceBytes, reply)) {
        id.outcome = GatewayBacnetId::SourceUnread;
        return id;
    }
    id.outcome = GatewayBacnetId::Read;
    id.source = HexToByte(ReplyByteOffset(0), reply);
    // Bytes 0x39 and 0x30 give 57 + 256 * 48 = 12345.
    id.instance = HexToByte(ReplyByteOffset(1), reply) + 256 * HexToByte(ReplyByteOffset(2), reply);
    return id;
}

std::string BacnetIdOverIpFrame(int source, int id) {
    // Only the low 16 bits of id are sent: 12345 goes out as 39 30.
    return Format(">aa2E%02X%02X%04X%02X%02X%02X%02X%02Xcc\r", kTableExtMemory, kBankSystem, kSourceAddress,
                  kSourceBytes, source & 0xFF, id & 0xFF, (id >> 8) & 0xFF, 0);
}
