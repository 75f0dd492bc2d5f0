#pragma once
// The controller's system parameters as EEPROM bytes (table 0x6B): the dialog's
// fields, how each read block decodes into them, the bytes "Save changes"
// writes, the BACnet ID and offline writes through table 0x71, and the project
// section TQ8_SYS.INI. The decode, the writes and the file all come from one
// map with a row per field (its EEPROM byte and read block, the read's
// correction, its limits, its line of TQ8_SYS.INI). Pure functions: no
// traffic, no window.

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "device/SectionCodec.h"

// The fields as the dialog binds them. Combo and radio indexes: -1 none selected.
struct SystemParameters {
    // COM1 and COM2
    int com1Address = 0, com1Baud = -1, com1Stop = -1, com1Parity = -1, com1Protocol = -1;
    int com2Address = 0, com2Baud = -1, com2Stop = -1, com2Parity = -1, com2Protocol = -1;
    int com1Dip = 0, com2Dip = 0; // address from the DIP switch (EE 2 or EE 7 is 0); never written
    int bridgeMin = 0, bridgeMax = 0;
    int statusFirstResBit = 0, statusCount = 0; // comm status mapping in RES_BITs
    int highPriority = -1;                      // EE 9587, 0..5
    int pollingTime = 20;                       // EE 9588, x 200 ms
    int maxRemoteCom2 = 0;                      // EE 32410
    // system
    int lcdAddress = 0, clockTrim = 0, relayTime = 0, aiIntegration = 0, lcdScreen = 0;
    int bbtAddress = 0, lcdChRx = 0, overrideBlock = 0, lcdStandby = 255;
    int pb1Override = 0, bi12Override = 0; // EE 29 bits 0 and 1
    int overrideScope = -1;                // EE 89: 0 "8x", 1 "40x"
    int rs485Com1 = 0;                     // EE 9586
    int commLeds = -1;                     // EE 9589: 0 255, 1 6, 2 24
    int plc2SecondCore = 0, dualCoreLanguage = 0, autoResetStats = 0, relayMin200 = 0;
    int maxXpPoint = 0, tqsfAdcOffset = 0, invertTq32r = 0;
    // fail-safe outputs of a slave controller
    std::array<int, 8> failSafeBo{}; // EE 40 bit n is BO(n+1)
    int failSafeAo1 = 0, failSafeAo2 = 0, slaveTimeout = 0;
    // BACnet/MSTP and Modbus
    int maxMaster = 0, npdu = -1, discovery = -1, broadcastIAm = 0, startMstpMaster = 0;
    unsigned bacnetId = 0;
    int offlineMinutes = 255, offlineResFlt = 255;
    int mbMasterCoil = 0, mbSlaveF5 = 0, mbSlaveF15 = 0, mbMasterRegister = 0;
    // loaded protocols and the USB debugger (EE 91..93)
    int usbDebugLoaded = 0; // EE 92 is not 0
    int usbDebug = -1;      // radio index, see kUsbDebugCodes
    std::array<int, 12> loaded{}; // indicators in the order of kLoadedProtocolIds

    bool operator==(const SystemParameters&) const = default;
};

// The indicator boxes, and what each one's position in SystemParameters::loaded is.
inline constexpr std::array<int, 12> kLoadedProtocolIds = {1659, 1660, 1661, 1662, 1663, 1664,
                                                           1665, 1666, 1679, 1680, 1681, 1683};
enum LoadedProtocol : int {
    kLoadedUsbDebugger,
    kLoadedOptoSlave,
    kLoadedN2Slave,
    kLoadedModbusSlave,
    kLoadedBacnet,
    kLoadedOptoMaster,
    kLoadedModbusMaster,
    kLoadedI2c,
    kLoadedSpiTcp,
    kLoadedSpiFlash,
    kLoadedSpiSram,
    kLoadedAsciiCom2,
};
// EE 93 of each USB debug radio, in the group's order (Disable first).
inline constexpr std::array<int, 7> kUsbDebugCodes = {0, 101, 102, 103, 201, 202, 104};

// One read block: the EEPROM address it starts at and the pause before it (ms).
struct SystemReadBlock {
    int address;
    int pauseMs;
};
// Every block after the first (EE 0), in the order of the read, and 0x73's place
// among them (the identity record is read after EE 32154).
std::span<const SystemReadBlock> SystemReadBlocks();

// Takes the bytes of the block starting at `address` (16 data bytes from it) into
// the fields, with the read's corrections (MaxMaster above 127 shows 127, a
// polling time outside 5..25 is held to it, offline minutes outside 2..10 show
// 256, ...).
void DecodeSystemBlock(int address, std::span<const std::uint8_t, 16> bytes, SystemParameters& p);

// The one-byte EEPROM writes of "Save changes", in order, as (address, byte).
std::vector<std::pair<int, int>> SystemByteWrites(const SystemParameters& p);

// The BACnet device ID firmware before 3.16.4 stores: above 65535 it is 65535.
unsigned BacnetIdForFirmware(unsigned id, float firmware);
// The two writes of table 0x71 bank 0: the top byte at 32246, then low and
// middle bytes at 32248.
std::vector<std::string> BacnetIdFrames(unsigned id);
// Offline as slave: minutes outside 2..10 are written as 255 (and shown as 256).
int OfflineMinutesByte(int minutes);
std::string OfflineFrame(int minutes, int resFlt);

// --- TQ8_SYS.INI ---

inline constexpr const char* kSystemIniFile = "TQ8_SYS.INI";
inline constexpr const char* kSystemIniHeader = "[INICIO SISTEMA_TQ8 ver.1.01]";

// The fields the file holds, each with its line, its EEPROM byte and its limits.
struct SystemIniField {
    const char* name;
    int address;
    int line;
    int low, high;
};
std::vector<SystemIniField> SystemIniFields();

// The file's 37 lines (line ends added by the writer).
std::vector<std::string> SystemIniLines(const SystemParameters& p);
// The EEPROM bytes a read found, by address: each block's 16 bytes.
using SystemBytes = std::map<int, std::uint8_t>;
void KeepSystemBlock(int address, std::span<const std::uint8_t, 16> bytes, SystemBytes& held);
// The bytes of the file's fields, one per EEPROM byte, in the order of their
// first line (EE 29 holds both local overrides): the record of TQ8_SYS.INI.
std::vector<int> SystemIniAddresses();
std::vector<std::uint8_t> SystemIniRecord(const SystemBytes& held);
// The file's fields as the read takes them from such a record; the other fields
// of `p` stay.
void SetSystemIniFields(std::span<const std::uint8_t> record, SystemParameters& p);
// The file's fields within the dialog's limits: "Save changes" takes them as they are.
bool SystemIniWithinLimits(const SystemParameters& p);

// TQ8_SYS.INI as one record of 35 lines (lines 2 to 36). Its earlier forms end
// with "[FIN]" where a later block would begin, and the oldest at line 16 after
// fourteen values: the blocks they lack take their defaults, the oldest's LCD
// screen 1. A marker is compared on its first nine characters. Every value a save
// writes is written back as the file holds it (a value beyond the dialog's
// limits too: it is what the controller held); a line that holds no number, or a
// value no save writes (a MaxMaster above 127, say), refuses the file. A block
// of blank memory (every byte 0x00 or 0xFF) is an unused slot, and so is a
// versioned block of one (firmware older than the block never wrote it) while
// the rest is in use; a block in use whose MaxMaster is above 127, whose NPDU or
// discovery code is none of the list's, or whose EE 29 holds other bits than the
// two overrides, does not come back exactly.
extern const SectionCodec kSystemIniCodec;
