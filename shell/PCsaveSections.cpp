/*
 * Supplies the fixed data that drives a project save or restore: one row per section with its
 * control number, its box in CPCsave, its file, its dialog factory and its codec, plus the
 * sequences in which sections are visited. The step lists hold section values rather than rows, so
 * a step is resolved by looking up its section with SectionRow. Factories receive the CPCsave that
 * runs the transfer, which lets a dialog be built from that owner's settings. The tables are
 * constant and hold no progress; the ticked boxes live in the CPCsave object, reached through the
 * member pointers in the rows.
 */
#include "shell/PCsaveSections.h"

#include <array>

#include "config/Com1Com2.h"
#include "config/EtiquetaLCDremotePt.h"
#include "config/WirelessSetup.h"
#include "plc/Logic.h"
#include "plc/LogicFile.h"
#include "remote/BacnetDiscoverySize.h"
#include "remote/IPclientFiles.h"
#include "remote/IPclientRemotePoints.h"
#include "remote/Remote.h"
#include "remote/RemotoModbus.h"
#include "remote/RemotosDobleNucleo.h"
#include "remote/RemoteModbusExpandedPoints.h"
#include "remote/RemotesGTW7.h"
#include "remote/RemotosExpandidos.h"
#include "schedules/Festivos.h"
#include "schedules/Graficas.h"
#include "schedules/Horarios.h"
#include "schedules/HorariosGenerales.h"
#include "schedules/LCDpersonalizado.h"
#include "schedules/Label.h"
#include "shell/PCsave.h"
#include "state/Settings.h"
#include "views/Alarmas.h"
#include "views/CalibAI.h"
#include "views/DatoByte.h"
#include "views/DatoFloat.h"
#include "views/DatoWord.h"
#include "views/Limites.h"

namespace {

// Gives the default-constructed dialogs the one signature that the table's factory column needs,
// so the owner goes unnamed and unused. Any dialog put here must have a default constructor and
// derive from CDialog.
template <class Dialog> std::unique_ptr<CDialog> Make(const CPCsave&) {
    // Each call makes a new dialog that the caller owns, so the three PLC rows can share
    // Make<CLogic> without sharing an editor. It is destroyed through a CDialog pointer, which
    // requires a virtual destructor there.
    return std::make_unique<Dialog>();
}

// The Modbus expanded points keep the store the compiled script chose.
std::unique_ptr<CDialog> MakeModbusExpanded(const CPCsave& owner) {
    // The selector is read when the dialog is made, not when the table is built, so the owner's
    // script modes must be set before this step runs.
    return std::make_unique<CRemoteModbusExpandedPoints>(owner.ModbusExpandedStorageSelector());
}

using S = ProjectSection;

// clang-format off
const std::array<ProjectSectionRow, kProjectSectionCount> kSections{{
    {S::Adb, 1445, &CPCsave::m_adb, "m_adb", "ADB.INI", nullptr, "CDatoByte", Make<CDatoByte>, false, &kAdbCodec},
    {S::Adi, 1446, &CPCsave::m_adi, "m_adi", "ADI.INI", nullptr, "CDatoWord", Make<CDatoWord>, false, &kAdiCodec},
    {S::Adf, 1447, &CPCsave::m_adf, "m_adf", "ADF.INI", nullptr, "CDatoFloat", Make<CDatoFloat>, false, &kAdfCodec},
    {S::Labels, 1356, &CPCsave::m_labels, "m_labels", "LABELS.INI", nullptr, "CLabel", Make<CLabel>, false, &kLabelCodec},
    {S::Festivos, 1357, &CPCsave::m_festivos, "m_festivos", "FESTIVOS.INI", nullptr, "CFestivos", Make<CFestivos>, false, &kHolidayCodec},
    {S::Graficas, 1354, &CPCsave::m_graficas, "m_graficas", "GRAFICAS.INI", nullptr, "CGraficas", Make<CGraficas>, false, &kTrendCodec},
    {S::HorGrales, 1185, &CPCsave::m_horGrales, "m_horGrales", "HOR_GRLS.INI", nullptr, "CHorariosGenerales", Make<CHorariosGenerales>, false, &kGeneralCodec},
    {S::HorIlum, 1184, &CPCsave::m_horIlum, "m_horIlum", "HOR_ILUM.INI", nullptr, "CHorarios", Make<CHorarios>, false, &kLightingCodec},
    {S::Plc, 1183, &CPCsave::m_plc, "m_plc", "LOGIC.INI", "LOGIC-GTW7.INI", "CLogic", Make<CLogic>, false, &kLogicCodec},
    {S::Plc2, 1186, &CPCsave::m_plc2, "m_plc2", "LOGIC2.INI", "LOGIC-GTW7-2.INI", "CLogic", Make<CLogic>, false, &kLogicCodec},
    {S::Plc3, 1187, &CPCsave::m_plc3, "m_plc3", "LOGIC3.INI", "", "CLogic", Make<CLogic>, false, &kLogicCodec},
    {S::Sistema, 1358, &CPCsave::m_sistema, "m_sistema", "TQ8_SYS.INI", nullptr, "CCom1Com2", Make<CCom1Com2>, false, &kSystemIniCodec},
    {S::Calib, 1359, &CPCsave::m_calib, "m_calib", "CALIB_AI.INI", nullptr, "CCalibAI", Make<CCalibAI>, false, &kCalibCodec},
    {S::Wireless, 1326, &CPCsave::m_wireless, "m_wireless", "WIRELESS.INI", nullptr, "CWirelessSetup", Make<CWirelessSetup>, false, &kWirelessCodec},
    {S::PuntosRemotosLCD, 1327, &CPCsave::m_puntosRemotosLCD, "m_puntosRemotosLCD", "LCD_REMOTO.INI", nullptr, "CEtiquetaLCDremotePt", Make<CEtiquetaLCDremotePt>, false, &kLcdLabelCodec},
    {S::AlarmasTQ8, 1577, &CPCsave::m_alarmasTQ8, "m_alarmasTQ8", "LCD_ALARMAS.INI", nullptr, "CAlarmas", Make<CAlarmas>, false, &kAlarmCodec},
    {S::LimitesMinMax, 1025, &CPCsave::m_limitesMinMax, "m_limitesMinMax", "LIMITES.INI", nullptr, "CLimites", Make<CLimites>, false, &kLimitCodec},
    {S::PantallaPersonalizadaLCD, 1026, &CPCsave::m_pantallaPersonalizadaLCD, "m_pantallaPersonalizadaLCD", "LCD_PERSONALIZADO.INI", nullptr, "CLCDpersonalizado", Make<CLCDpersonalizado>, false, &kLcdScreenCodec},
    {S::Remotos, 1355, &CPCsave::m_remotos, "m_remotos", "REMOTE.INI", nullptr, "CRemote", Make<CRemote>, false, &kRemoteCodec},
    {S::RemotosModbus, 1578, &CPCsave::m_remotosModbus, "m_remotosModbus", "REMOTE_MODBUS.INI", nullptr, "CRemotoModbus", Make<CRemotoModbus>, false, &kModbusCodec},
    {S::RemotesDualCore, 2954, &CPCsave::m_remotesDualCore, "m_remotesDualCore", "REMOTE_DUAL_CORE.INI", nullptr, "CRemotosDobleNucleo", Make<CRemotosDobleNucleo>, false, &kDualCoreCodec},
    {S::RemotesNvram, 2955, &CPCsave::m_remotesNvram, "m_remotesNvram", "REMOTE_EXPANDIDOS.INI", nullptr, "CRemotosExpandidos", Make<CRemotosExpandidos>, false, &kNvramCodec},
    // Its storage selector comes from the CPCsave: 2 when m_scriptDualCoreMode is 4,
    // else 1 when m_scriptNvramMode is not 0, else 0 (see StorageSelector).
    {S::RemotesModbusDcNv, 2956, &CPCsave::m_remotesModbusDcNv, "m_remotesModbusDcNv", "REMOTE_MB_DUAL_CORE.INI", nullptr, "CRemoteModbusExpandedPoints", MakeModbusExpanded, false, &kModbusExpandedCodec},
    {S::RemotesGTW7com1, 2957, &CPCsave::m_remotesGTW7com1, "m_remotesGTW7com1", "REMOTE_GTW7.INI", nullptr, "CRemotesGTW7", Make<CRemotesGTW7>, false, &kGatewayIniCodec},
    {S::RemotesGTW7com2, 2958, &CPCsave::m_remotesGTW7com2, "m_remotesGTW7com2", "REMOTE_GTW7.INI", nullptr, "CRemotesGTW7", Make<CRemotesGTW7>, false, &kGatewayIniCodec},
    {S::RemotesGTW7ipClient, 2959, &CPCsave::m_remotesGTW7ipClient, "m_remotesGTW7ipClient", "REMOTE_IP.INI", nullptr, "IPclientRemotePoints", Make<IPclientRemotePoints>, false, &kIpSectionCodec},
}};

// Nineteen of the 26 sections have a step here. The three PLC sections, the three gateway ones and
// RemotesModbusDcNv have none, so ticking those boxes starts nothing from this list. The order is
// not that of kSections: HorIlum precedes HorGrales, for instance.
const TransferStep kSaveOrder[] = {
    {S::Adb, nullptr, false},
    {S::Adi, nullptr, false},
    {S::Adf, nullptr, false},
    {S::HorIlum, nullptr, false},
    {S::HorGrales, nullptr, false},
    {S::Graficas, nullptr, true},
    {S::Labels, nullptr, false},
    {S::Remotos, nullptr, false},
    {S::Festivos, nullptr, true},
    {S::Calib, nullptr, true},
    {S::Sistema, nullptr, true},
    {S::Wireless, nullptr, true},
    {S::PuntosRemotosLCD, nullptr, true},
    {S::AlarmasTQ8, nullptr, true},
    {S::RemotosModbus, nullptr, true},
    {S::RemotesDualCore, nullptr, true, true}, // a ticked box is saved, as its dialog offers
    {S::RemotesNvram, nullptr, true, false, true},
    {S::LimitesMinMax, nullptr, true},
    {S::PantallaPersonalizadaLCD, nullptr, true},
};

// The names are spelled out per step because they cannot be derived from the rows: they match the
// row's box name here, but later lists use others, such as "CRemotesNVRAM" for the box
// m_remotesNvram.
const TransferStep kRestoreFirst[] = {
    {S::Adb, "m_adb", false},
    {S::Adi, "m_adi", false},
    {S::Adf, "m_adf", false},
    {S::HorIlum, "m_horIlum", false},
    {S::HorGrales, "m_horGrales", false},
    {S::Graficas, "m_graficas", true},
    {S::Labels, "m_labels", false},
};

// The COM1 box decides step 8; its trace shows either gateway COM box.
const TransferStep kRestoreGateway[] = {
    {S::RemotesGTW7com1, "m_remotesGTW7commX", false},
    {S::RemotesGTW7ipClient, "m_remotesGTW7ipClient", false},
};

// Remotos stands ninth here, after the LCD screens, whereas a save takes it straight after Labels;
// a change to one order therefore does not carry over to the other.
const TransferStep kRestoreController[] = {
    {S::Festivos, "m_festivos", true},
    {S::Calib, "m_calib", true},
    {S::Sistema, "m_sistema", true},
    {S::Wireless, "m_wireless", true},
    {S::PuntosRemotosLCD, "m_puntosRemotosLCD", true},
    {S::AlarmasTQ8, "m_alarmasTQ8", true},
    {S::LimitesMinMax, "m_limitesMinMax", true},
    {S::PantallaPersonalizadaLCD, "m_pantallaPersonalizadaLCD", true},
    {S::Remotos, "m_remotos", false},
    {S::RemotosModbus, "m_remotosModbus", true},
    {S::RemotesDualCore, "CRemotesDualCore", true},
    {S::RemotesNvram, "CRemotesNVRAM", true},
    {S::RemotesModbusDcNv, "CRemotesModbusDC_NV", true},
};

// Names each of the 26 sections once, including those without a restore step of their own, such as
// RemotesGTW7com2. Both gateway COM sections share REMOTE_GTW7.INI, so walking this list meets
// that file twice. A new section needs an entry here as well as its row.
const ProjectSection kRestoreExistence[] = {
    S::Adb, S::Adi, S::Adf, S::Labels, S::Festivos, S::Graficas, S::HorGrales, S::HorIlum,
    S::Plc, S::Plc2, S::Plc3, S::Remotos, S::RemotosModbus, S::RemotesDualCore, S::RemotesNvram,
    S::RemotesModbusDcNv, S::RemotesGTW7com1, S::RemotesGTW7com2, S::RemotesGTW7ipClient, S::Sistema,
    S::Calib, S::Wireless, S::PuntosRemotosLCD, S::AlarmasTQ8, S::LimitesMinMax, S::PantallaPersonalizadaLCD,
};
// clang-format on

} // namespace

// Rows come in the numeric order of ProjectSection, which differs from both transfer orders.
std::span<const ProjectSectionRow> ProjectSections() {
    return kSections;
}

const ProjectSectionRow& SectionRow(ProjectSection section) {
    // The enumerator's value is the row index, with no search and no bounds check. Rows must
    // therefore stay in enumerator order: S::Plc has to equal 8 to reach the LOGIC.INI row, the
    // ninth. Inserting a row without its enumerator at the same place would shift the later
    // sections onto the wrong file and dialog.
    return kSections[static_cast<std::size_t>(section)];
}

// The answer depends on the mode at the moment of the call, so ask again rather than keep it
// across a mode change. The text belongs to the table and must not be freed.
const char* SectionFileNow(const ProjectSectionRow& row) {
    // A null gatewayFile means that the name is the same in both modes. With g_gtw7Standalone set,
    // S::Plc gives LOGIC-GTW7.INI and S::Adb still gives ADB.INI; with it clear, S::Plc gives
    // LOGIC.INI.
    return g_gtw7Standalone && row.gatewayFile ? row.gatewayFile : row.file;
}

std::span<const TransferStep> SaveOrder() {
    return kSaveOrder;
}
std::span<const TransferStep> RestoreOrderFirst() {
    return kRestoreFirst;
}
// These follow the seven steps of RestoreOrderFirst, which makes the gateway COM step the eighth.
std::span<const TransferStep> RestoreOrderGateway() {
    return kRestoreGateway;
}
// None of the three restore lists holds a PLC section; the program is restored by a separate step.
std::span<const TransferStep> RestoreOrderController() {
    return kRestoreController;
}
std::span<const ProjectSection> RestoreExistenceOrder() {
    return kRestoreExistence;
}

// The same factory as in the three PLC rows, for opening the editor without choosing one of those
// sections.
const SectionDialogFactory kPlcEditorDialog = Make<CLogic>;
// This dialog has no row in kSections, so it cannot be reached through SectionRow and needs a
// factory of its own.
const SectionDialogFactory kBacnetDiscoveryDialog = Make<CBacnetDiscoverySize>;
