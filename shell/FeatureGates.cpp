// The gates in front of a feature and the running of a row's dialog.

#include "shell/FeatureGates.h"

#include <optional>

#include "device/DeviceTexts.h"
#include "device/IdentityDecode.h"
#include "device/Passwords.h"
#include "device/PortReport.h"
#include "device/VersionID.h"
#include "link/CommPort.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/ScopedValue.h"
#include "platform/ui/Framework.h"
#include "shell/EmulatorSupport.h"
#include "shell/FeatureTexts.h"
#include "shell/Gtw7Support.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"

namespace {

constexpr float kLastFirmwareWithoutGatewayDdx = 3.091f; // later firmware serves the DDX query alone
constexpr int kProgrammerAccess = 4; // the PC login level that may change passwords
constexpr int kProtocolBytes = 12;    // EEPROM bytes 0..11 hold both port protocols
constexpr int kCom1ProtocolByte = 6;  // reply offset 13
constexpr int kCom2ProtocolByte = 11; // reply offset 23
constexpr int kProtocolModbus = 6;
constexpr int kProtocolExcludingModbusExpanded = 5; // on COM2: the expanded points stay the NVRAM ones

bool GatewayNoticeApplies(unsigned notices) {
    if (!g_gtw7Standalone) return false;
    const bool alone = g_gtw7Port == 0;
    return (notices & kGatewayNoticeAny) || ((notices & kGatewayNotice) && alone) ||
           ((notices & kGatewayNoticeWithPort) && !alone) ||
           ((notices & kGatewayNoticeOldFirmware) && alone && g_firmwareVersion <= kLastFirmwareWithoutGatewayDdx);
}

bool EnglishShown() {
    return g_language < 0 || g_language > 5 || g_language == 1;
}

// The IP rule: the gateway's database is reached only over IP with its box ticked.
bool PassIpRule(unsigned checks) {
    if (g_useIp && g_gtw7Standalone) return !(checks & kIpRuleNoPort) || g_gtw7Port == 0;
    AfxMessageBox(Tr6(kIpRuleText));
    if (g_useIp) g_gtw7Standalone = 1;
    return (checks & kIpRuleGoesOn) && g_useIp;
}

// Warnings tell, they ask nothing; an unattended run has nobody to tell.
void ShowWarnings(unsigned checks) {
    if (g_commandLineMode) return;
    if (checks & kMemoryWarning) AfxMessageBox(Tr6(kMemoryWarningText), MB_ICONSTOP);
    if (checks & kMemoryWarningPlain) {
        // The English box of this one has no icon: AfxMessageBox would add one.
        if (EnglishShown())
            ui::ShowMessageBox(Tr6(kMemoryWarningText), AfxGetAppName(), MB_OK);
        else
            AfxMessageBox(Tr6(kMemoryWarningText), MB_ICONSTOP);
    }
    if (checks & kSpanishWarning) AfxMessageBox(SpanishWarningText());
}

bool HasProgrammerLevel() {
    CPassword login;
    login.DoModal();
    if (login.m_grantedLevel >= kProgrammerAccess) return true;
    AfxMessageBox(Tr6(kProgrammerLevelText));
    return false;
}

} // namespace

bool ShowNotices(const FeatureRow& row, bool emulator) {
    if (GatewayNoticeApplies(row.notices)) {
        CGtw7Support notice;
        notice.DoModal();
        return true;
    }
    if ((row.notices & kEmulatorNotice) && emulator) {
        CEmulatorSupport notice;
        notice.DoModal();
        return true;
    }
    return false;
}

bool PassFirmwareGate(float minimum) {
    CVersionID gate;
    gate.m_requiredVersion = minimum;
    gate.DoModal();
    return gate.m_versionOk;
}

bool PassChecks(const FeatureRow& row, FeatureContext& context, bool withFirmware) {
    if ((row.checks & kIpRule) && !PassIpRule(row.checks)) return false;
    if (withFirmware && row.firmware > 0 && !PassFirmwareGate(row.firmware)) return false;
    if ((row.checks & kPortCheck) && !OpenPortOrReport()) return false;
    if ((row.checks & kProtocolRead) && !ReadPortProtocols(context)) return false;
    ShowWarnings(row.checks);
    if ((row.checks & kProgrammerLevel) && !HasProgrammerLevel()) return false;
    return true;
}

bool ReadPortProtocols(FeatureContext& context) {
    std::string reply;
    // A short reply is a failed read: its protocol bytes would be guesses.
    if (SendAndWait(EepromReadFrame(0), reply) != 0 || !ReplyHasBytes(reply, kProtocolBytes)) {
        AfxMessageBox(Tr6(kEepromReadErrorText));
        OpenCommPort(g_portName, 0);
        return false;
    }
    OpenCommPort(g_portName, 0);
    context.com1Protocol = HexToByte(ReplyByteOffset(kCom1ProtocolByte), reply);
    context.com2Protocol = HexToByte(ReplyByteOffset(kCom2ProtocolByte), reply);
    return true;
}

void OpenFeature(const FeatureRow& row, const FeatureContext& context) {
    std::optional<ScopedValue<int>> keptAddress;
    if (row.checks & kKeepBusAddress) keptAddress.emplace(g_busAddress);
    row.open(context);
}

bool ControllerStillReady() {
    return g_controllerIdentified && !g_reentryLock && g_identifyCount >= 2;
}

void SynchronizeControllerClock(const Texts6& done) {
    std::string reply;
    for (int i = 0; i < 3; ++i)
        SendAndWait(CommandFFrame(), reply);
    if (SendAndWait(ClockSetFrameFor(GetLocalTime()), reply) == 0) AfxMessageBox(Tr6(done), MB_ICONINFORMATION);
    OpenCommPort(g_portName, 0);
}

RemotePointsDialog RemotePointsFor(const FeatureContext& context) {
    return context.com1Protocol == kProtocolModbus ? RemotePointsDialog::Modbus : RemotePointsDialog::Optomux;
}

ExpandedPointsDialog ExpandedPointsFor(const FeatureContext& context) {
    return context.com1Protocol == kProtocolModbus && context.com2Protocol != kProtocolExcludingModbusExpanded
               ? ExpandedPointsDialog::ModbusExpanded
               : ExpandedPointsDialog::Expanded;
}
