/*
 * Sends the results of a compile to the controller in a fixed order: the statistics record, the
 * sections through the shell's restore hook, then the serial-port settings.
 * SelectSectionsForDownload sets the global selection before the hook runs, and SectionsNamed
 * turns the names the restore reports back into section indices. Those indices decide which
 * entries of m_sectionChanged are still set when WriteDownloadIni is called. Replies to writes
 * sent through Ignore are dropped, so they never reach m_download.
 */
#include "compiler/CompiledDownload.h"

#include <algorithm>
#include <array>

#include "compiler/CompileSummary.h"
#include "compiler/ConfigSys.h"
#include "compiler/Diagnostics.h"
#include "compiler/SectionTracking.h"
#include "device/ShellHooks.h"
#include "link/ControllerFacts.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/ui/MessageBox.h"
#include "state/BusAddress.h"
#include "state/CompileStatus.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"

namespace {

constexpr int kPortSettingGapMs = 50;
constexpr int kCom3SettingGapMs = 300;
// With five values per port, COM1 fills addresses 2..6 and COM2 fills 7..11, so PortValues must
// keep the order named here.
constexpr std::array<int, 2> kFirstPortAddress{2, 7}; // COM1, COM2: address, baud, stop, parity, protocol
constexpr int kCom3Address = 2;
constexpr float kCom3Firmware = 2.43f;
constexpr const char* kPlcProgramStep = "LOGIC"; // how the restore names the PLC editor's step

std::array<int, 5> PortValues(const CommPortRecord& port) {
    return {port.address, port.baud, port.stop, port.parity, port.protocol};
}

void Ignore(const std::string& frame) {
    std::string reply;
    (void)SendAndWait(frame, reply); // the replies of these writes are not examined
}

// A TQ8 with its dual core active and firmware 2.43 or later.
bool Com3Allowed() {
    std::string reply;
    // A failed read counts as not allowed, so WritePortSettings refuses COM3 in that case too.
    if (SendAndWait(TableReadFrame(kTableIdentity, 0, 0), reply) != 0) return false;
    return DecodeDualCore(g_identityText, reply) && g_firmwareVersion >= kCom3Firmware;
}

void WritePortSettings(CompilerState& c) {
    g_busAddress = g_compilerBusAddress;
    for (std::size_t port = 0; port < kFirstPortAddress.size(); ++port) {
        if (!c.m_commPort[port].defined) continue;
        const std::array<int, 5> values = PortValues(c.m_commPort[port]);
        for (std::size_t i = 0; i < values.size(); ++i) {
            Ignore(EepromWriteFrame(kFirstPortAddress[port] + static_cast<int>(i), values[i]));
            Sleep(kPortSettingGapMs);
        }
    }
    if (!c.m_commPort[2].defined) return;
    // COM1 and COM2 have already been sent at this point, so a refusal affects COM3 alone.
    if (!Com3Allowed()) {
        c.m_download.com3Refused = 1;
        if (!g_quietMode) AfxMessageBox(DriverText(DriverMessage::Com3NotDualCore));
        return;
    }
    std::array<std::uint8_t, 5> bytes{};
    const std::array<int, 5> values = PortValues(c.m_commPort[2]);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(values[i]);
    Ignore(ExtMemoryWriteFrame(kBankDualCoreRemotes, kCom3Address, bytes));
    Sleep(kCom3SettingGapMs);
}

// The sections of `names` (as the restore names them) among the compile's.
std::array<int, kSectionCount> SectionsNamed(const CompilerState& c, const std::vector<std::string>& names) {
    std::array<int, kSectionCount> named{};
    for (const std::string& name : names) {
        for (int s = 0; s < kSectionCount; ++s) {
            const bool plc = s <= kSectionPlc3;
            const std::optional<std::string> section = SectionName(s, c.m_gtw7Database != 0);
            // The one name LOGIC marks all three PLC sections; the others match by their INI name,
            // and a name that matches nothing is ignored.
            if ((plc && name == kPlcProgramStep) || (!plc && section && SectionIniName(*section) == name))
                named[static_cast<std::size_t>(s)] = 1;
        }
    }
    return named;
}

} // namespace

void SelectSectionsForDownload(const CompilerState& c) {
    DownloadSelection& d = g_downloadSelection;
    if (c.m_forceUndeclaredSetpoints) {
        d.adf = d.adi = d.adb = 1;
        d.labelsHaveContent = 1;
    }
    const std::array<int, 3> usePlc{c.m_usePlc1, c.m_usePlc2, c.m_usePlc3};
    // PLC flags are only narrowed: one that is already 0 stays 0 even if the PLC is used. Trends
    // and schedules below follow the same rule, while setpoints and labels simply take their
    // option's value.
    for (std::size_t p = 0; p < usePlc.size(); ++p)
        g_plcLoadFlags[p] = g_plcLoadFlags[p] && usePlc[p] ? 1 : 0;
    d.setpoints = c.m_initSetpoints;
    d.labels = c.m_initLabels;
    if (!c.m_initTrends) d.trends = 0;
    if (!c.m_initSchedules) d.generalSchedules = 0;
    // Wireless is cleared together with the remote points, but with the option on it keeps the
    // value it had.
    if (c.m_initRemotePoints) {
        d.remoteModbus = c.m_commPort[0].remotePoints > 0 ? 1 : 0;
        d.remoteOptomux = c.m_commPort[1].remotePoints > 0 ? 1 : 0;
        d.remoteDualCore = c.m_commPort[2].remotePoints > 0 ? 1 : 0;
    } else {
        d.remoteModbus = d.remoteOptomux = d.remoteDualCore = d.wireless = 0;
    }
    d.aiCalibration = c.m_initAiCalibration && c.m_aiCalibrationDefined ? 1 : 0;
    d.limits = c.m_sectionChanged[kSectionLimits];
    d.alarms = c.m_sectionChanged[kSectionAlarms];
    ClearSectionDownloadFlags(c);
    // Assigned after ClearSectionDownloadFlags, so this value stands whatever that call does. With
    // g_autoRunScript at 1 the option is overruled.
    d.plcProgram = g_autoRunScript == 1 ? 0 : c.m_downloadPlcProgram;
}

int DownloadCompiledSections(CompilerState& c) {
    Ignore(ExtMemoryWriteFrame(kBankSystem, kCompileProcessAddress, CompileProcessBytes(c.compileProcess)));
    SelectSectionsForDownload(c);

    g_batchRunActive = 1;
    g_compilerDownloadActive = 1;
    CompilerRestoreResult restore;
    if (g_shellHooks.runCompilerRestore)
        restore = g_shellHooks.runCompilerRestore(g_configSys.Register(kCfgTarget),
                                                  g_configSys.Register(kCfgAcc32KQ));
    g_batchRunActive = 0;
    g_compilerDownloadActive = 0;

    // What the restore could not load stays pending; a restore that did not run loaded nothing.
    c.m_download.failedSections = restore.failed;
    c.m_download.unavailableSections = restore.unavailable;
    std::array<int, kSectionCount> keep{};
    if (restore.ran) {
        const std::array<int, kSectionCount> failed = SectionsNamed(c, restore.failed);
        const std::array<int, kSectionCount> unavailable = SectionsNamed(c, restore.unavailable);
        // Only a changed section can stay pending. If SCH and TREND changed and the restore
        // reports SCH as failed, SCH is kept and TREND is dropped.
        for (std::size_t s = 0; s < keep.size(); ++s)
            keep[s] = c.m_sectionChanged[s] && (failed[s] || unavailable[s]) ? 1 : 0;
    } else {
        keep = c.m_sectionChanged;
        if (c.m_download.failedStep.empty()) c.m_download.failedStep = "the project restore did not run";
    }
    // The reduced set has to be in place before WriteDownloadIni gets the compiler, and
    // ClearChangedSections has to wait until the pending marks are written.
    c.m_sectionChanged = keep;
    WriteDownloadIni(c);
    ClearChangedSections(c);

    // Command-line mode sends the ports even with the option off; a port the script did not define
    // is still skipped.
    if (c.m_initCommPorts || g_commandLineMode) WritePortSettings(c);
    return 0;
}
