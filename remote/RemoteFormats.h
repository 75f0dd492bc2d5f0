#pragma once
// What the remote-point dialogs share on the wire and on paper: the status byte
// of a remote point as the live lists read it, the Modbus format byte, the short
// names of the object types, the beat of the live lists and the head of the
// listings. Pure functions; the dialogs glue them to the controller and the files.

#include <initializer_list>
#include <string>

class ReportWriter;

// --- the status byte of a remote point ---

// From this firmware on only bits 5 and 7 are error bits.
inline constexpr float kStatusMaskFirmware = 2.48f;

struct RemoteStatus {
    int masked = 0;      // the byte as the override and error tests see it
    int writeCode = 0;   // bits 0..2, taken before the mask
    bool overridden = false;
    bool error = false;
};
RemoteStatus DecodeRemoteStatus(int status, float firmware);

// The status column of the Optomux/N2 live list: "OK    \t", then each replacing
// the one before: "Ovr 0x%02X\t", "Wr  0x%02X\t", "Err 0x%02X\t", and "--    \t"
// for a point without address or type.
std::string OptomuxStatusText(int status, float firmware, bool unmapped);

// The status column of the Modbus live list: "Ok  \t" for 0; "wr 0x%02X\t" for 19
// and "ov 0x%02X\t" for 9 unless the point is a TQ8 slave; otherwise "Err 0x%02X\t"
// when a bit of 4..7 is set, else "Eru 0x%02X\t" (9 on a slave reads "Eru").
std::string ModbusStatusText(int status, bool slave);

// --- the Modbus format byte ---

inline constexpr int kModbusFormats = 8;    // UINT16 .. DOUBLE64
inline constexpr int kModbusByteOrders = 4; // Big-Endian .. Little-endian byte swap

struct ModbusFormat {
    int index = 0; // 0..7
    int order = 0; // 0..3; the 16-bit formats have none
    bool operator==(const ModbusFormat&) const = default;
};
// Index 0 or 1 gives the byte 0 or 1; 2..7 give 4 (index - 1) + order.
int ModbusFormatByte(ModbusFormat format);
ModbusFormat DecodeModbusFormatByte(int byte);
// The listing's names: "UINT16" .. "DOUBLE64", "Big-Endian" .. "Little-endian byte swap".
const char* ModbusFormatName(int index);
const char* ModbusByteOrderName(int order);

// --- the value lines of the section files ---

// A value a restore read from a record's line ("%u") into a field of the
// dialog, and the range the field's check takes.
struct FieldValue {
    const char* name; // "address"
    long value;
    long low;
    long high;
};
// The values their fields refuse, "address 255, number 256"; "" when every field
// takes its value. Such a record is passed over, as the fields' check passes it
// over, and named; the other records are written.
std::string RefusedFields(std::initializer_list<FieldValue> fields);

// --- names and texts of the live lists ---

// The short name of AI, BI, AO or BO (object types 1..4) in a language: "_AI",
// "_EA", "_AE" ...; "" for other types.
std::string IoShortName(int type, int language);

// The beat of a live list: "+++++++++++" cut to row + 1 characters.
std::string BeatText(int row);

// The label static beside row k (0..9) of a live list: 1182, then 1202..1210.
int ListLabelId(int k);

// --- the head of the listings ---

// "[USB]" at bus address 255, else "[%d]".
std::string BusAddressField(int busAddress);
// 53 "=", the controller-name line and the address line with the labels of the
// current language ("  %s\t[%s]", "  %s\t[USB]"), 53 "=" and an empty line.
void WriteListingHead(ReportWriter& report);
// The same head with the Spanish labels every language keeps in some listings:
// "  Nombre del controlador     [%s]", "  Dirección del controlador: [%d]".
void WriteSpanishListingHead(ReportWriter& report);
// And with the English labels: "  Controller name     [%s]", "  Controller address: [%d]".
void WriteEnglishListingHead(ReportWriter& report);
