/*
 * Builds the starting text of a controller script project and writes it to an output stream:
 * either the definitions block for a chosen hardware row, or the frame of one script file with an
 * optional language reference. GenerateDefinitionsTemplate looks the row up once and passes it,
 * with the option flags, to helpers that print DEFINE lines section by section; SlaveSuffix and
 * ResBitName supply the parts that vary per point. Fixed prose comes from one long character array
 * that is cut into named sections on demand. No state is kept between calls.
 */
#include "wizards/ScriptTemplates.h"

#include <array>

#include "compiler/ScriptCompile.h"
#include "platform/io/TextFile.h"
#include "state/Version.h"

// The fixed comment text of the templates, from wizards/data/ScriptReference.txt.
extern const char kScriptReferenceData[];

namespace {

// The position of a row is the hardware index that the options carry, so inserting or reordering
// rows changes what an index means. A zero count suppresses that kind of point: row 0 yields
// analog output lines only. A missing row would be filled with zeros and a null header. Rows from
// kFirstLightingHardware on must all be lighting controllers, because Lighting() tests nothing but
// the index.
constexpr std::array<TemplateHardware, kTemplateHardwareCount> kHardware{{
    {0, 4, 0,
     "// Hardware target: Helvane-HV-TQ4AO   0-UI,  4-AO,  0-BO (Analog output expantion)\n"},
    {8, 0, 0,
     "// Hardware target: Helvane-HV-TQSF    8-UI,  4-AO,  0-BO,  8-BI (Input expantion with 8 channel TC current "
     "inputs and +8 binary inputs)\n"},
    {4, 2, 4, "// Hardware target: Helvane-HV-TQHALF  4-UI,  2-AO,  4-BO (Small size HVAC controller)\n"},
    {8, 2, 8, "// Hardware target: Helvane-HV-TQ30P   8-UI,  2-AO,  8-BO (HVAC controller)\n"},
    {16, 4, 16, "// Hardware target: Helvane-HV-TQ30P  16-UI,  4-AO, 16-BO (HVAC controller + 1 TQ30P slave)\n"},
    {24, 6, 24, "// Hardware target: Helvane-HV-TQ30P  24-UI,  6-AO, 24-BO (HVAC controller + 2 TQ30P slaves)\n"},
    {32, 8, 32, "// Hardware target: Helvane-HV-TQ30P  32-UI,  8-AO, 32-BO (HVAC controller + 3 TQ30P slaves)\n"},
    {40, 10, 40, "// Hardware target: Helvane-HV-TQ30P  40-UI, 10-AO, 40-BO (HVAC controller + 4 TQ30P slaves)\n"},
    {1, 0, 12, "// Hardware target: Helvane-HV-TQ32R   1-UI, 0-AO, 12-BO (Lighting controller)\n"},
    {2, 0, 24, "// Hardware target: Helvane-HV-TQ32R   2-UI, 0-AO, 24-BO (Lighting controller + 1 TQ32R slave)\n"},
    {3, 0, 36, "// Hardware target: Helvane-HV-TQ32R   3-UI, 0-AO, 36-BO (Lighting controller + 2 TQ32R slaves)\n"},
}};

constexpr int kInputSetupHardware = 1; // its binary inputs are the additional terminals
constexpr int kSetpointCount = 100;
constexpr int kLightingGroups = 20;
constexpr int kResBits = 255;
// WriteDualCore carries on where this count and kRemotePoints stop. Its loops derive their start
// from them (40 + 2 = 42, 50 + 2 = 52), but its first lines spell out 41 and 51, so a change here
// must be made there too.
constexpr int kResFlts = 40;
constexpr int kRemotePoints = 50;
constexpr int kTimers = 16;
constexpr int kDualCoreLast = 255;

const std::string kStars = "//" + std::string(106, '*') + "\n";
const std::string kSlashes = std::string(80, '/') + "\n";

// Returns the lines after the heading "== name ==" up to the next line that starts with "== ", or
// to the end of the text. A body line must therefore not start with those characters. The view
// points into the static array, so it stays valid, but no terminating null follows its last
// character.
std::string_view Section(std::string_view name) {
    const std::string_view data(kScriptReferenceData);
    const std::string head = "== " + std::string(name) + " ==\n";
    const std::size_t at = data.find(head);
    // A heading counts only at the very start or right after a newline. Just the first match is
    // tried, so the same text must not occur earlier in the middle of a line.
    if (at == std::string_view::npos || (at != 0 && data[at - 1] != '\n')) return {};
    const std::size_t from = at + head.size();
    // The search starts on the newline that ends the heading itself, so an empty section works
    // too: if the heading fills characters 0 to 14, from is 15, a following heading is found at
    // 14, end becomes 15 and the length is 0. The + 1 keeps the last newline of the body.
    std::size_t end = data.find("\n== ", from - 1);
    end = end == std::string_view::npos ? data.size() : end + 1;
    return data.substr(from, end - from);
}

void Hint(std::ostream& out, const char* text) {
    out << kSlashes << text << "\n\n";
}

// What the comment of a RES_BIT line says of it.
const char* ResBitRole(const std::string& name) {
    // These prefixes must match the names that ResBitName returns; a prefix changed there alone
    // would fall through to "system".
    if (name.starts_with("USER_FREE")) return "user free";
    if (name.starts_with("SCRIPT_TEMP")) return "script compiler temporary stack";
    return "system";
}

bool Lighting(int hardware) {
    return hardware >= kFirstLightingHardware;
}

// Each input gets two names, AI_n and BI_n, since both loops run to the same count. Point 1 is
// written in either mode and its remark describes the whole range; with all set the loops add 2 up
// to count, which is nothing for a row with one input.
void WriteInputs(std::ostream& out, int hardware, int count, bool all) {
    out << "DEFINE  AI_1\t\tANALOG_INPUT_1  \t\t// Analog inputs 1 - 40 (Via universal inputs 1-40)\n";
    for (int n = 2; all && n <= count; ++n)
        out << Format("DEFINE  AI_%-3d\t\tANALOG_INPUT_%-3d\t\t// Analog input %-3d %s\n", n, n, n,
                      SlaveSuffix(hardware, PointKind::Input, n).c_str());
    if (hardware == kInputSetupHardware)
        out << "DEFINE  BI_1\t\tBINARY_INPUT_1  \t\t// Binary inputs 1 - 8 (Via additional binary input teminals 1-8)\n";
    else
        out << "DEFINE  BI_1\t\tBINARY_INPUT_1  \t\t// Binary inputs 1 - 40 (Via universal inputs 1-40)\n";
    for (int n = 2; all && n <= count; ++n)
        out << Format("DEFINE  BI_%-3d\t\tBINARY_INPUT_%-3d\t\t// Binary input %-3d %s\n", n, n, n,
                      SlaveSuffix(hardware, PointKind::Input, n).c_str());
    out << "\n";
}

void WriteAnalogOutputs(std::ostream& out, int hardware, int count, bool all) {
    out << "DEFINE  AO_1\t\tANALOG_OUTPUT_1  \t\t// Analog outputs 1 - 10\n";
    for (int n = 2; all && n <= count; ++n)
        out << Format("DEFINE  AO_%-3d\t\tANALOG_OUTPUT_%-3d\t\t// Analog output %-3d %s\n", n, n, n,
                      SlaveSuffix(hardware, PointKind::AnalogOutput, n).c_str());
    out << "\n";
}

void WriteBinaryOutputs(std::ostream& out, int hardware, int count, bool all) {
    out << "DEFINE  BO_1\t\tBINARY_OUTPUT_1  \t\t// Binary outputs 1 - 40\n";
    // Both formats must take three numbers and one string in this order, because the single Format
    // call below serves either.
    const char* format = Lighting(hardware)
                             ? "DEFINE  BO_%-3d\t\tBINARY_OUTPUT_%-3d\t\t// Latching relay output %-3d %s\n"
                             : "DEFINE  BO_%-3d\t\tBINARY_OUTPUT_%-3d\t\t// Binary output %-3d %s\n";
    for (int n = 2; all && n <= count; ++n)
        out << Format(format, n, n, n, SlaveSuffix(hardware, PointKind::BinaryOutput, n).c_str());
    out << "\n";
}

// A null hardware still gets the section heading, but no point lines. index must belong to the
// same row, since the helpers derive the slave suffix from it.
void WriteHardwareDefinitions(std::ostream& out, const TemplateHardware* hardware, int index, bool all) {
    out << "\n[HARDWARE_I/O_DEFINITIONS]\n\n";
    out << "//////////////////////////////////////////////////////////////////////////////////////\n"
           "//      Object          Custom name                     Description\n"
           "//      ------          -----------                     -----------\n"
           "//////////////////////////////////////////////////////////////////////////////////////\n";
    if (hardware == nullptr) return;
    if (hardware->inputs != 0) WriteInputs(out, index, hardware->inputs, all);
    if (hardware->analogOutputs != 0) WriteAnalogOutputs(out, index, hardware->analogOutputs, all);
    if (hardware->binaryOutputs != 0) WriteBinaryOutputs(out, index, hardware->binaryOutputs, all);
}

// kind goes into both names: "ADF" gives ADF_1 for EEPROM_ADF_1, and with all set ADF_2 to ADF_100
// follow. The closing blank line belongs to the long form, so in the short form the three kinds
// stand on consecutive lines.
void WriteSetpoints(std::ostream& out, const char* kind, int bits, const char* type, bool all) {
    out << Format("DEFINE  %s_1\t\tEEPROM_%s_1\t\t\t// Setpoints EEPROM %d bits (%s) 1 - 100\n", kind, kind, bits,
                  type);
    for (int n = 2; all && n <= kSetpointCount; ++n)
        out << Format("DEFINE  %s_%-3d\t\tEEPROM_%s_%-3d\t\t\t// Setpoint %-3d EEPROM %d bits (%s)\n", kind, n, kind, n,
                      n, bits, type);
    if (all) out << "\n";
}

void WriteRamVariables(std::ostream& out, const CompilerOptions& options) {
    const bool all = options.m_addAllDefinitions != 0;
    out << "\n[RAM_VARIABLE_DEFINITIONS]\n\n";
    out << "DEFINE  LG_1\t\tLIGHTING_GROUP_1\t\t// Lighting groups 1 - 20 (Binary outputs 41-60)\n";
    if (all) {
        for (int n = 2; n <= kLightingGroups; ++n)
            out << Format("DEFINE  LG_%-3d\t\tLIGHTING_GROUP_%-3d\t\t// Lighting group %-3d\n", n, n, n);
        out << "\n";
        // Unlike its neighbours this loop starts at 1, because the long form names the bits
        // individually. RES_BIT_1 stands for LIGHTING_GROUP_CTRL_BIT_1 here, but for
        // RESULT_BIT_REGISTER_1 in the short form below.
        for (int n = 1; n <= kResBits; ++n) {
            const std::string name = ResBitName(n, options.m_smallResBitStack != 0);
            out << Format("DEFINE  RES_BIT_%d\t%s\t\t// Result bit %d %s\n", n, name.c_str(), n,
                          ResBitRole(name));
        }
        out << "\n";
    } else {
        out << "DEFINE  RES_BIT_1\tRESULT_BIT_REGISTER_1  \t\t// Result bit register 1-255\n";
    }
    out << "DEFINE  RES_FLT_1\tRESULT_FLOAT_REGISTER_1  \t// Result float register 1-255\n";
    if (all) {
        for (int n = 2; n <= kResFlts; ++n)
            out << Format("DEFINE  RES_FLT_%d\tRESULT_FLOAT_REGISTER_%-3d\t// Result float %d %s\n", n, n, n,
                          n < 30 ? "register user free" : "script compiler temporary result register stack");
        out << "\n";
    }
    out << "DEFINE  RMT_1\t\tREMOTE_POINT_1  \t\t// Remote point 1-50\n";
    for (int n = 2; all && n <= kRemotePoints; ++n)
        out << Format("DEFINE  RMT_%-3d\t\tREMOTE_POINT_%-3d\t\t// Remote point %-3d\n", n, n, n);
    if (all) out << "\n";
    out << "DEFINE  TMR_1\t\tSYSTEM_TIMER_1  \t\t// System timer 1-16\n";
    for (int n = 2; all && n <= kTimers; ++n)
        out << Format("DEFINE  TMR_%-3d\t\tSYSTEM_TIMER_%-3d\t\t// System timer %-3d\n", n, n, n);
}

void WriteDualCore(std::ostream& out, const CompilerOptions& options) {
    const bool all = options.m_addAllDefinitions != 0;
    if (options.m_addComments)
        out << "\n" << kSlashes << "// Basic variable definitions used for script compiler when using dual core processor follow:\n";
    out << "\n[DUAL_CORE_DEFINITIONS]\n\n";
    out << "DEFINE  RES_FLT_41\tRESULT_FLOAT_REGISTER_41  \t// Result float register 41-255 (Dual core)\n";
    for (int n = kResFlts + 2; all && n <= kDualCoreLast; ++n)
        out << Format("DEFINE  RES_FLT_%d\tRESULT_FLOAT_REGISTER_%-3d\t// Result float register %d (Dual core)\n", n,
                      n, n);
    out << "DEFINE  RMT_51 \t\tREMOTE_POINT_51 \t\t// Remote point 51-255 (Dual core)\n";
    for (int n = kRemotePoints + 2; all && n <= kDualCoreLast; ++n)
        out << Format("DEFINE  RMT_%-3d\t\tREMOTE_POINT_%-3d\t\t// Remote point %-3d (Dual core)\n", n, n, n);
}

// Advice about an option that is off is written even without m_addComments, while the confirmation
// of a chosen option needs it. With only the basic definitions chosen and comments off, two hints
// come out: one for all definitions and one for the dual core.
void WriteHints(std::ostream& out, const CompilerOptions& options) {
    constexpr const char* kDualCoreHint =
        "// Select 'ADD VARIABLE DEFINITIONS DUAL CORE' checkbox if you want definitions of dual core to be included";
    if (!options.m_addBasicDefinitions)
        Hint(out, "// Select 'ADD BASIC VARIABLE DEFINITIONS' checkbox if you want the standard variable definitions "
                  "to be included");
    if (options.m_addAllDefinitions) {
        if (options.m_addComments) Hint(out, "// Show all variable definitions used for script compiler has been selected");
        if (options.m_addDualCoreDefinitions) {
            if (options.m_addComments)
                Hint(out, "// Show all variable definitions used for script compiler when using dual core processor "
                          "has been selected");
        } else {
            Hint(out, kDualCoreHint);
        }
    } else {
        Hint(out, "// Select 'ADD ALL VARIABLE DEFINITIONS TEMPLATE' checkbox if you want all variable definitions to "
                  "be included");
        if (!options.m_addDualCoreDefinitions) Hint(out, kDualCoreHint);
    }
}

} // namespace

const TemplateHardware* FindTemplateHardware(int index) {
    if (index < 0 || index >= kTemplateHardwareCount) return nullptr;
    return &kHardware[static_cast<std::size_t>(index)];
}

// Works out which unit of a chain holds the point, counting the master as 0, which gives no
// suffix. A lighting unit counts 1 input and 12 relays, so output 12 is on the master and 13 in
// slave 1. Other units count 8 inputs, 8 binary outputs and 2 analog outputs, so input 9 is in
// slave 1 and analog output 10 in slave 4.
std::string SlaveSuffix(int hardware, PointKind kind, int number) {
    int slave = 0;
    if (Lighting(hardware)) {
        if (kind == PointKind::Input) slave = number - 1;
        if (kind == PointKind::BinaryOutput) slave = (number - 1) / 12;
    } else if (kind == PointKind::AnalogOutput) {
        // Row 0 has its four analog outputs without any slave, so it must skip the division;
        // outputs 3 and 4 would otherwise be reported in slave 1.
        if (hardware != 0) slave = (number - 1) / 2;
    } else {
        slave = (number - 1) / 8;
    }
    if (slave < 1 || slave > 4) return "";
    return Format(" in slave %d", slave);
}

std::string ResBitName(int n, bool smallStack) {
    // The option moves only the border between free and temporary bits: 40 to 220 are free with
    // the small stack, 40 to 60 without it, and the rest up to 240 goes to the compiler. Bit 100
    // is USER_FREE_RES_BIT_100 in the first case and SCRIPT_TEMP_RES_BIT_100 in the second.
    const int lastUserFree = smallStack ? 220 : 60;
    if (n >= 1 && n <= 20) return Format("LIGHTING_GROUP_CTRL_BIT_%d", n);
    if (n >= 21 && n <= 36) return Format("TIMER_%d_RUN_LOAD_BIT", n);
    if (n >= 37 && n <= 39) return Format("FIXED_TIMER_%d_SEC", n - 36);
    if (n >= 40 && n <= lastUserFree) return Format("USER_FREE_RES_BIT_%d", n);
    if (n > lastUserFree && n <= 240) return Format("SCRIPT_TEMP_RES_BIT_%d", n);
    if (n >= 241 && n <= 245) return Format("SYSTEM_RESERVED_BIT_%d", n);
    switch (n) {
    case 246: return "PLC_DEBUG_BREAKPOINT";
    case 247: return "ON_LINE_AS_SLAVE_IN_COM1";
    case 248: return "ON_LINE_AS_SLAVE_IN_COM2";
    case 249: return "FIXED_TIMER_1_MIN";
    case 250: return "LOCAL_OVERIDE_PB1";
    case 251: return "POWER_ON_TIMER_1_SEC";
    case 252: return "POWER_ON_TIMER_5_SEC";
    case 253: return "POWER_ON_TIMER_10_SEC";
    case 254: return "OPERATOR_DISPLAY_GREEN_LED";
    case 255: return "OPERATOR_DISPLAY_RED_LED";
    default: return "";
    }
}

std::string_view TemplateText(std::string_view section) {
    return Section(section);
}

bool GenerateDefinitionsTemplate(std::ostream& out, const CompilerOptions& options) {
    const int index = options.m_templateHardware;
    const TemplateHardware* hardware = FindTemplateHardware(index);
    out << "[SCRIPT_DEFINE_BEGIN]\n\n" << kStars;
    if (hardware != nullptr)
        out << hardware->header;
    else
        out << CompileErrorLine(kErrUnknownTarget) << "\n * * * ERROR * * * \n";
    if (options.m_addEmailTemplates)
        out << "// Hardware target: Helvane-NWK-GTW7  + Add Ethernet gateway with web page server and e-mail generator "
               "via SPI bus\n";
    if (options.m_addSmsTemplates)
        out << "// Hardware target: Helvane-NWK-SMS   + Add GSM/SMS text message generator as a slave via RS485 field "
               "bus\n";
    out << kStars << "\n";

    if (options.m_addComments) {
        out << kSlashes
            << Format("// Script compiler version %d.%02d.%s\n", g_programVersion.major, g_programVersion.minor,
                      g_programVersion.subRevision)
            << Section("definitions-notes") << Section("keywords") << "\n// ** Compiler flags: **\n"
            << Section("flags") << "\n";
    }
    // Choosing all definitions or dual core alone also opens the block, so the basic short lines
    // appear even with m_addBasicDefinitions off. Comments alone still bring the hints, which tell
    // the user how to get definitions.
    const bool anyDefinitions =
        options.m_addBasicDefinitions || options.m_addAllDefinitions || options.m_addDualCoreDefinitions;
    if (options.m_addComments || anyDefinitions) WriteHints(out, options);

    if (anyDefinitions) {
        const bool all = options.m_addAllDefinitions != 0;
        if (options.m_addComments) out << Section("definitions-intro");
        WriteHardwareDefinitions(out, hardware, index, all);
        out << "\n[EEPROM_SETPOINT_DEFINITIONS]\n\n";
        WriteSetpoints(out, "ADF", 32, "float", all);
        WriteSetpoints(out, "ADI", 16, "int", all);
        WriteSetpoints(out, "ADB", 8, "byte", all);
        WriteRamVariables(out, options);
        if (options.m_addDualCoreDefinitions) WriteDualCore(out, options);
    }
    out << "\n[SCRIPT_DEFINE_END]\n\n";
    // The block is complete up to its end marker by now, even for an unknown index; false speaks
    // of the hardware alone, not of a stream failure.
    return hardware != nullptr;
}

void GenerateScriptTemplates(std::ostream& out, const CompilerOptions& options, int n) {
    if (n < 1 || n > 10) return;
    const bool multiple = options.m_multipleScriptFiles != 0;
    out << kStars;
    if (multiple) out << "// Definitios are located in external file: SCRIPT_DEF.TXT\n\n";
    out << Format("[SCRIPT_%d_BEGIN]\n", n);
    // Sample code brings the banner even with comments off. The advice to tick the sample box
    // needs comments on and sample code off.
    if (options.m_addComments || options.m_addSampleCode) {
        out << kSlashes;
        if (multiple)
            out << Format("// Multiple script %d template of %u.\n", n, options.m_scriptFileCount);
        else
            out << "// Single script template.\n";
        if (!options.m_addSampleCode)
            out << "\n"
                << kSlashes
                << "// Select the 'ADD SAMPLE CODE...' checkbox to include sample source code in the initial template "
                   "as a starting point for script programming.\n";
    }
    // The language reference goes into file 1 alone, so a project of several files holds it once.
    // The e-mail and SMS parts sit inside this test and need sample code as well as their own
    // option.
    if (options.m_addSampleCode && n == 1) {
        out << Section("reference");
        if (options.m_addEmailTemplates || options.m_addSmsTemplates)
            out << kSlashes << "\n// E_MAIL    SMS_TEXT                         // Networking\n";
        if (options.m_addEmailTemplates) out << Section("email");
        if (options.m_addSmsTemplates) out << Section("sms");
    }
    out << Format("\n[SCRIPT_%d_END]\n\n", n);
}
