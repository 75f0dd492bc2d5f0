// The configuration registers as text: STAGE 7 of "script.map", the template
// "CONFIGSYS.TXT", the plain "CONFIGSYS.INI", and the two section files the
// limit and alarm records make ("LIMITES.INI", "LCD_ALARMAS.INI").

#include <algorithm>

#include "compiler/ConfigSys.h"
#include "compiler/Operands.h"
#include "device/ReportWriter.h"
#include "device/SectionFile.h"
#include "platform/io/TextFile.h"
#include "platform/ui/WaitCursor.h"
#include "state/Project.h"
#include "state/Version.h"

namespace {

// Slots start at 0, so -1 can't collide with a register. ConfigText has to test for it before
// asking Present, which would use it as an array index.
constexpr int kTemplateOnly = -1; // a comment line of the template
// The stored value is the same for both PLC words, so the register alone does not say which PLC
// was meant; the slot it sits in decides.
constexpr int kMemorySectionPlc = 2;

// One line of the text in its order: the register it prints (its present flag
// decides), or a comment that only the template carries.
struct TextLine {
    // Indexes three things alike: the register, its present flag and its entry in kConfigKeyTable.
    int slot;
    // For a register, a printf pattern with exactly one conversion: %s where the key table calls
    // the key a Word, %d where it is a Number. ConfigText picks the argument by that kind, so
    // changing one side alone passes the wrong type. It is null for the limit and alarm slots,
    // which build their own lines, and a template comment is appended as it stands, without
    // formatting.
    const char* format;
};

// The order here is the order of the printed text. Each register slot has one entry, in the same
// sequence as the enum, with the comments placed between them. A new key needs an entry here as
// well, or it is parsed and stored but missing from every text. The remarks behind "//" are part
// of the output, also outside template mode.
constexpr TextLine kTextLines[] = {
    {kTemplateOnly,
     "// By default (Helvane_Any) it compiles to the TQ30D which contains the full database\n"},
    {kTemplateOnly,
     "// by defining a specific type enforces avoiding using non available database objects or "
     "downloading to the wrong controller\n"},
    {kTemplateOnly, "// Helvane_HV_TQ30L,    Helvane_HV_TQ30P,   Helvane_HV_TQ30D,  Helvane_HV_TQHALF,  \n"},
    {kTemplateOnly, "// Helvane_HV_TQSF,     Helvane_HV_TQ4AO,   Helvane_HV_TQ32R,  Helvane_HV_TQCORE,  \n"},
    {kTemplateOnly,
     "// Helvane_HV_TQLEARN,  Helvane_HV_TQVAVAP, Helvane_NWK_GTW7,  Helvane_RZ, Helvane_Any \n"},
    {kCfgTarget, "config.target = %s // Target controller for download\n"},
    {kCfgAcc32KQ, "config.acc.32KQ = %s  \t// ENABLE, DISABLE (disabled by default)\n"},
    {kCfgAccRFSQH, "config.acc.RFSQH = %s  \t// ENABLE, DISABLE (disabled by default)\n"},
    {kTemplateOnly, "\n// Comm ports COM1 \n"},
    {kCfgCom1SetOverIP,
     "config.com1.setOverIP = %s \t// ENABLE, DISABLE (disabled by default) setting of the comm "
     "port over an IP connection\n"},
    {kCfgCom1Address, "config.com1.address   = %d \t// 1..254\n"},
    {kCfgCom1Baud, "config.com1.baud      = %s \t// BAUD_2400, BAUD_4800, BAUD_9600, BAUD_19200, BAUD_38400, "
                   "BAUD_57600, BAUD_76800\n"},
    {kCfgCom1Stop, "config.com1.stop      = %s \t// STOP_BIT_1\n"},
    {kCfgCom1Parity, "config.com1.parity    = %s \t// PARITY_NONE, PARITY_ODD, PARITY_EVEN\n"},
    {kCfgCom1Protocol,
     "config.com1.protocol  = %s \t// PROTOCOL_NONE, PROTOCOL_OPTOMUX_SLAVE, PROTOCOL_N2_OPEN_SLAVE, "
     "PROTOCOL_MODBUS_SLAVE, PROTOCOL_BACNET_MSTP, PROTOCOL_OPTOMUX_MASTER, "
     "PROTOCOL_MODBUS_MASTER, PROTOCOL_ARDUINO_QUERY\n"},
    {kTemplateOnly, "// These variables can always be set over an IP connection IP on COM1 \n"},
    {kCfgCom1LastRmtPoll, "config.com1.lastRmtPoll = %d \t// 1..255 \n"},
    {kCfgCom1BridgeMin, "config.com1.bridge.min  = %d \t// 1..255 \n"},
    {kCfgCom1BridgeMax, "config.com1.bridge.max  = %d \t// 1..255 \n"},
    {kCfgCom1BacnetId, "config.com1.BACnetID    = %d  // 0.. (default 4194303 use MAC) \n"},
    {kCfgCom1BacnetMaxMaster, "config.com1.BACnetMaxMaster = %d  // 1..127 (default 127) \n"},
    {kCfgCom1BacnetRfToWatch, "config.com1.BACnetRFtoWatch = %d \t// 256 any RES_FLT write, 1..254 it will "
                              "then tell the timer to reload "
                              "only when a specific write to the indexed RES_FLOAT register (RES_FLT channel "
                              "number 1..255) is received \n"},
    {kCfgCom1BacnetRfTimeToOffline,
     "config.com1.BACnetRFtimeToOffline = %d \t// 256 disabled,  2-10 will set the "
     "timer timeout for a BACnet slave mode 2 to 10 minutes range \n"},
    {kCfgCom1CoilWriteAction,
     "config.com1.modbus.singMultCoilWriteAction   = %s \t// (default)SET, OVERRIDE \n"},
    {kCfgCom1RegisterWriteAction,
     "config.com1.modbus.singMultRegWriteAction = %s \t// SET, (default)OVERRIDE \n"},
    {kTemplateOnly, "\n// Comm ports COM2 \n"},
    {kCfgCom2SetOverIP,
     "config.com2.setOverIP = %s \t// ENABLE, DISABLE (disabled by default) setting of the comm "
     "port over an IP connection\n"},
    {kCfgCom2Address, "config.com2.address   = %d           \t// 1..254 \n"},
    {kCfgCom2Baud, "config.com2.baud      = %s \t// BAUD_2400, BAUD_4800, BAUD_9600, BAUD_19200, BAUD_38400, "
                   "BAUD_57600, BAUD_76800\n"},
    {kCfgCom2Stop, "config.com2.stop      = %s \t// STOP_BIT_1\n"},
    {kCfgCom2Parity, "config.com2.parity    = %s \t// PARITY_NONE, PARITY_ODD, PARITY_EVEN\n"},
    {kCfgCom2Protocol,
     "config.com2.protocol  = %s \t// PROTOCOL_NONE, PROTOCOL_OPTO_22_SLAVE, PROTOCOL_N2_OPEN_SLAVE, "
     "PROTOCOL_MODBUS_SLAVE, PROTOCOL_BACNET_MSTP, PROTOCOL_OPTOMUX_MASTER, "
     "PROTOCOL_MODBUS_MASTER, PROTOCOL_ARDUINO_QUERY\n"},
    {kTemplateOnly, "// These variables can always be set over an IP connection IP on COM2 \n"},
    {kCfgCom2LastRmtPoll, "config.com2.lastRmtPoll           = %d \t// 1..255 \n"},
    {kCfgCom2RmtStatusStartResBit, "config.com2.rmtStatus.startResBit = %d \t// 1..240 (255 default "
                                   "disabled) RMT status remapped to RES_BIT\n"},
    {kCfgCom2RmtStatusAmount, "config.com2.rmtStatus.amount      = %d \t// 1..24  (255 default disabled) RMT "
                              "status remapped to RES_BIT\n"},
    {kCfgCom2BbtAddress, "config.com2.bbtAddress            = %d \t// 253 (active) / 255 (disabled) \n"},
    {kCfgCom2PriorityMaxRmt,
     "config.com2.priority.max_rmt      = %d \t// 0/255 (PRIORITY_NONE), 1..5 (PRIORITY_RMT_1_5) \n"},
    {kCfgCom2PriorityPeriod,
     "config.com2.priority.period       = %d \t// Value 200 mS per unit 10..50 = 2..10 seconds \n"},
    {kTemplateOnly, "\n// Comm ports COM3 \n"},
    {kCfgCom3SetOverIP,
     "config.com3.setOverIP = %s \t// ENABLE, DISABLE (disabled by default) setting of the comm "
     "port over an IP connection\n"},
    {kCfgCom3Address, "config.com3.address   = %d \t// 1..254 \n"},
    {kCfgCom3Baud, "config.com3.baud      = %s \t// BAUD_2400, BAUD_4800, BAUD_9600, BAUD_19200, BAUD_38400, "
                   "BAUD_57600, BAUD_76800\n"},
    {kCfgCom3Stop, "config.com3.stop      = %s \t// STOP_BIT_1, STOP_BIT_2\n"},
    {kCfgCom3Parity, "config.com3.parity    = %s \t// PARITY_NONE, PARITY_ODD, PARITY_EVEN\n"},
    {kCfgCom3Protocol,
     "config.com3.protocol  = %s \t// PROTOCOL_NONE, PROTOCOL_OPTO_22_SLAVE, PROTOCOL_N2_OPEN_SLAVE, "
     "PROTOCOL_MODBUS_SLAVE, PROTOCOL_BACNET_MSTP, PROTOCOL_OPTOMUX_MASTER, "
     "PROTOCOL_MODBUS_MASTER, PROTOCOL_ARDUINO_QUERY\n"},
    {kTemplateOnly, "// These variables can always be set over an IP connection IP on COM3 \n"},
    {kCfgCom3LastRmtPoll, "config.com3.lastRmtPoll     = %d  \t// 1..255 \n"},
    {kCfgCom3Rmt51Master, "config.com3.rmt51_255master = %s  \t// Who manages RMT 51-255 COM2 or COM3 \n"},
    {kCfgCom3BridgeMin, "config.com3.bridge.min      = %d  \t// 1..255 \n"},
    {kCfgCom3BridgeMax, "config.com3.bridge.max      = %d  \t//  1..255 \n"},
    {kCfgCom3BridgeAlternateAddress, "config.com3.bridge.alternateAddress = %d \t// 1..255 \n"},
    {kTemplateOnly, "\n// general settings \n"},
    {kCfgCommLed,
     "config.comm.led                     = %s \t// LED_USB_COM1_COM2, LED_USB_COM1, LED_COM2 \n"},
    {kCfgPlcRemotePointOverrideBlock,
     "config.plc.remotePointOverrideBlock = %d \t// 1..254 (active) 255 (disabled) \n"},
    {kCfgBoBacnetPriorityEnable,
     "config.bo.bacnetPriorityEnable      = %s \t// ENABLE / DISABLE, 1 (active) anything "
     "else 0 or 2..255 (disabled) \n"},
    {kTemplateOnly, "\n// Daylight savings time \n"},
    {kCfgDstMode,
     "config.dst.mode = %s \t// DST_DISABLE, DST_AUTO_CURRENTLY_SUMMER, DST_AUTO_CURRENTLY_WINTER, "
     "DST_MANUAL \n"},
    {kTemplateOnly,
     "// US in springtime the clocks are moved forward from 2:00 a.m. to 3:00 a.m. on the second "
     "Sunday in March \n"},
    {kTemplateOnly, "// CA it begins on the second Sunday of March at 2 a.m. \n"},
    {kTemplateOnly,
     "// MX with DST beginning on the first Sunday of April moved forward from 2:00 a.m. to 3:00 a.m. \n"},
    {kCfgDstSummerMonth, "config.dst.summer.month = %d \t// 0 or 1..12 \n"},
    {kCfgDstSummerDay, "config.dst.summer.day   = %d \t// 1..31 \n"},
    {kCfgDstSummerHour, "config.dst.summer.hour  = %d \t// 0..22 \n"},
    {kTemplateOnly,
     "// US in fall they are moved back from 2:00 a.m. to 1:00 a.m on the first Sunday in November \n"},
    {kTemplateOnly, "// CA ends on the first Sunday in November at 2 a.m. \n"},
    {kTemplateOnly,
     "// MX ending on the last Sunday of October moved back from 3:00 a.m. to 2:00 a.m (it was "
     "abolished on Sunday, 30 October 2022 with exceptions in some northern cities) \n"},
    {kCfgDstWinterMonth, "config.dst.winter.month = %d \t// 0 or 1..12 \n"},
    {kCfgDstWinterDay, "config.dst.winter.day   = %d \t// 1..31 \n"},
    {kCfgDstWinterHour, "config.dst.winter.hour  = %d \t// 1..23 \n"},
    {kTemplateOnly, "\n// Clock mapping into RES_FLT\n"},
    {kCfgMapTime, "config.map.time       = %d \t// 1..254 (255 = disabled) RES_FLT_n\n"},
    {kCfgMapDate, "config.map.date       = %d \t// 1..254 (255 = disabled) RES_FLT_n\n"},
    {kCfgMapMinOfDay, "config.map.minOfDay   = %d \t// 1..254 (255 = disabled) RES_FLT_n\n"},
    {kCfgMapMinOfWeek, "config.map.minOfWeek  = %d \t// 1..254 (255 = disabled) RES_FLT_n\n"},
    {kCfgMapMinOfMonth, "config.map.minOfMonth = %d \t// 1..254 (255 = disabled) RES_FLT_n\n"},
    {kCfgMapMinOfYear, "config.map.minOfYear  = %d \t// 1..254 (255 = disabled) RES_FLT_n\n"},
    {kCfgMapClockAndCalendar, "config.map.clockAndCalendar = %d \t// 1..240 (255 = disabled) RES_FLT_n\n"},
    {kTemplateOnly, "\n// Up to 16 limits can be added sequentially as they appear in the script \n"},
    {kTemplateOnly, "//  Flag: 1=LIMIT_MIN, 2=LIMIT_MAX, 3=LIMIT_MIN_MAX, else no limit LIMIT_NONE \n"},
    {kTemplateOnly,
     "//  config.limitValue\t= Flag startDB endDB minValue maxValue // OBJ_1 (start) OBJ_255 (end) "
     "min_value \"must be >\" max_value \n"},
    {kTemplateOnly,
     "//  config.limitValue\t= LIMIT_MIN_MAX RES_FLT_10 RES_FLT_15 -10.0 10.0 \t// Example \n"},
    {kCfgLimitValue, nullptr},
    {kTemplateOnly, "\n// Up to 8 alarms can be added sequentially as they appear in the script, \n"},
    {kTemplateOnly,
     "//  priority of alarms will be in the order they are defined, first ones will be higher priority \n"},
    {kTemplateOnly, "//  config.alarm = alarmResBit.Trigger Text_to_display // RES_BIT_1..255 "
                    "Text_to_display_16_characters\n"},
    {kTemplateOnly, "//  config.alarm = RES_BIT_1 Alarm_message \t// Example \n"},
    {kCfgAlarm, nullptr},
    {kTemplateOnly,
     "\n// Dynamic memory settings can be done to select using PLC2, PLC3 or script saving area \n"},
    {kCfgDynamicMemorySection1, "config.dynamicMemory.Section1 = %s \t// TREND or SCRIPT \n"},
    {kCfgDynamicMemorySection2, "config.dynamicMemory.Section2 = %s \t// TREND or SCRIPT or PLC3 \n"},
    {kCfgDynamicMemorySection3, "config.dynamicMemory.Section3 = %s \t// TREND or SCRIPT or PLC2 \n"},
};

// A type code outside the name table comes back as its number, so -1 gives "-1" instead of reading
// beyond the array. The callers append "_" and the object number to the result.
std::string ObjectName(int type) {
    if (type < 0 || type >= kObjectTypeNames) return Format("%d", type);
    return g_objectTypeName[static_cast<std::size_t>(type)];
}

} // namespace

// Meant for slots whose key is of kind Word, since only those have a meaningful list. The value is
// adjusted for three special cases, then used as a position in the list's words. The register
// itself is not changed, because the adjustments act on a local copy.
std::string CConfigSys::ValueWord(int slot) const {
    const ConfigKey& key = kConfigKeyTable[static_cast<std::size_t>(slot)];
    int value = Register(slot);
    // Decided before the list lookup, so that any value other than 0, 255 for instance, still
    // prints as a word and not as a bare number.
    if (key.list == ConfigList::Enable) return value != 0 ? "ENABLE" : "DISABLE";
    // The target list carries one more word behind its last target, so 13 would pass the bounds
    // check below and print that placeholder as if it were a controller. Values above 12 therefore
    // print as the first word of the list.
    if (slot == kCfgTarget && value > kTargetGateway) value = 0;
    // Both PLC sections share one value; each prints the PLC it lends.
    if (slot == kCfgDynamicMemorySection3 && value == kMemorySectionPlc) ++value;
    // For the memory sections the index now differs by slot: a stored 2 looks up position 2 for
    // section 2, but position 3 for section 3.
    const std::span<const std::string_view> words = ConfigListWords(key.list);
    // A value with no word is printed as its number. The negative test comes first because the
    // cast would turn -1 into a huge unsigned index.
    if (value < 0 || static_cast<std::size_t>(value) >= words.size()) return Format("%d", value);
    return std::string(words[static_cast<std::size_t>(value)]);
}

// Builds the whole text in memory from the registers and changes nothing, so the caller has to
// prepare the present flags first. templateMode adds only the comment lines; it does not by itself
// make unset registers appear. WriteConfigText gets the full template by setting all the flags
// beforehand.
std::string CConfigSys::ConfigText(bool stage7, bool templateMode) const {
    std::string text;
    // The stage 7 heading opens with a line break because it is appended to a map file that may
    // already hold text. The stand-alone files start with the program version instead.
    if (stage7)
        text = "\n" + std::string(85, '/') +
               "\n// STAGE 7, System configuration registers present on script.\n\n";
    else
        text = Format("// System configuration created with SW version %d.%d.%s\n\n", g_programVersion.major,
                      g_programVersion.minor, g_programVersion.subRevision);
    // One pass over the table gives the text its order; each line is either a template comment, a
    // record group or a single register.
    for (const TextLine& line : kTextLines) {
        // Must stay ahead of the Present test, as -1 is no valid slot.
        if (line.slot == kTemplateOnly) {
            if (templateMode) text += line.format;
            continue;
        }
        // A register the script did not set leaves no line, even though it holds a default value.
        if (!Present(line.slot)) continue;
        // The two record slots are taken out before the general branches, because their format is
        // null and must not reach Format.
        if (line.slot == kCfgLimitValue) {
            // The heading prints the count as stored, while the loop below is clamped to the
            // array. A template made without any limits shows "(0)" here and no statements after
            // it.
            text += Format("// (%d) Limit value defined.\n", m_limitCount);
            for (int i = 0; i < std::clamp(m_limitCount, 0, kLimitRecords); ++i) {
                const ConfigLimit& l = m_limits[static_cast<std::size_t>(i)];
                const std::span<const std::string_view> words = ConfigListWords(ConfigList::Limit);
                // A flag outside the list is written as its number, so a damaged record still
                // yields a line and no read past the words.
                const std::string flag = l.flag >= 0 && static_cast<std::size_t>(l.flag) < words.size()
                                             ? std::string(words[static_cast<std::size_t>(l.flag)])
                                             : Format("%d", l.flag);
                // A record with flag 3, numbers 10 to 15 and bounds -10 and 10, of a type named
                // RES_FLT, prints "LIMIT_MIN_MAX RES_FLT_10 RES_FLT_15 -10.000000 10.000000". Both
                // ends share the one type of the record. %f keeps six decimals, so smaller
                // fractions are lost in the text.
                text += Format("config.limitValue\t= %s %s_%d %s_%d %f %f \t// Limit value (%d)\n",
                               flag.c_str(), ObjectName(l.type).c_str(), l.first, ObjectName(l.type).c_str(),
                               l.last, static_cast<double>(l.minimum), static_cast<double>(l.maximum), i + 1);
            }
        } else if (line.slot == kCfgAlarm) {
            // Works as for the limits: the stored count in the heading, a clamped loop for the
            // records.
            text += Format("// (%d) LCD alarm messages defined.\n", m_alarmCount);
            for (int i = 0; i < std::clamp(m_alarmCount, 0, kAlarmCount); ++i) {
                const ConfigAlarm& a = m_alarms[static_cast<std::size_t>(i)];
                // The trigger is stored as a bare number and gets its RES_BIT_ prefix only here.
                // The order of the lines matters, since the alarm's position is its priority.
                text += Format("config.alarm\t= RES_BIT_%d %s \t// Alarm (%d)\n", a.trigger, a.text.c_str(),
                               i + 1);
            }
        } else if (kConfigKeyTable[static_cast<std::size_t>(line.slot)].kind == ConfigValue::Word) {
            // The kind in the key table selects this branch, so the line's pattern must hold %s.
            // The temporary string lives until the end of the statement, long enough for Format to
            // read it.
            text += Format(line.format, ValueWord(line.slot).c_str());
        } else {
            // What remains is of kind Number and needs a pattern with %d.
            text += Format(line.format, Register(line.slot));
        }
    }
    return text;
}

// Writes codes, not words: the flag and the object type appear as numbers, unlike in ConfigText.
// Each record takes seven lines, its heading and six values.
std::string CConfigSys::LimitsSectionText() const {
    std::string text = "[LIMITES MINIMO/MAXIMO]\n";
    // Runs over all records and not just up to m_limitCount, so the file keeps the same number of
    // lines however many limits the script has. Unused records carry their defaults: flag 0, type
    // 0, numbers 1 and 1, both bounds zero.
    for (int i = 0; i < kLimitRecords; ++i) {
        // For a limit over objects 10 to 15 the third and fourth values are therefore 15 and then
        // 10.
        const ConfigLimit& l = m_limits[static_cast<std::size_t>(i)];
        // The last number comes before the first, as the limits dialog reads them.
        text += Format("[LIMITE %d]\n%d\n%d\n%d\n%d\n%f\n%f\n", i + 1, l.flag, l.type, l.last, l.first,
                       static_cast<double>(l.minimum), static_cast<double>(l.maximum));
    }
    return text + "[FIN]\n";
}

// Alarms have no heading of their own, so only the position tells them apart: two lines each, the
// trigger and then the text. All records are written, used or not, and an empty text still takes
// its line; dropping it would shift every alarm behind it.
std::string CConfigSys::AlarmsSectionText() const {
    std::string text = "[LCD ALARMAS]\n";
    for (const ConfigAlarm& a : m_alarms)
        text += Format("%d\n%s\n", a.trigger, a.text.c_str());
    return text + "[FIN]\n";
}

namespace {

// A section file the compiler writes, through the section files' one writer:
// whole, or the previous file stays.
void WriteSectionText(const std::string& path, std::string_view text) {
    SectionFileWriter file;
    if (!file.Open(path)) return; // skipped, as the compiler's other files are
    // Line receives the text without its line break, so the string is cut at each one. "251\n\n"
    // gives "251" and then an empty line, which keeps the trigger and text pairs of the alarm file
    // aligned.
    for (std::size_t at = 0; at < text.size();) {
        // find returns npos when no line break is left; min turns that into the end of the text,
        // so a last line without a break is still written.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        file.Line(text.substr(at, end - at));
        // Steps over the line break. A text that ends in one leaves `at` equal to its size, and
        // the loop stops without adding an empty line.
        at = end + 1;
    }
    file.Commit();
}

} // namespace

// Chooses the file and the mode, writes the text, then either the section files or the viewer
// follows. The dialog's fields are read into the registers only when it has a window and no
// section files are asked for; otherwise the registers are used as they stand.
void CConfigSys::WriteConfigText(int stage7) {
    std::string path;
    if (stage7) {
        path = ProjectFilePath("script.map");
        // A template request left over from the dialog must not put the template's comments into
        // the map. The flag stays cleared after the call.
        m_templateMode = 0;
    } else {
        // A field that fails its range check stops the writer before anything is written.
        if (!m_writeSectionFiles && GetSafeHwnd() && !UpdateData(TRUE)) return;
        // Setting every flag is what makes the template list each key, with its current or default
        // value. It has to happen before ConfigText is called below, and the flags are still set
        // when the method returns.
        if (m_templateMode) std::fill(m_present.begin(), m_present.end(), 1);
        path = ProjectFilePath(m_templateMode ? "CONFIGSYS.TXT" : "CONFIGSYS.INI");
    }
    // A file that cannot be opened is skipped without a message.
    ReportWriter report(path, {.mode = stage7 ? TextMode::Append : TextMode::Write, .failureText = ""});
    // If opening fails, only this file is left out; the section files below are still written.
    if (report.Open()) {
        report.Text(ConfigText(stage7 != 0, m_templateMode != 0));
        report.Close();
    }
    // The section files and the viewer exclude each other: Show is reached only when no section
    // files were asked for.
    if (m_writeSectionFiles) {
        // Without a limit statement in the script the file is not touched, so one from an earlier
        // run keeps its contents. The alarm file follows the same rule with its own flag.
        if (Present(kCfgLimitValue)) {
            // Shows the wait cursor until the end of this block, where its destructor restores the
            // previous one.
            CWaitCursor wait;
            WriteSectionText(ProjectFilePath("LIMITES.INI"), LimitsSectionText());
        }
        if (Present(kCfgAlarm)) WriteSectionText(ProjectFilePath("LCD_ALARMAS.INI"), AlarmsSectionText());
    } else {
        report.Show();
    }
    // The request counts for one call and must be set again before the next. The early return
    // above needs no such line, as it is taken only when the flag is already 0.
    m_writeSectionFiles = 0;
}
