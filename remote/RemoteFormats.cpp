/*
 * Turns the raw status and format bytes of remote points into the text columns of the live lists,
 * and writes the heads the listings share. The functions keep no state: a status byte comes in
 * with the firmware or the slave flag, and a finished column with its tab comes out. The format
 * byte has an encoder and a decoder that must stay inverses of each other. The head writers also
 * read g_controllerModelText and g_busAddress, so both must be set before a listing starts.
 */
#include "remote/RemoteFormats.h"

#include <algorithm>

#include "device/ReportWriter.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "state/BusAddress.h"
#include "state/Identity.h"
#include "state/Language.h"

namespace {

constexpr int kErrorBitsFromFirmware = 0xA0; // bits 5 and 7
constexpr int kOverrideBit = 0x40;
constexpr int kWriteCodeBits = 0x07;
constexpr int kModbusWritten = 19;
constexpr int kModbusOverridden = 9;
constexpr int kModbusErrorBits = 0xF0; // bits 4..7: a 9 on a slave point reads "Eru"
constexpr int kUsbAddress = 255;

// Each label is padded to 26 characters in both tables, so the bracket after the tab stands in the
// same column on both lines.
const Texts6 kNameLabel = {
    "Nombre del controlador:   ", "Device name:              ", "Nom de l'appareil:        ",
    W("Gerätename:               "), "Nome dispositivo:         ", "Naam van het apparaat:    ",
};
const Texts6 kAddressLabel = {
    W("Dirección del controlador:"), "Device address:           ", "Adresse du dispositif:    ",
    W("Adresse des Gerätes:      "),    "Indirizzo del dispositivo:", "Adres van het apparaat:   ",
};

} // namespace

// Example: 0x43 on firmware 2.48 gives write code 3, masked 0x40, overridden and no error. Below
// 2.48 the byte stays 0x43 and is tested against 0xBF, so the same low bits count as an error too.
RemoteStatus DecodeRemoteStatus(int status, float firmware) {
    RemoteStatus s;
    s.writeCode = status & kWriteCodeBits;
    const bool masks = firmware >= kStatusMaskFirmware;
    s.masked = masks ? status & 0xE0 : status;
    s.overridden = (s.masked & kOverrideBit) != 0;
    s.error = (s.masked & (masks ? kErrorBitsFromFirmware : 0xFF & ~kOverrideBit)) != 0;
    return s;
}

// The last matching test wins: 0x43 on firmware 2.48 sets "Ovr 0x40" and then replaces it with "Wr
// 0x03". Below 2.48 a write code is also an error bit, so it ends as "Err".
std::string OptomuxStatusText(int status, float firmware, bool unmapped) {
    const RemoteStatus s = DecodeRemoteStatus(status, firmware);
    std::string text = "OK    \t";
    if (s.overridden) text = Format("Ovr 0x%02X\t", s.masked);
    if (s.writeCode != 0) text = Format("Wr  0x%02X\t", s.writeCode);
    if (s.error) text = Format("Err 0x%02X\t", s.masked);
    if (unmapped) text = "--    \t";
    return text;
}

std::string ModbusStatusText(int status, bool slave) {
    if (status == 0) return "Ok  \t";
    // 19 is 0x13 and has bit 4 set, so this test must come before the error mask, or a written
    // point would read "Err 0x13" as it does on a slave.
    if (!slave && status == kModbusWritten) return Format("wr 0x%02X\t", status);
    if (!slave && status == kModbusOverridden) return Format("ov 0x%02X\t", status);
    return Format((status & kModbusErrorBits) != 0 ? "Err 0x%02X\t" : "Eru 0x%02X\t", status);
}

int ModbusFormatByte(ModbusFormat format) {
    if (format.index <= 1) return format.index < 0 ? 0 : format.index;
    // Example: index 6 with order 2 gives 4 * 5 + 2 = 22.
    return 4 * (format.index - 1) + (format.order & 3);
}

ModbusFormat DecodeModbusFormatByte(int byte) {
    const int b = byte & 0xFF;
    const int base = b & 0xFC;
    // 22 has base 20, which gives index 20 / 4 + 1 = 6 and order 2. Bytes 2, 3 and those from 28
    // up belong to no format and fall back to index 0.
    if (base >= 4 && base <= 24) return {base / 4 + 1, b & 3};
    return {b == 1 ? 1 : 0, 0};
}

const char* ModbusFormatName(int index) {
    static const char* const kNames[kModbusFormats] = {"UINT16", "INT16",  "INT32",   "UINT32",
                                                       "INT64",  "UINT64", "FLOAT32", "DOUBLE64"};
    return index >= 0 && index < kModbusFormats ? kNames[index] : kNames[0];
}

const char* ModbusByteOrderName(int order) {
    static const char* const kNames[kModbusByteOrders] = {"Big-Endian", "Little-endian", "Big-endian byte swap",
                                                          "Little-endian byte swap"};
    return order >= 0 && order < kModbusByteOrders ? kNames[order] : kNames[0];
}

std::string RefusedFields(std::initializer_list<FieldValue> fields) {
    std::string refused;
    for (const FieldValue& f : fields)
        if (f.value < f.low || f.value > f.high)
            refused += Format(refused.empty() ? "%s %ld" : ", %s %ld", f.name, f.value);
    return refused;
}

std::string IoShortName(int type, int language) {
    // This check guards the index type - 1 into the tables below.
    if (type < 1 || type > 4) return {};
    static const char* const kSpanish[4] = {"_EA", "_EB", "_SA", "_SB"};
    static const char* const kGerman[4] = {"_AE", "_BE", "_AA", "_BA"};
    static const char* const kItalian[4] = {"_IA", "_IB", "_UA", "_UB"};
    static const char* const kDutch[4] = {"_AI", "_BI", "_AU", "_BU"};
    static const char* const kEnglish[4] = {"_AI", "_BI", "_AO", "_BO"};
    const char* const* names = kEnglish;
    switch (language) {
    case 0:
    case 2:
        names = kSpanish;
        break;
    case 3:
        names = kGerman;
        break;
    case 4:
        names = kItalian;
        break;
    case 5:
        names = kDutch;
        break;
    default:
        break;
    }
    return names[type - 1];
}

std::string BeatText(int row) {
    const std::string beat = "+++++++++++";
    // The clamp keeps a negative count from turning into a huge size: row -1 gives an empty text,
    // and rows from 10 up give all 11 characters.
    return beat.substr(0, static_cast<std::size_t>(std::clamp(row + 1, 0, 11)));
}

int ListLabelId(int k) {
    // 1201 is not used: k = 1 gives 1202 and k = 9 gives 1210.
    return k == 0 ? 1182 : 1201 + k;
}

std::string BusAddressField(int busAddress) {
    return busAddress == kUsbAddress ? std::string("[USB]") : Format("[%d]", busAddress);
}

void WriteListingHead(ReportWriter& report) {
    report.Banner({Format("  %s\t[%s]", Tr6(kNameLabel).c_str(), g_controllerModelText.c_str()),
                   Format("  %s\t%s", Tr6(kAddressLabel).c_str(), BusAddressField(g_busAddress).c_str())});
    report.Row("");
}

void WriteEnglishListingHead(ReportWriter& report) {
    report.Banner({Format("  Controller name     [%s]", g_controllerModelText.c_str()),
                   "  Controller address: " + BusAddressField(g_busAddress)});
    report.Row("");
}

void WriteSpanishListingHead(ReportWriter& report) {
    report.Banner({Format("  Nombre del controlador     [%s]", g_controllerModelText.c_str()),
                   W("  Dirección del controlador: ") + BusAddressField(g_busAddress)});
    report.Row("");
}
