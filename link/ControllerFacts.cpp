/*
 * Finds out what the connected controller is and what it has fitted, by sending reads through
 * SendAndWait and decoding the hex replies. The decoders DecodeDualCore and
 * ControllerKindFromIdentity work on their arguments alone; the routines around them supply
 * g_identityText, g_firmwareVersion and g_identityRecord, which must be filled beforehand. The
 * checks that return an optional keep a failed read apart from a negative answer, and the bool and
 * int forms built on them fold both into "no". Results that outlive a call go into
 * g_dualCoreActive and g_statusBits.
 */
#include "link/ControllerFacts.h"

#include "link/CommPort.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "state/Identity.h"
#include "state/Settings.h"

namespace {

constexpr std::size_t kModelLetter = 2;      // of the identity text
constexpr std::size_t kDualCoreChar = 38;    // of the identity record read
constexpr std::size_t kModelCodeOffset = 25; // of the identify reply: data byte 12
// The digit right behind the two of the model code, that is the high digit of data byte 13.
constexpr std::size_t kTq30lMarkChar = 27;
constexpr std::size_t kRangeFirstOffset = 6;
constexpr std::size_t kRangeLastOffset = 8;
constexpr std::size_t kNameLengthLimit = 32;

// The f suffix matters in the comparisons with a float version: a version stored as 2.43f is not
// below 2.43f, but could fall on the wrong side of the double 2.43.
constexpr float kFirmwareKindByLetter = 2.43f;
constexpr float kFirmwareKindByModelCode = 2.76f;
constexpr float kFirmwareRangeQuery = 2.77f;

// The character at `index` when a checksum and CR still follow it: only then is
// it part of the reply's data.
char DataChar(const std::string& reply, std::size_t index) {
    // For index 38 the reply needs 42 characters: 0 to 38, two checksum digits and the CR.
    return reply.size() >= index + 4 ? reply[index] : '\0';
}

// A reply too short to hold the core digit counts as a failed read, so CheckDualCore does not take
// it for a single core.
bool ReadIdentityRecord(std::string& reply) {
    return SendAndWait(TableReadFrame(kTableIdentity, 0, 0), reply) == 0 && reply.size() >= kDualCoreChar + 4;
}

// Gives the kind as far as the letter tells it; ControllerKindFromIdentity adds 13 to 16 and 18 to
// 21 from the model code. An unknown or missing letter gives 0, as does "5" on firmware below
// 2.43.
int KindFromLetter(char letter, float firmware, char dualCoreMark) {
    switch (letter) {
    case '5':
        if (firmware < kFirmwareKindByLetter) return 0;
        return dualCoreMark == '1' ? 2 : 1;
    case 'U':
        return 3;
    case 'S':
    case 'F':
        return 4;
    case 'R':
        return 5;
    case 'C':
        return 6;
    case 'M':
        return 7;
    case 'H':
        return 8;
    case 'L':
        return 9;
    case 'E':
        return 10;
    case 'X':
        return 11;
    case 'V':
        return 12;
    case 'I':
        return 17;
    case 'J':
        return 23;
    case 'O':
        return 24;
    default:
        return 0;
    }
}

// Model codes 1..7 of the identify reply name these kinds of a TQ30P or TQCORE base.
constexpr int kKindByModelCode[8] = {0, 13, 14, 15, 16, 18, 19, 20};

void ReadStatusBank(int openPort, int sub, int bytes, int bank) {
    if (openPort && OpenCommPort(g_portName, 1) != 0) return;
    std::string reply;
    // The reply must hold all its bytes before the first flag is written, so a short one leaves
    // the bank unchanged instead of half updated.
    if (SendAndWait(TableReadFrame(kTableRam, sub, 0), reply) == 0 && ReplyHasBytes(reply, bytes))
        for (int j = 0; j < bytes; ++j)
            UnpackStatusBits(bank, 8 * j, HexToByte(ReplyByteOffset(j), reply));
    // Reached after a failed read too, so a port opened here gets its close request either way.
    if (openPort) OpenCommPort(g_portName, 0);
}

} // namespace

bool DecodeDualCore(const std::string& identityText, const std::string& identityReply) {
    return identityText.size() > kModelLetter && identityText[kModelLetter] == '5' &&
           DataChar(identityReply, kDualCoreChar) == '1';
}

int ControllerKindFromIdentity(const std::string& identityText, float firmwareVersion,
                               const std::string& identityRecord, const std::string& identityReply,
                               int& flag) {
    const char letter = identityText.size() > kModelLetter ? identityText[kModelLetter] : '\0';
    int kind = KindFromLetter(letter, firmwareVersion, DataChar(identityReply, kDualCoreChar));
    if (firmwareVersion < kFirmwareKindByModelCode) {
        flag = 0;
        return kind;
    }
    // An identify record too short to hold the model code leaves the kind as the
    // letter gave it rather than mapping garbage.
    if (identityRecord.size() < kTq30lMarkChar + 4) {
        flag = 0;
        return kind;
    }
    const int b = HexToByte(kModelCodeOffset, identityRecord);
    flag = identityRecord[kTq30lMarkChar] == '1' ? 1 : 0;
    // Kinds 1 and 6 are refined by the model code: letter "C" gives 6, and model code 3 turns that
    // into 15. Kind 1 with code 0 and the mark set becomes 21. Kind 2 changes only for code 7, and
    // other kinds stay as the letter gave them, though flag is still set.
    if (kind == 1 || kind == 6) {
        if (b >= 1 && b <= 7) return kKindByModelCode[b];
        if (kind == 1 && b == 0 && flag == 1) return 21;
    } else if (kind == 2 && b == 7) {
        return 20;
    }
    return kind;
}

// On failure `byte` is left untouched, so it may be used only after a true result.
bool ReadEepromByte(int address, int& byte) {
    std::string reply;
    if (SendAndWait(EepromReadFrame(address), reply) != 0 || !ReplyHasBytes(reply, 1)) return false;
    byte = HexToByte(ReplyByteOffset(0), reply);
    return true;
}

std::optional<char> ReadCoreDigit() {
    std::string reply;
    if (!ReadIdentityRecord(reply)) return std::nullopt;
    return DataChar(reply, kDualCoreChar);
}

std::optional<bool> CheckDualCore() {
    std::string reply;
    if (!ReadIdentityRecord(reply)) return std::nullopt;
    const bool dual = DecodeDualCore(g_identityText, reply);
    g_dualCoreActive = dual ? 1 : 0;
    return dual;
}

bool DetectDualCore() {
    return CheckDualCore().value_or(false);
}

int GetControllerKind(const std::string& identityReply, int& flag) {
    return ControllerKindFromIdentity(g_identityText, g_firmwareVersion, g_identityRecord, identityReply,
                                      flag);
}

std::optional<bool> CheckNvram32k() {
    int byte = 0;
    if (!ReadEepromByte(kEepromInstalledMemory, byte)) return std::nullopt;
    return (byte & kMemNvram32k) != 0;
}

int Nvram32kFitted() {
    return CheckNvram32k().value_or(false) ? 1 : 0;
}

bool ExpandedRemotesEnabled() {
    int byte = 0;
    return ReadEepromByte(kEepromExpandedRemotes, byte) && byte == kExpandedRemotesMark;
}

int ReadRemoteRange(int type, int& last) {
    last = 0;
    // These tests need no traffic, so an older firmware or another object type costs no frame.
    if (g_firmwareVersion < kFirmwareRangeQuery || (type != kObjResFlt && type != kObjRemote)) return 0;
    // The NVRAM read is sent only when no second core was found. DetectDualCore also refreshes
    // g_dualCoreActive on the way.
    if (!DetectDualCore() && !Nvram32kFitted()) return 0;
    std::string reply;
    const std::string frame = ObjectQueryFrame(g_busAddress, type, kQueryRangeNumber, kQueryRange);
    // Offset 8 plus two digits, the checksum and the CR make 13 characters. `last` is filled only
    // after this test, so a failure leaves both results 0.
    if (SendAndWait(frame, reply) != 0 || reply.size() < kRangeLastOffset + 2 + 3) return 0;
    last = HexToByte(kRangeLastOffset, reply);
    return HexToByte(kRangeFirstOffset, reply);
}

void ReadStatusBits1(int openPort) {
    ReadStatusBank(openPort, kRamStatusBits1, 5, 1);
}

void ReadStatusBits2(int openPort) {
    ReadStatusBank(openPort, kRamStatusBits2, 8, 0);
}

void UnpackStatusBits(int bank, int position, int byte) {
    int base = 0;
    // The highest positions fit the banks read here: the fifth byte of bank 1 fills flags 288 to
    // 295, the eighth of bank 0 flags 56 to 63.
    if (bank == 1 && position >= 0 && position <= 32)
        base = 256 + position;
    else if (bank == 0 && position >= 0 && position <= 56)
        base = position;
    else
        return;
    // Clears flags as well as setting them: byte 0x05 at bank 0, position 8 sets flags 8 and 10
    // and clears 9 and 11 to 15.
    for (int bit = 0; bit < 8; ++bit)
        g_statusBits[static_cast<std::size_t>(base + bit)] = static_cast<std::uint8_t>((byte >> bit) & 1);
}

void IncrementNameNumber(std::string& name) {
    // The name ends at its first NUL, if it has one; an increment drops whatever stood behind it.
    const std::size_t length = name.find('\0') == std::string::npos ? name.size() : name.find('\0');
    if (length == 0 || length >= kNameLengthLimit) return;
    std::string copy = name.substr(0, length);
    char& last = copy.back();
    // The last character goes up by one whatever it is, so "x3" becomes "x4" and "Pump" becomes
    // "Pumq".
    if (last != '9') {
        last = static_cast<char>(static_cast<unsigned char>(last) + 1);
        if (last == '\0') copy.pop_back(); // past 0xFF the name simply ends there
        name = copy;
        return;
    }
    std::size_t run = length;
    while (run > 0 && copy[run - 1] == '9')
        --run;
    for (std::size_t i = run; i < length; ++i)
        copy[i] = '0';
    // The run of nines is zeros by now and the carry goes in front of it: "x199" became "x100" and
    // ends as "x200". Without a digit there a "1" is inserted, so "99" becomes "100". A name of 31
    // characters can thus reach 32 and is then no longer incremented.
    if (run > 0 && copy[run - 1] >= '0' && copy[run - 1] <= '8')
        ++copy[run - 1];
    else
        copy.insert(run, 1, '1');
    name = copy;
}
