// The configuration registers into the controller: the identity refresh, the
// target check, the memory check with the dynamic memory, then every register
// the script set, one frame per byte or group, in the order of kRegisterWrites.

#include <algorithm>
#include <array>

#include "compiler/ConfigSys.h"
#include "compiler/SectionTracking.h"
#include "device/Identify.h"
#include "device/IdentityDecode.h"
#include "link/ControllerFacts.h"
#include "link/Frame.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Console.h"
#include "platform/io/ProcessExit.h"
#include "platform/io/TextFile.h"
#include "platform/ui/MessageBox.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"

namespace {

// Upper bound of one byte on the wire. The two write functions compare each value with it before
// they build a frame, so 256 is refused instead of being cut down to 0.
constexpr int kMaxByteValue = 255;
constexpr int kMaxAddress = 0xFFFF;
constexpr int kBankCom3 = 3;

// --- the registers and their encodings ---

enum class Encoding {
    Number,         // the value itself
    Led,            // "LED_USB_COM1_COM2" 255, "LED_USB_COM1" 6, "LED_COM2" 24
    EnableFF,       // ENABLE 255, DISABLE 0
    Enable1,        // ENABLE 1, DISABLE 255
    Dst,            // 0, 1, 2, "DST_MANUAL" 255
    MinusOne,       // the number less one (256 gives 255)
    Cap255,         // 256 gives 255
    CoilAction,     // "SET" 255, "OVERRIDE" 1
    RegisterAction, // "SET" 1, "OVERRIDE" 255
    PriorityRmt,    // 1..5 give 0..4; 0 and 255 give 5
    MasterPort,     // "COM2" 2, "COM3" 3
};

// The line settings of a port are its address, baud, stop, parity and protocol. Rows for these
// name the gate of their port; the other rows carry None and pass whatever the link is.
enum class Gate { None, Com1Line, Com2Line, Com3 };

// One row ties a script register to the place in the controller that receives it. `slot` indexes
// the registers of CConfigSys, and `sub` matters for table 0x71 alone, so the EEPROM rows leave it
// at 0.
struct RegisterWrite {
    int slot;
    int table; // 0x6B, or 0x71 with bank `sub`
    int sub;
    int address;
    Encoding encoding;
    Gate gate;
};

// Row order is send order. Some registers are missing because they steer the download instead of
// being sent by a row: the target, the three setOverIP switches, the 32KQ choice and the dynamic
// memory sections. A new row needs an encoding that gives 0..255 for each value the parser lets
// through.
constexpr RegisterWrite kRegisterWrites[] = {
    {kCfgCommLed, kTableEeprom, 0, 0x2575, Encoding::Led, Gate::None},
    {kCfgAccRFSQH, kTableEeprom, 0, 0x001F, Encoding::EnableFF, Gate::None},
    {kCfgPlcRemotePointOverrideBlock, kTableEeprom, 0, 0x002E, Encoding::Number, Gate::None},
    {kCfgBoBacnetPriorityEnable, kTableEeprom, 0, 0x7ECA, Encoding::Enable1, Gate::None},
    {kCfgMapTime, kTableEeprom, 0, 0x7E04, Encoding::Number, Gate::None},
    {kCfgMapDate, kTableEeprom, 0, 0x7E05, Encoding::Number, Gate::None},
    {kCfgMapMinOfDay, kTableEeprom, 0, 0x7E06, Encoding::Number, Gate::None},
    {kCfgMapMinOfWeek, kTableEeprom, 0, 0x7E07, Encoding::Number, Gate::None},
    {kCfgMapMinOfMonth, kTableEeprom, 0, 0x7E08, Encoding::Number, Gate::None},
    {kCfgMapMinOfYear, kTableEeprom, 0, 0x7EC8, Encoding::Number, Gate::None},
    {kCfgMapClockAndCalendar, kTableEeprom, 0, 0x7E09, Encoding::Number, Gate::None},
    {kCfgDstMode, kTableEeprom, 0, 0x0057, Encoding::Dst, Gate::None},
    {kCfgDstSummerMonth, kTableEeprom, 0, 0x0017, Encoding::Number, Gate::None},
    {kCfgDstSummerDay, kTableEeprom, 0, 0x0016, Encoding::Number, Gate::None},
    {kCfgDstSummerHour, kTableEeprom, 0, 0x0015, Encoding::Number, Gate::None},
    {kCfgDstWinterMonth, kTableEeprom, 0, 0x001A, Encoding::Number, Gate::None},
    {kCfgDstWinterDay, kTableEeprom, 0, 0x0019, Encoding::Number, Gate::None},
    {kCfgDstWinterHour, kTableEeprom, 0, 0x0018, Encoding::Number, Gate::None},
    {kCfgCom1Address, kTableEeprom, 0, 0x0002, Encoding::Number, Gate::Com1Line},
    {kCfgCom1Baud, kTableEeprom, 0, 0x0003, Encoding::Number, Gate::Com1Line},
    {kCfgCom1Stop, kTableEeprom, 0, 0x0004, Encoding::Number, Gate::Com1Line},
    {kCfgCom1Parity, kTableEeprom, 0, 0x0005, Encoding::Number, Gate::Com1Line},
    {kCfgCom1Protocol, kTableEeprom, 0, 0x0006, Encoding::Number, Gate::Com1Line},
    {kCfgCom1LastRmtPoll, kTableEeprom, 0, 0x7DC4, Encoding::Number, Gate::None},
    {kCfgCom1BridgeMin, kTableEeprom, 0, 0x0037, Encoding::Number, Gate::None},
    {kCfgCom1BridgeMax, kTableEeprom, 0, 0x0038, Encoding::Number, Gate::None},
    // kCfgCom1BacnetId goes here as bytes (WriteBacnetId).
    {kCfgCom1BacnetMaxMaster, kTableEeprom, 0, 0x0030, Encoding::Number, Gate::None},
    {kCfgCom1BacnetRfToWatch, kTableEeprom, 0, 0x7EE7, Encoding::MinusOne, Gate::None},
    {kCfgCom1BacnetRfTimeToOffline, kTableEeprom, 0, 0x7EE6, Encoding::Cap255, Gate::None},
    {kCfgCom1CoilWriteAction, kTableEeprom, 0, 0x7DC9, Encoding::CoilAction, Gate::None},
    {kCfgCom1RegisterWriteAction, kTableEeprom, 0, 0x7EE4, Encoding::RegisterAction, Gate::None},
    {kCfgCom2Address, kTableEeprom, 0, 0x0007, Encoding::Number, Gate::Com2Line},
    {kCfgCom2Baud, kTableEeprom, 0, 0x0008, Encoding::Number, Gate::Com2Line},
    {kCfgCom2Stop, kTableEeprom, 0, 0x0009, Encoding::Number, Gate::Com2Line},
    {kCfgCom2Parity, kTableEeprom, 0, 0x000A, Encoding::Number, Gate::Com2Line},
    {kCfgCom2Protocol, kTableEeprom, 0, 0x000B, Encoding::Number, Gate::Com2Line},
    {kCfgCom2LastRmtPoll, kTableEeprom, 0, 0x7E9A, Encoding::Number, Gate::None},
    {kCfgCom2RmtStatusStartResBit, kTableEeprom, 0, 0x003A, Encoding::Number, Gate::None},
    {kCfgCom2RmtStatusAmount, kTableEeprom, 0, 0x003B, Encoding::Number, Gate::None},
    {kCfgCom2BbtAddress, kTableEeprom, 0, 0x0039, Encoding::Number, Gate::None},
    {kCfgCom2PriorityMaxRmt, kTableEeprom, 0, 0x2573, Encoding::PriorityRmt, Gate::None},
    {kCfgCom2PriorityPeriod, kTableEeprom, 0, 0x2574, Encoding::Number, Gate::None},
    {kCfgCom3Address, kTableExtMemory, kBankCom3, 0x0002, Encoding::Number, Gate::Com3},
    {kCfgCom3Baud, kTableExtMemory, kBankCom3, 0x0003, Encoding::Number, Gate::Com3},
    {kCfgCom3Stop, kTableExtMemory, kBankCom3, 0x0004, Encoding::Number, Gate::Com3},
    {kCfgCom3Parity, kTableExtMemory, kBankCom3, 0x0005, Encoding::Number, Gate::Com3},
    {kCfgCom3Protocol, kTableExtMemory, kBankCom3, 0x0006, Encoding::Number, Gate::Com3},
    {kCfgCom3LastRmtPoll, kTableExtMemory, kBankCom3, 0x000E, Encoding::Number, Gate::None},
    {kCfgCom3Rmt51Master, kTableExtMemory, kBankCom3, 0x000D, Encoding::MasterPort, Gate::None},
    {kCfgCom3BridgeMin, kTableExtMemory, kBankCom3, 0x000B, Encoding::Number, Gate::None},
    {kCfgCom3BridgeMax, kTableExtMemory, kBankCom3, 0x000C, Encoding::Number, Gate::None},
    {kCfgCom3BridgeAlternateAddress, kTableExtMemory, kBankCom3, 0x000A, Encoding::Number, Gate::None},
};
// PlanRegisterWrites compares each row's slot with this one, so the row for kCfgCom1BridgeMax must
// stay in the table. Without it the BACnet ID would not be planned.
constexpr int kBacnetIdAfter = kCfgCom1BridgeMax; // the BACnet ID bytes follow this register

// Relies on the COM3 slots being consecutive from the address to the alternate address. A COM3
// register added outside that run would miss the dual-core condition in PlanRegisterWrites.
constexpr bool IsCom3Register(int slot) {
    return slot >= kCfgCom3Address && slot <= kCfgCom3BridgeAlternateAddress;
}

// Turns the stored register value into the byte the controller expects. Word registers hold the
// position of the word in its list, not the byte itself. A value without an encoding gives -1,
// which the write functions refuse, so the download stops there and no frame is sent for it.
int Encode(Encoding encoding, int value) {
    switch (encoding) {
    case Encoding::Number:
        return value;
    case Encoding::Led: {
        // Indexed by the word's position: LED_COM2 is stored as 2 and goes out as 24. The range
        // test on the next line keeps other values from reading past the array.
        constexpr std::array<int, 3> bytes{255, 6, 24};
        return value >= 0 && value < 3 ? bytes[static_cast<std::size_t>(value)] : -1;
    }
    case Encoding::EnableFF:
        return value != 0 ? 255 : 0;
    case Encoding::Enable1:
        return value != 0 ? 1 : 255;
    case Encoding::Dst:
        return value == 3 ? 255 : value;
    case Encoding::MinusOne:
        return value == 256 ? 255 : value - 1;
    case Encoding::Cap255:
        return value == 256 ? 255 : value;
    case Encoding::CoilAction:
        // The two write actions are mirrored: SET is position 0 and gives 255 for coils but 1 for
        // registers. The defaults, SET for coils and OVERRIDE for registers, therefore both go out
        // as 255.
        return value == 0 ? 255 : 1;
    case Encoding::RegisterAction:
        return value == 0 ? 1 : 255;
    case Encoding::PriorityRmt:
        // A script value of 3 becomes 2. Both 0 and 255 mean no priority and share the code 5,
        // while 6..254 have no code and give -1.
        if (value >= 1 && value <= 5) return value - 1;
        return value == 0 || value == 255 ? 5 : -1;
    case Encoding::MasterPort:
        return value + 2;
    }
    return -1;
}

// --- the controller's kind against the target ---

constexpr int kTargetAny = 0;
constexpr int kTargets = 13; // 0..12

// `kinds` has a fixed size of five, and the rows for targets 2 and 3 already fill it. A sixth kind
// for a target needs a wider array.
struct TargetKinds {
    int target;
    std::array<int, 5> kinds; // 0 ends the list
};
constexpr TargetKinds kTargetKinds[] = {
    {1, {14, 18, 19}},
    {2, {1, 2, 13, 14, 21}},
    {3, {1, 2, 13, 14, 21}},
    {4, {2}},
    {5, {8, 14}},
    {6, {4, 14}},
    {7, {14, 15}},
    {8, {9, 14}},
    {9, {6, 14}},
    {10, {14}},
    {11, {14, 23}},
    {kTargetGateway, {22}},
};

// Answers whether the connected controller's kind suits the script's target. The order matters:
// the any-target passes first, then the emulator passes for each target except the gateway, and
// the table decides the rest. A target that has no row is refused.
bool TargetAccepts(int target, int kind) {
    if (target == kTargetAny) return true;
    if (kind == kEmulatorModelKind && target != kTargetGateway) return true;
    for (const TargetKinds& row : kTargetKinds)
        if (row.target == target)
            return std::find(row.kinds.begin(), row.kinds.end(), kind) != row.kinds.end();
    return false;
}

// Kinds without the memory check: their memory is fixed, or is not the controller's.
constexpr std::array<int, 10> kNoMemoryCheckKinds{2, 10, 11, 12, 18, 19, 20, 22, 24, 25};

// --- the dynamic memory ---

constexpr int kDynamicMemoryAddress = 0x7DFC;
// Holds kDynamicMemoryMark, which is written after the seven bytes at kDynamicMemoryAddress have
// been accepted.
constexpr int kDynamicMemoryMarkAddress = 0x7DFA;
constexpr int kDynamicMemoryMark = 0xCD;
constexpr int kSectionTrend = 0;
constexpr int kSectionScript = 1;
constexpr int kSectionPlc = 2;
// The script's PLC choice is stored as 2 but sent as 4, while trend and script are sent as their
// own numbers 0 and 1.
constexpr int kPlcSectionCode = 4;

constexpr int kBacnetIdLow = 0x7DF8;
constexpr int kBacnetIdHigh = 0x7DF6;
constexpr int kBacnetIdShortLimit = 65535;
// A float literal on purpose of type: the firmware number it is compared with is a float too.
// Against a double constant, a firmware of exactly 3.164 could fall on the wrong side.
constexpr float kFirmwareFullBacnetId = 3.164f;

constexpr const char* kNoMemoryExpansion = "No memory expansion XPM-32KQ detected";
constexpr const char* kBacnetIdNotice = "For firmware version < 3.16.4 BACnetID is limited to a value "
                                        "between 0 and 65535.\nFor firmware version >= "
                                        "3.16.4 the full range of 0 to 4194303 is available.\n\nBoth top "
                                        "ranges 65535 and 4194303 will use the MAC "
                                        "address as the BACnet_ID instead.";

// Reduces each failure of SendAndWait to kConfigWriteFailed, so callers need to tell apart just 0
// and not 0. The reply is not examined further.
int SendWrite(const std::string& frame) {
    std::string reply;
    return SendAndWait(frame, reply) == 0 ? 0 : kConfigWriteFailed;
}

// Reads which memory is installed, then either checks the expansion the script asks for or writes
// the layout of the dynamic memory. The read comes first in each case, so a controller that does
// not answer fails the download here, before the first register is written.
int DownloadMemorySettings(const CConfigSys& c) {
    std::string reply;
    if (SendAndWait(EepromReadFrame(kEepromInstalledMemory), reply) != 0 || !ReplyHasBytes(reply, 1))
        return kConfigWriteFailed;
    const int memory = HexToByte(ReplyByteOffset(0), reply);
    // An enabled 32KQ expansion ends the function either way: with 0 if the memory bit is there,
    // or with a message and kConfigMemoryMissing. The section settings are then not looked at. An
    // explicit DISABLE goes on to them.
    if (c.Present(kCfgAcc32KQ) && c.Register(kCfgAcc32KQ) == kConfigEnable) {
        if (memory & kMemNvram32k) return 0;
        AfxMessageBox(kNoMemoryExpansion, MB_ICONERROR);
        return kConfigMemoryMissing;
    }
    // Sections are sent when the script set at least one of them and the memory byte equals
    // kMemBase exactly. Otherwise there is nothing to write and the result is success.
    if (!c.AnyConfigPresent(kCfgDynamicMemorySection1, kCfgDynamicMemorySection3) || memory != kMemBase)
        return 0;
    std::array<int, 3> section{};
    // The three sections go out together, so one the script left out is filled in as trend.
    for (int i = 0; i < 3; ++i)
        section[static_cast<std::size_t>(i)] = c.Present(kCfgDynamicMemorySection1 + i)
                                                   ? c.Register(kCfgDynamicMemorySection1 + i)
                                                   : kSectionTrend;
    // Byte 0 holds the PLC flags, byte 1 one bit per script section, bytes 4 to 6 the code of each
    // section; bytes 2 and 3 stay 0. For TREND, SCRIPT, PLC2 the sections are 0, 1, 2 and the
    // bytes become 1, 2, 0, 0, 0, 1, 4.
    std::array<std::uint8_t, 7> bytes{};
    if (section[1] == kSectionPlc) bytes[0] |= 0x02; // section 2 lends PLC-3
    if (section[2] == kSectionPlc) bytes[0] |= 0x01; // section 3 lends PLC-2
    for (std::size_t i = 0; i < 3; ++i) {
        if (section[i] == kSectionScript) bytes[1] |= static_cast<std::uint8_t>(1 << i);
        bytes[4 + i] = static_cast<std::uint8_t>(section[i] == kSectionPlc ? kPlcSectionCode : section[i]);
    }
    // The layout goes first and the mark second. If the layout write fails, the function returns
    // before the mark, so a failed write is not followed by a mark for it.
    if (SendWrite(ExtMemoryWriteFrame(kBankSystem, kDynamicMemoryAddress, bytes)) != 0)
        return kConfigWriteFailed;
    return WriteEepromSystemByte(kDynamicMemoryMark, kDynamicMemoryMarkAddress);
}

// Over an IP link a port's line settings are written only when the script allows it.
bool GateOpen(const CConfigSys& c, Gate gate, bool overIp) {
    // On a link that is not IP the gate is open without asking. Over IP the port's setOverIP
    // register must be ENABLE; its default is DISABLE, so a script that says nothing leaves the
    // line settings unsent.
    const auto open = [&c, overIp](int setOverIp) {
        return !overIp || c.Register(setOverIp) == kConfigEnable;
    };
    switch (gate) {
    case Gate::Com1Line:
        return open(kCfgCom1SetOverIP);
    case Gate::Com2Line:
        return open(kCfgCom2SetOverIP);
    case Gate::Com3:
        return open(kCfgCom3SetOverIP);
    case Gate::None:
        break;
    }
    return true;
}

// Splits the 22-bit ID over two places: the top six bits go to kBacnetIdHigh, then the low and the
// middle byte go to kBacnetIdLow as one group. On firmware 3.2 an ID of 100000 (0x186A0) gives
// 0x01, then 0xA0 and 0x86. On firmware 3.1 it is cut to 65535 and gives 0x00, then 0xFF and 0xFF.
void PlanBacnetId(const CConfigSys& c, float firmware, std::vector<ConfigWrite>& plan) {
    int id = c.Register(kCfgCom1BacnetId);
    const bool clamped = firmware < kFirmwareFullBacnetId && id > kBacnetIdShortLimit;
    if (clamped) id = kBacnetIdShortLimit;
    // Only this first entry carries the clamped flag, so DownloadConfig shows its notice once per
    // ID and not once per write.
    plan.push_back({kTableExtMemory, kBankSystem, kBacnetIdHigh, {(id >> 16) & 0x3F}, clamped});
    plan.push_back({kTableExtMemory, kBankSystem, kBacnetIdLow, {id & 0xFF, (id >> 8) & 0xFF}});
}

} // namespace

// Writes one EEPROM byte. The casts to unsigned turn a negative number into a huge one, so a
// single comparison covers both ends; the -1 from Encode is refused this way before a frame is
// built.
int WriteEepromSystemByte(int value, int address) {
    if (static_cast<unsigned>(value) > kMaxByteValue || static_cast<unsigned>(address) > kMaxAddress)
        return kConfigWriteFailed;
    return SendWrite(EepromWriteFrame(address, value));
}

// The counterpart for table 0x71, with the same limits on value and address. The bank in `sub` is
// passed on unchecked, so the caller must supply a valid one.
int WriteTable71Byte(int sub, int value, int address) {
    if (static_cast<unsigned>(value) > kMaxByteValue || static_cast<unsigned>(address) > kMaxAddress)
        return kConfigWriteFailed;
    const std::uint8_t byte = static_cast<std::uint8_t>(value);
    return SendWrite(ExtMemoryWriteFrame(sub, address, std::span<const std::uint8_t>(&byte, 1)));
}

// Builds the whole list without touching the link, so the choice of registers can be examined
// apart from the sending. A register is planned if the script set it, its gate is open and, for
// COM3, the target is the dual-core one.
std::vector<ConfigWrite> PlanRegisterWrites(const CConfigSys& c, bool overIp, float firmware) {
    std::vector<ConfigWrite> plan;
    for (const RegisterWrite& row : kRegisterWrites) {
        if (c.Present(row.slot) && GateOpen(c, row.gate, overIp) &&
            (!IsCom3Register(row.slot) || c.Register(kCfgTarget) == kTargetDualCore))
            plan.push_back({row.table, row.sub, row.address, {Encode(row.encoding, c.Register(row.slot))}});
        // Stands outside the condition above on purpose of order: the ID has its place after the
        // bridge-max row even if the script did not set bridge max.
        if (row.slot == kBacnetIdAfter && c.Present(kCfgCom1BacnetId)) PlanBacnetId(c, firmware, plan);
    }
    return plan;
}

// Sends one planned entry. EEPROM entries use their first value and must have one, since `at`
// throws on an empty list. For table 0x71 a single value takes the byte path, and several values
// share one frame.
int SendConfigWrite(const ConfigWrite& w) {
    if (w.table == kTableEeprom) return WriteEepromSystemByte(w.values.at(0), w.address);
    if (w.values.size() == 1) return WriteTable71Byte(w.sub, w.values[0], w.address);
    std::vector<std::uint8_t> bytes;
    for (int value : w.values) {
        // Each value is checked before the frame is built, so one bad value keeps the whole group
        // from being sent.
        if (static_cast<unsigned>(value) > kMaxByteValue) return kConfigWriteFailed;
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return SendWrite(ExtMemoryWriteFrame(w.sub, w.address, bytes));
}

// Both ends are inclusive and are pulled into the valid slots first. If `first` is then above
// `last`, the loop does not run and the answer is false.
bool CConfigSys::AnyConfigPresent(int first, int last) const {
    first = std::max(first, 0);
    last = std::min(last, kConfigSlots - 1);
    for (int slot = first; slot <= last; ++slot)
        if (Present(slot)) return true;
    return false;
}

// Tells the user which model was chosen and which was found. A target outside the word list is
// shown with the last word, "Unknown-selection", so the lookup stays inside the list.
void CConfigSys::ReportTargetMismatch(int target, int kind) {
    const std::span<const std::string_view> targets = ConfigListWords(ConfigList::Target);
    const std::string selected(
        targets[target >= 0 && target <= kTargetUnknown ? static_cast<std::size_t>(target) : kTargetUnknown]);
    const std::string& found = ControllerModelName(kind);
    // A command-line run gets the text in a file and on the console, and the process ends with its
    // own exit code, because a message box would wait for a user.
    if (g_commandLineMode) {
        const std::string text = Format("Target mismatch: model selected [s%d]: %s, model found [f%d]: %s\n",
                                        target, selected.c_str(), kind, found.c_str());
        WriteTextFile(ProjectFilePath("script_error.txt"), text);
        ConsoleWrite("\n" + text);
        // What this compile changed is still to be loaded by the next download.
        if (m_compiler) RememberPendingSections(*m_compiler);
        EndProcess(kTargetMismatchExitCode);
    }
    AfxMessageBox(Format("Target mismatch:\n\n  Model selected [s%02d]: \t%s\n  Model found [f%02d]:   \t%s",
                         target, selected.c_str(), kind, found.c_str()),
                  MB_ICONERROR);
}

// Runs the steps in a fixed order, and the first failure ends the download with its code. The
// target and memory checks come before the registers, so a wrong controller is refused before it
// is changed. Registers already written when a later one fails stay written.
int CConfigSys::DownloadConfig() {
    std::string reply;
    // 1. Identity refresh: a failed query leaves the identity as it was.
    if (IdentifyController(reply) == 0) {
        const std::string model = ModelText(reply);
        g_identityName = model.substr(0, 7);
        // The test looks at the start of the text alone. Another model ends the download here,
        // before its kind is even read and without the mismatch message.
        if (model.rfind("TQ", 0) != 0) return kConfigTargetMismatch;
        // The fourth character of the model is used for the hardware mark; a shorter model text
        // passes a zero character instead of reading past its end.
        g_identityText =
            IdentityTextFor(model, HardwareMark(model.size() > 3 ? model[3] : '\0', g_gtw7DatabaseMode != 0));
        g_identityRecord = reply;
    }
    // 2. The identity record gives the controller's kind.
    if (SendAndWait(TableReadFrame(kTableIdentity, 0, 0), reply) != 0) return kConfigWriteFailed;
    int flag = 0;
    const int kind = GetControllerKind(reply, flag);
    // 3. The target check.
    if (Present(kCfgTarget)) {
        const int target = Register(kCfgTarget);
        // Refuses numbers outside 0..12, including the position of "Unknown-selection", before the
        // table is searched.
        if (target < 0 || target >= kTargets) return kConfigTargetMismatch;
        if (!TargetAccepts(target, kind)) {
            ReportTargetMismatch(target, kind);
            return kConfigTargetMismatch;
        }
    }
    // 4. The memory check and the dynamic memory.
    if (std::find(kNoMemoryCheckKinds.begin(), kNoMemoryCheckKinds.end(), kind) ==
        kNoMemoryCheckKinds.end()) {
        if (const int result = DownloadMemorySettings(*this); result != 0) return result;
    }
    // 5. and 6. The registers, in their order.
    for (const ConfigWrite& w : PlanRegisterWrites(*this, g_useIp != 0, g_firmwareVersion)) {
        // The user is told of the shortened ID just before its first part is sent. The notice does
        // not stop the download.
        if (w.bacnetIdClamped) AfxMessageBox(kBacnetIdNotice);
        if (const int result = SendConfigWrite(w); result != 0) return result;
    }
    return 0;
}
