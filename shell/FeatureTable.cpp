// Which dialog each feature button opens, and the rules around it.
//
// One row per button and panel, fields in this order (FeatureTable.h says what
// each value means); leave out what a row does not use:
//     {.panels, .control, .dialog, .open, .family, .notices, .checks, .firmware, .firmwareRule, .menu}
//
// To wire a dialog: find its button's row below (every feature button of the main
// window and of the navigation panels has one) and put its opener into `.open`,
// with the header of its class among the includes:
//     .open = RunModal<CReset>,                           // a dialog with nothing to set
//     .open = [](const FeatureContext&) { CTQ8 d; d.m_unitOffset = 8; d.DoModal(); },
// A row without an opener does not build.
// A new button gets a new row here; its handler comes with the row (the main
// window and the navigation panels map every row of their panel). The handler
// families read the rules and never need to change for a new dialog.

#include "shell/FeatureTable.h"

#include <algorithm>
#include <array>

#include "config/Com1Com2.h"
#include "config/Dst.h"
#include "config/EtiquetaLCDremotePt.h"
#include "config/IPajustes.h"
#include "config/RamClear.h"
#include "config/Sms.h"
#include "config/USBtrendsGTW7.h"
#include "config/WebSever.h"
#include "config/Wireless.h"
#include "config/XeepromClear.h"
#include "device/Passwords.h"
#include "plc/Logic.h"
#include "plc/PLCselect.h"
#include "remote/BACnetPriority.h"
#include "remote/BACnetUnits.h"
#include "remote/DiagnosticsTunnelBridgeIP.h"
#include "remote/IPclientRemotePoints.h"
#include "remote/Remote.h"
#include "remote/RemotosDobleNucleo.h"
#include "remote/RemoteModbusExpandedPoints.h"
#include "remote/RemotesGTW7.h"
#include "remote/RemotosExpandidos.h"
#include "remote/RemotoModbus.h"
#include "schedules/Festivos.h"
#include "schedules/Graficas.h"
#include "schedules/Horarios.h"
#include "schedules/HorariosGenerales.h"
#include "schedules/LCDpersonalizado.h"
#include "schedules/Label.h"
#include "shell/FeatureGates.h"
#include "shell/FeatureTexts.h"
#include "shell/Navigation.h"
#include "shell/PCsave.h"
#include "state/Settings.h"
#include "views/AjustarResBit.h"
#include "views/AjustarResFlt.h"
#include "views/Alarmas.h"
#include "views/Brenzia.h"
#include "views/CalibAI.h"
#include "views/CommSatusExpanded.h"
#include "views/DatoByte.h"
#include "views/DatoFloat.h"
#include "views/DatoWord.h"
#include "views/Eeprom.h"
#include "views/EntradasAnalogicasAUXD.h"
#include "views/HumedadTempSHX.h"
#include "views/InfoTQ8expanded.h"
#include "views/Limites.h"
#include "views/Log.h"
#include "views/Operar.h"
#include "views/Priority.h"
#include "views/RemoteExpConfig.h"
#include "views/ResFlt.h"
#include "views/Reset.h"
#include "views/RzHardwareViewer.h"
#include "views/TQ8.h"
#include "views/TQdbAPI.h"
#include "views/TQddx.h"
#include "views/TestAuxF.h"
#include "views/Timer.h"
#include "views/analogicos.h"
#include "views/auxC.h"
#include "views/binarios.h"
#include "wizards/ScriptCompiler.h"
#include "wizards/WizardHVACappGenerator.h"
#include "wizards/qJsetup.h"

namespace {

// These aliases are single bits, so a row can name several panels at once: kConfiguration | kView
// is 8 | 16 = 24. They must stay one bit each, because FindFeature tests a row with a bitwise and;
// an alias with two bits set would make rows of one panel answer for another.
constexpr unsigned kMain = kMainWindowPanel;
constexpr unsigned kSchedules = kSchedulesPanel;
constexpr unsigned kSetup = kSetupPanel;
constexpr unsigned kConfiguration = kConfigurationPanel;
constexpr unsigned kView = kViewPanel;
// Combines two independent notices, 1 | 16 = 17. Either one is enough to stop the feature, so a
// row with this mask opens its dialog only when neither notice applies to the link in use.
constexpr unsigned kGatewayAndEmulator = kGatewayNotice | kEmulatorNotice;
// The mask is 1 | 2 | 4 = 7, against 15 for kFourTests. A menu row that uses it can open while a
// field of the main window does not validate. The row of button 1834 pairs it with Identify::None,
// so there the tests judge the identification state left by earlier activity and not one made for
// this click.
constexpr unsigned kOneDeviceCheck = kIdentified | kNotBusy | kCounted; // no field validation
// The mask is 1 | 2 | 8 = 11: the controller must be identified, but not twice in a row. Both rows
// that use it identify before the dialog with Identify::Always, so one good identification is
// enough to open them.
constexpr unsigned kSkipCount = kIdentified | kNotBusy | kFields;       // Info and Stats

// The unit panel on one of its units: 0 the master, 8..32 the slave units 100..103.
template <int UnitOffset> void RunUnitPanel(const FeatureContext&) {
    // A FeatureOpener is a plain function pointer that receives nothing but the context, so the
    // offset cannot be passed at run time. As a template argument it gives each unit its own
    // function with the right signature: RunUnitPanel<8> serves unit 100, <16> unit 101, <24> unit
    // 102 and <32> unit 103.
    CTQ8 panel;
    // The offset has to be set before DoModal, which does not return until the dialog has closed;
    // a value set afterwards would never reach the running panel.
    panel.m_unitOffset = UnitOffset;
    panel.DoModal();
}

// The clock button of the configuration panel, once its port is open.
void SetClockFromPanel(const FeatureContext&) {
    // The call expects an open port and closes it itself. That is why the row of button 1008
    // carries kPortCheck but not kProtocolRead: a protocol read closes the port when it ends, and
    // the clock frame would then have no open port to go out on.
    SynchronizeControllerClock(kClockSetText);
}

// The PLC program button: the hub, then the tool it asked for while the
// controller is still ready for it.
void RunPlcSelection(const FeatureContext&) {
    // The hub lives on the stack for the whole function, so its m_nextTool can still be read after
    // its window has closed. The tool therefore opens after the hub has gone, not nested inside
    // it.
    CPLCselect hub;
    hub.DoModal();
    // The row's own gates ran before the hub opened, and the state of the controller may have
    // changed while the hub was on screen. The test is repeated here, before the choice is looked
    // at, so a controller that is no longer identified or has a transaction running opens no tool,
    // whatever was chosen.
    if (!ControllerStillReady()) return;
    // The numbers 1 to 3 are an agreement with CPLCselect: the hub writes m_nextTool and this
    // switch is where it takes effect. A new tool needs a new number on both sides, otherwise it
    // falls to the default case and nothing opens.
    switch (hub.m_nextTool) {
    // The braces give each dialog object a scope of its own. Without them the jump to case 2 or 3
    // would cross the construction of the editor, which C++ does not allow; with them only the
    // chosen tool is constructed, and it is destroyed before the function returns.
    case 1: {
        CLogic editor;
        editor.DoModal();
        break;
    }
    case 2: {
        CScriptCompiler compiler;
        compiler.DoModal();
        break;
    }
    case 3: {
        CWizardHVACappGenerator wizard;
        wizard.DoModal();
        break;
    }
    // Values other than 1 to 3 open nothing, and the feature ends as though the hub had been the
    // whole of it.
    default:
        break;
    }
}

// The trends button: the gateway's USB trends over IP to its own database, else
// the controller's trend dialog.
void RunTrends(const FeatureContext& context) {
    // Both flags must be set. An IP link without the gateway database mode, or the mode on a
    // serial link, still gets CGraficas. The flags are read at the moment of opening, after the
    // gates. The row's rule GatewayDatabaseOverIp asks for firmware 3.07 on the same kind of link,
    // so a controller reached in another way opens CGraficas without that minimum.
    if (g_useIp && g_gtw7DatabaseMode)
        RunModal<CUSBtrendsGTW7>(context);
    else
        RunModal<CGraficas>(context);
}

// The remote-point buttons: the dialog of the protocol COM1 polls its remote points with.
void RunRemotePoints(const FeatureContext& context) {
    // The answer rests on the protocols in the context, so a row with this opener must carry
    // kPortCheck | kProtocolRead, as both rows of button 1350 do. Without the read, com1Protocol
    // would still hold its default of -1 and the choice would not reflect the controller. The port
    // check comes first because the read needs an open port; the read closes it again before the
    // dialog starts.
    if (RemotePointsFor(context) == RemotePointsDialog::Modbus)
        RunModal<CRemotoModbus>(context);
    else
        RunModal<CRemote>(context);
}

// The expanded-points button: the NVRAM's Optomux points, or its Modbus points
// when COM1 polls over Modbus.
void RunExpandedPoints(const FeatureContext& context) {
    // Like the remote-point opener, this one depends on a context filled by the protocol read,
    // which is why the row of button 1352 asks for the port check and the read. The test names the
    // Expanded case, so whatever else ExpandedPointsFor returns goes to the Modbus dialog below; a
    // third enum value would need a branch of its own here.
    if (ExpandedPointsFor(context) == ExpandedPointsDialog::Expanded) {
        RunModal<CRemotosExpandidos>(context);
        return;
    }
    // RunModal cannot be used here because it default-constructs its dialog, while this class
    // takes its storage selector in the constructor. Selector 1 stands for the points kept in
    // NVRAM; the same class serves the dual-core button with selector 2.
    CRemoteModbusExpandedPoints dialog(1);
    dialog.DoModal();
}

void RunDualCoreModbusPoints(const FeatureContext&) {
    // The selector is fixed by the button and not by the port protocols, so the context is ignored
    // and the row of button 2254 needs only kPortCheck, without a protocol read. Passing 1 here
    // would show the storage that belongs to the expanded-points button.
    CRemoteModbusExpandedPoints dialog(2);
    dialog.DoModal();
}

// A button is identified by panel and control together, since the same number can mean different
// things: 1386 opens CXeepromClear on the main window and in CyConfiguracion but CBACnetPriority
// in CyVerEstadoIO. Keep each pair unique, because FindFeature stops at the first match and a
// second row would never be reached. Omitted fields take the defaults of FeatureRow, also inside a
// partly filled .menu: 1725 sets only .before and keeps the four tests, the label load and the
// rest. Designated initialisers must follow the declaration order. The order of flags within a
// mask has no meaning.
constexpr FeatureRow kRows[] = {
    // --- main window: the menu buttons ---
    {.panels = kMain, .control = 1718, .dialog = "CTQ8 (unit offset 0)", .open = RunUnitPanel<0>,
     .family = Family::Menu, .notices = kGatewayNotice},
    {.panels = kMain, .control = 1719, .dialog = "CyAjustes", .open = RunModal<CyAjustes>, .family = Family::Menu},
    {.panels = kMain, .control = 1720, .dialog = "CyHorarios", .open = RunModal<CyHorarios>,
     .family = Family::Menu},
    {.panels = kMain, .control = 1721, .dialog = "CUSBtrendsGTW7 over IP to the gateway database, else CGraficas",
     .open = RunTrends, .family = Family::Menu, .notices = kGatewayNoticeWithPort | kEmulatorNotice, .firmware = 3.07f,
     .firmwareRule = FirmwareRule::GatewayDatabaseOverIp},
    {.panels = kMain, .control = 1722, .dialog = "CWebSever", .open = RunModal<CWebSever>, .family = Family::Menu,
     .notices = kGatewayAndEmulator, .menu = {.after = After::None}},
    {.panels = kMain, .control = 1723, .dialog = "CyConfiguracion", .open = RunModal<CyConfiguracion>,
     .family = Family::Menu, .menu = {.after = After::TwiceUnlessNoAutoUpdate, .takeGatewayMode = false}},
    {.panels = kMain, .control = 1724, .dialog = "CyVerEstadoIO", .open = RunModal<CyVerEstadoIO>,
     .family = Family::Menu},
    {.panels = kMain, .control = 1725, .dialog = "CPLCselect, then CLogic, CScriptCompiler or CWizardHVACappGenerator",
     .open = RunPlcSelection, .family = Family::Menu, .menu = {.before = Identify::WhenNoController}},
    {.panels = kMain, .control = 1726, .dialog = "CLabel", .open = RunModal<CLabel>, .family = Family::Menu},
    {.panels = kMain, .control = 1727, .dialog = "CpassrordTQ8open", .open = RunModal<CpassrordTQ8open>,
     .family = Family::Menu, .notices = kGatewayAndEmulator,
     .menu = {.before = Identify::Always, .tests = kOneDeviceCheck, .labelLoad = false, .after = After::Always}},
    {.panels = kMain, .control = 1834, .dialog = "CAlarmas", .open = RunModal<CAlarmas>, .family = Family::Menu,
     .notices = kGatewayNotice,
     .menu = {.before = Identify::None, .tests = kOneDeviceCheck, .labelLoad = false,
              .after = After::AlwaysTwice, .takeGatewayMode = false}},
    {.panels = kMain, .control = 1800, .dialog = "CInfoTQ8expanded", .open = RunModal<CInfoTQ8expanded>,
     .family = Family::Menu, .firmware = 2.26f,
     .firmwareRule = FirmwareRule::KnownVersionElseGate,
     .menu = {.before = Identify::Always, .tests = kSkipCount, .labelLoad = false, .after = After::AlwaysTwice}},
    {.panels = kMain, .control = 1801, .dialog = "CCommSatusExpanded", .open = RunModal<CCommSatusExpanded>,
     .family = Family::Menu, .notices = kGatewayAndEmulator, .firmware = 2.55f,
     .firmwareRule = FirmwareRule::KnownVersionElseGate,
     .menu = {.before = Identify::Always, .tests = kSkipCount, .labelLoad = false, .after = After::AlwaysTwice,
              .takeGatewayMode = false}},
    {.panels = kMain, .control = 1802, .dialog = "CDiagnosticsTunnelBridgeIP",
     .open = RunModal<CDiagnosticsTunnelBridgeIP>, .family = Family::Menu,
     .firmware = 3.17f, .firmwareRule = FirmwareRule::GateBeforeStop,
     .menu = {.before = Identify::None, .tests = kFields, .labelLoad = false, .after = After::None}},
    {.panels = kMain, .control = 2868, .dialog = "CRzHardwareViewer", .open = RunModal<CRzHardwareViewer>,
     .family = Family::Menu,
     .menu = {.before = Identify::None, .tests = kFields, .labelLoad = false, .after = After::None}},
    {.panels = kMain, .control = 1789, .dialog = "CyConfiguracion", .open = RunModal<CyConfiguracion>,
     .family = Family::Menu,
     .menu = {.before = Identify::None, .tests = kFields, .after = After::AlwaysTwice, .takeGatewayMode = false}},
    {.panels = kMain, .control = 1790, .dialog = "CyConfiguracion", .open = RunModal<CyConfiguracion>,
     .family = Family::Menu,
     .menu = {.before = Identify::None, .tests = kFields, .after = After::AlwaysTwice, .takeGatewayMode = false}},
    {.panels = kMain, .control = 3, .dialog = "CqJsetup", .open = RunModal<CqJsetup>, .family = Family::Minimised},

    // --- main window: the direct buttons ---
    {.panels = kMain, .control = 1000, .dialog = "Canalogicos", .open = RunModal<Canalogicos>,
     .family = Family::Direct},
    {.panels = kMain, .control = 1007, .dialog = "Cbinarios", .open = RunModal<Cbinarios>, .family = Family::Direct},
    {.panels = kMain, .control = 1289, .dialog = "CResFlt", .open = RunModal<CResFlt>, .family = Family::Direct},
    {.panels = kMain, .control = 1290, .dialog = "CEntradasAnalogicasAUXD", .open = RunModal<CEntradasAnalogicasAUXD>,
     .family = Family::Direct},
    {.panels = kMain, .control = 1027, .dialog = "CTimer", .open = RunModal<CTimer>, .family = Family::Direct},
    {.panels = kMain, .control = 1022, .dialog = "CDatoByte", .open = RunModal<CDatoByte>, .family = Family::Direct},
    {.panels = kMain, .control = 1023, .dialog = "CDatoWord", .open = RunModal<CDatoWord>, .family = Family::Direct},
    {.panels = kMain, .control = 1024, .dialog = "CDatoFloat", .open = RunModal<CDatoFloat>, .family = Family::Direct},
    {.panels = kMain, .control = 1324, .dialog = "CAjustarResBit", .open = RunModal<CAjustarResBit>,
     .family = Family::Direct},
    {.panels = kMain, .control = 1325, .dialog = "CAjustarResFlt", .open = RunModal<CAjustarResFlt>,
     .family = Family::Direct},
    {.panels = kMain, .control = 1434, .dialog = "CCalibAI", .open = RunModal<CCalibAI>, .family = Family::Direct},
    {.panels = kMain, .control = 1568, .dialog = "CTQ8 (unit offset 0)", .open = RunUnitPanel<0>,
     .family = Family::Direct},
    {.panels = kMain, .control = 1569, .dialog = "CTQ8 (unit offset 8)", .open = RunUnitPanel<8>,
     .family = Family::Direct},
    {.panels = kMain, .control = 1570, .dialog = "CTQ8 (unit offset 16)", .open = RunUnitPanel<16>,
     .family = Family::Direct},
    {.panels = kMain, .control = 1572, .dialog = "CTQ8 (unit offset 24)", .open = RunUnitPanel<24>,
     .family = Family::Direct},
    {.panels = kMain, .control = 1573, .dialog = "CTQ8 (unit offset 32)", .open = RunUnitPanel<32>,
     .family = Family::Direct},
    {.panels = kMain, .control = 1279, .dialog = "COperar", .open = RunModal<COperar>, .family = Family::Direct},
    {.panels = kMain, .control = 1385, .dialog = "CPriority", .open = RunModal<CPriority>, .family = Family::Direct},
    {.panels = kMain, .control = 1415, .dialog = "CLog", .open = RunModal<CLog>, .family = Family::Direct},
    {.panels = kMain, .control = 1156, .dialog = "CReset", .open = RunModal<CReset>, .family = Family::Direct},
    {.panels = kMain, .control = 1577, .dialog = "CAlarmas", .open = RunModal<CAlarmas>, .family = Family::Direct},
    {.panels = kMain, .control = 1698, .dialog = "CBrenzia", .open = RunModal<CBrenzia>, .family = Family::Direct},
    {.panels = kMain, .control = 1183, .dialog = "CLogic", .open = RunModal<CLogic>, .family = Family::Direct},
    {.panels = kMain, .control = 1354, .dialog = "CGraficas", .open = RunModal<CGraficas>, .family = Family::Direct},
    {.panels = kMain, .control = 1400, .dialog = "CLabel", .open = RunModal<CLabel>, .family = Family::Direct},
    {.panels = kMain, .control = 1381, .dialog = "CFestivos", .open = RunModal<CFestivos>, .family = Family::Direct},
    {.panels = kMain, .control = 1243, .dialog = "CHorarios", .open = RunModal<CHorarios>, .family = Family::Direct},
    {.panels = kMain, .control = 1244, .dialog = "CHorariosGenerales", .open = RunModal<CHorariosGenerales>,
     .family = Family::Direct},
    {.panels = kMain, .control = 1275, .dialog = "CWebSever", .open = RunModal<CWebSever>, .family = Family::Direct},
    {.panels = kMain, .control = 1326, .dialog = "CWireless", .open = RunModal<CWireless>,
     .family = Family::Direct},
    {.panels = kMain, .control = 1403, .dialog = "CDst", .open = RunModal<CDst>, .family = Family::Direct},
    {.panels = kMain, .control = 1388, .dialog = "CEtiquetaLCDremotePt", .open = RunModal<CEtiquetaLCDremotePt>, .family = Family::Direct},
    {.panels = kMain, .control = 1387, .dialog = "CRamClear", .open = RunModal<CRamClear>, .family = Family::Direct,
     .checks = kSpanishWarning},
    {.panels = kMain, .control = 1386, .dialog = "CXeepromClear", .open = RunModal<CXeepromClear>,
     .family = Family::Direct, .checks = kSpanishWarning},
    {.panels = kMain, .control = 1425, .dialog = "CCom1Com2", .open = RunModal<CCom1Com2>, .family = Family::Direct, .checks = kSpanishWarning},
    {.panels = kMain, .control = 1155, .dialog = "CPCsave", .open = RunModal<CPCsave>, .family = Family::Direct,
     .checks = kIdentifyAfter},
    // The opener switches on RemotePointsFor(context).
    {.panels = kMain, .control = 1350, .dialog = "CRemotoModbus or CRemote", .open = RunRemotePoints,
     .family = Family::Direct, .checks = kPortCheck | kProtocolRead},
    {.panels = kMain, .control = 1140, .dialog = "CHumedadTempSHX", .open = RunModal<CHumedadTempSHX>,
     .family = Family::Direct},
    {.panels = kMain, .control = 1141, .dialog = "CRemoteExpConfig", .open = RunModal<CRemoteExpConfig>,
     .family = Family::Direct},
    {.panels = kMain, .control = 1142, .dialog = "CauxC", .open = RunModal<CauxC>, .family = Family::Direct},
    {.panels = kMain, .control = 1143, .dialog = "CTestAuxF", .open = RunModal<CTestAuxF>, .family = Family::Direct},
    {.panels = kMain, .control = 1144, .dialog = "CEeprom", .open = RunModal<CEeprom>, .family = Family::Direct},

    // --- CyHorarios ---
    {.panels = kSchedules, .control = 1243, .dialog = "CHorarios", .open = RunModal<CHorarios>,
     .notices = kGatewayNoticeAny},
    {.panels = kSchedules, .control = 1244, .dialog = "CHorariosGenerales", .open = RunModal<CHorariosGenerales>},

    // --- CyAjustes ---
    {.panels = kSetup, .control = 1022, .dialog = "CDatoByte", .open = RunModal<CDatoByte>},
    {.panels = kSetup, .control = 1023, .dialog = "CDatoWord", .open = RunModal<CDatoWord>},
    {.panels = kSetup, .control = 1024, .dialog = "CDatoFloat", .open = RunModal<CDatoFloat>},
    {.panels = kSetup, .control = 1324, .dialog = "CAjustarResBit", .open = RunModal<CAjustarResBit>},
    {.panels = kSetup, .control = 1325, .dialog = "CAjustarResFlt", .open = RunModal<CAjustarResFlt>},
    {.panels = kSetup, .control = 1289, .dialog = "CResFlt", .open = RunModal<CResFlt>},
    {.panels = kSetup, .control = 1290, .dialog = "CEntradasAnalogicasAUXD", .open = RunModal<CEntradasAnalogicasAUXD>},
    {.panels = kSetup | kView, .control = 1027, .dialog = "CTimer", .open = RunModal<CTimer>},
    {.panels = kSetup, .control = 1025, .dialog = "CLimites", .open = RunModal<CLimites>,
     .notices = kGatewayAndEmulator, .firmware = 2.53f},

    // --- CyConfiguracion, and the buttons it shares with CyVerEstadoIO ---
    {.panels = kConfiguration | kView, .control = 1425, .dialog = "CCom1Com2", .open = RunModal<CCom1Com2>, .notices = kGatewayNotice},
    // The opener switches on RemotePointsFor(context).
    {.panels = kConfiguration | kView, .control = 1350, .dialog = "CRemotoModbus or CRemote",
     .open = RunRemotePoints, .notices = kGatewayNotice, .checks = kPortCheck | kProtocolRead},
    // The opener switches on ExpandedPointsFor(context).
    {.panels = kConfiguration | kView, .control = 1352,
     .dialog = "CRemoteModbusExpandedPoints (selector 1) or CRemotosExpandidos", .open = RunExpandedPoints,
     .notices = kGatewayNotice,
     .checks = kPortCheck | kProtocolRead},
    {.panels = kConfiguration | kView, .control = 1351, .dialog = "CRemotosDobleNucleo",
     .open = RunModal<CRemotosDobleNucleo>,
     .notices = kGatewayAndEmulator, .checks = kPortCheck},
    {.panels = kConfiguration | kView, .control = 2254, .dialog = "CRemoteModbusExpandedPoints (selector 2)",
     .open = RunDualCoreModbusPoints, .notices = kGatewayAndEmulator, .checks = kPortCheck},
    {.panels = kConfiguration | kView, .control = 1353, .dialog = "CRemotesGTW7", .open = RunModal<CRemotesGTW7>,
     .notices = kEmulatorNotice, .checks = kIpRule | kIpRuleGoesOn},
    {.panels = kConfiguration, .control = 2255, .dialog = "IPclientRemotePoints",
     .open = RunModal<IPclientRemotePoints>, .checks = kIpRule | kIpRuleNoPort, .firmware = 3.153f},
    {.panels = kConfiguration | kView, .control = 1326, .dialog = "CWireless", .open = RunModal<CWireless>,
     .notices = kGatewayAndEmulator},
    {.panels = kConfiguration, .control = 1025, .dialog = "CEeprom", .open = RunModal<CEeprom>,
     .checks = kMemoryWarning},
    {.panels = kConfiguration, .control = 1386, .dialog = "CXeepromClear", .open = RunModal<CXeepromClear>,
     .checks = kMemoryWarningPlain},
    {.panels = kConfiguration, .control = 1387, .dialog = "CRamClear", .open = RunModal<CRamClear>,
     .notices = kGatewayAndEmulator, .checks = kMemoryWarning},
    {.panels = kConfiguration, .control = 1008, .dialog = "the clock setting", .open = SetClockFromPanel,
     .notices = kEmulatorNotice, .checks = kPortCheck},
    {.panels = kConfiguration, .control = 1403, .dialog = "CDst", .open = RunModal<CDst>,
     .notices = kEmulatorNotice},
    {.panels = kConfiguration, .control = 1381, .dialog = "CFestivos", .open = RunModal<CFestivos>,
     .notices = kEmulatorNotice},
    {.panels = kConfiguration, .control = 1400, .dialog = "CLabel", .open = RunModal<CLabel>},
    {.panels = kConfiguration, .control = 1388, .dialog = "CEtiquetaLCDremotePt", .open = RunModal<CEtiquetaLCDremotePt>, .notices = kGatewayAndEmulator},
    {.panels = kConfiguration, .control = 1577, .dialog = "CAlarmas", .open = RunModal<CAlarmas>,
     .notices = kGatewayAndEmulator},
    {.panels = kConfiguration, .control = 1579, .dialog = "CLCDpersonalizado", .open = RunModal<CLCDpersonalizado>,
     .notices = kGatewayAndEmulator},
    {.panels = kConfiguration, .control = 1578, .dialog = "CSms", .open = RunModal<CSms>,
     .notices = kGatewayAndEmulator},
    {.panels = kConfiguration, .control = 1158, .dialog = "CIPajustes", .open = RunModal<CIPajustes>,
     .notices = kGatewayAndEmulator,
     .firmware = 2.74f},
    {.panels = kConfiguration, .control = 1157, .dialog = "CPasswordTQ8write", .open = RunModal<CPasswordTQ8write>,
     .notices = kGatewayAndEmulator, .checks = kProgrammerLevel},
    {.panels = kConfiguration, .control = 1155, .dialog = "CPCsave", .open = RunModal<CPCsave>,
     .checks = kKeepBusAddress},
    {.panels = kConfiguration, .control = 1415, .dialog = "CLog", .open = RunModal<CLog>,
     .notices = kGatewayAndEmulator},
    {.panels = kConfiguration, .control = 1156, .dialog = "CReset", .open = RunModal<CReset>,
     .notices = kEmulatorNotice},
    {.panels = kConfiguration, .control = 1159, .dialog = "CBACnetUnits", .open = RunModal<CBACnetUnits>,
     .notices = kGatewayAndEmulator, .firmware = 2.74f},

    // --- CyVerEstadoIO ---
    {.panels = kView, .control = 1000, .dialog = "Canalogicos", .open = RunModal<Canalogicos>,
     .notices = kGatewayNotice},
    {.panels = kView, .control = 1434, .dialog = "CCalibAI", .open = RunModal<CCalibAI>,
     .notices = kGatewayAndEmulator},
    {.panels = kView, .control = 1007, .dialog = "Cbinarios", .open = RunModal<Cbinarios>, .notices = kGatewayNotice},
    {.panels = kView, .control = 1279, .dialog = "COperar", .open = RunModal<COperar>, .notices = kGatewayNotice},
    {.panels = kView, .control = 1385, .dialog = "CPriority", .open = RunModal<CPriority>,
     .notices = kGatewayAndEmulator},
    {.panels = kView, .control = 1386, .dialog = "CBACnetPriority", .open = RunModal<CBACnetPriority>,
     .notices = kGatewayNotice, .firmware = 2.78f},
    {.panels = kView, .control = 1327, .dialog = "CTQdbAPI", .open = RunModal<CTQdbAPI>, .firmware = 2.77f},
    {.panels = kView, .control = 1028, .dialog = "CTQddx", .open = RunModal<CTQddx>,
     .notices = kGatewayNoticeOldFirmware},
    {.panels = kView, .control = 2255, .dialog = "IPclientRemotePoints", .open = RunModal<IPclientRemotePoints>,
     .checks = kIpRule | kIpRuleGoesOn | kIpRuleNoPort, .firmware = 3.153f},
};

// Every button opens its dialog: a row without an opener does not build.
static_assert(std::ranges::all_of(kRows, [](const FeatureRow& row) { return row.open != nullptr; }));

} // namespace

// The span points straight at the constant table, which lives as long as the program, so callers
// may keep it and copy nothing. It holds the rows of all panels in the order written above; a
// caller that serves one panel has to filter on the panels bits, and one that maps main-window
// handlers has to look at the family as well.
std::span<const FeatureRow> FeatureRows() {
    return kRows;
}

// Searches the table from the top for the row that belongs to this button on this panel. Pass a
// single panel bit: with a combined mask the first row of either panel would win, and a number
// such as 1386 would become ambiguous.
const FeatureRow* FindFeature(FeaturePanel panel, int control) {
    const auto* row = std::find_if(std::begin(kRows), std::end(kRows), [&](const FeatureRow& r) {
        // The panel is tested as a bit and the control for equality, so a shared row is found from
        // each of its panels. For kViewPanel (16) and control 1425, the main-window row gives 1 &
        // 16 = 0 and is passed over, then the shared row gives 24 & 16 = 16 and matches. Comparing
        // the panels with == would lose every shared row, since 24 equals neither 8 nor 16.
        return (r.panels & panel) != 0 && r.control == control;
    });
    // The end iterator must not reach a caller that would read through it, so a button without a
    // row gives nullptr, which the caller has to test. A found pointer leads into the constant
    // table and stays valid for the whole run.
    return row == std::end(kRows) ? nullptr : row;
}
