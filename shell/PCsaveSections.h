#pragma once
// The sections of a project: the box of CPCsave that selects each one, its
// section file, the dialog that saves and restores it, and the fixed orders in
// which a project save and a project restore run those dialogs.
//
// Adding a section dialog (each issue that builds one does this, and only this):
//   1. In PCsaveSections.cpp, include the dialog's header and give its row in
//      kSections the factory `Make<CYourDialog>` in place of `nullptr` (or a
//      function of your own when the dialog needs a member set from the CPCsave
//      first, as the Modbus expanded points take their storage selector).
//   2. When the dialog does not act on the transfer flags (it opens for a person,
//      as the gateway's remote points and IP client points do), leave
//      `interactiveOnly` true: a command-line restore then reports the section as
//      refused instead of waiting for someone. Clear it once the dialog has an
//      unattended path.
//   3. Name at the end of the row the codec the dialog is made with (the recipe
//      is in device/SectionCodec.h); a table test checks that every row's codec
//      is the one its dialog runs, and the row's file the codec's.
// The save and restore orders, the emulator skips, the existence checks, the
// trace labels and the "not available in this build" report already name every
// section. The PLC editor (the dialog of the three PLC rows) runs as one step
// after the others, and the BACnet discovery ranges as a step without a box of
// its own: their factories are kPlcEditorDialog and kBacnetDiscoveryDialog at
// the end of PCsaveSections.cpp.

#include <memory>
#include <span>

#include "platform/ui/Framework.h"

class CPCsave;
struct SectionCodec;

enum class ProjectSection : int {
    Adb,
    Adi,
    Adf,
    Labels,
    Festivos,
    Graficas,
    HorGrales,
    HorIlum,
    Plc,
    Plc2,
    Plc3,
    Sistema,
    Calib,
    Wireless,
    PuntosRemotosLCD,
    AlarmasTQ8,
    LimitesMinMax,
    PantallaPersonalizadaLCD,
    Remotos,
    RemotosModbus,
    RemotesDualCore,
    RemotesNvram,
    RemotesModbusDcNv,
    RemotesGTW7com1,
    RemotesGTW7com2,
    RemotesGTW7ipClient,
};
inline constexpr int kProjectSectionCount = 26;

// Builds the dialog of one step, with the members its CPCsave hands it.
using SectionDialogFactory = std::unique_ptr<CDialog> (*)(const CPCsave& owner);

struct ProjectSectionRow {
    ProjectSection section;
    int controlId;       // its check box in CPCsave
    int CPCsave::*box;   // the member bound to that box
    const char* member;  // the member's name ("m_adb"), as the restore's trace writes it
    const char* file;    // the section file in the project folder
    const char* gatewayFile; // in gateway stand-alone mode: nullptr the same file, "" none
    const char* dialogName;  // the dialog that owns the section, for reports
    SectionDialogFactory makeDialog; // nullptr: that dialog is not in this build
    bool interactiveOnly;            // the dialog does not act on the transfer flags
    // The section's record codec (device/SectionCodec.h): the one its dialog is made
    // with and saves and restores through.
    const SectionCodec* codec = nullptr;
};

// Every section, in the order of the enumeration.
std::span<const ProjectSectionRow> ProjectSections();
const ProjectSectionRow& SectionRow(ProjectSection section);
// The section file of a row for the current link (gateway stand-alone mode has
// its own PLC files and no PLC-3 file: then "").
const char* SectionFileNow(const ProjectSectionRow& row);

// One step of a save or restore order.
struct TransferStep {
    ProjectSection section;
    const char* traceLabel; // written by the restore's trace before the step; nullptr none
    bool notEmulator;       // skipped while the emulator is the device
    // Passed over by a save when the controller shows no working second core: the
    // box was ticked for every controller, not for this hardware. A file of the
    // section in the folder stays and is named (a command-line "save", whose boxes
    // are the folder's files, fails the section instead). A check read that was
    // refused or failed shows nothing absent: the section fails.
    bool secondCoreOnly = false;
    // Likewise when the controller has no 32K NVRAM.
    bool nvramOnly = false;
};

// Steps 1 to 17 of a save (the PLC step follows them).
std::span<const TransferStep> SaveOrder();
// Steps 1 to 7 of every restore; then the gateway branch or the controller branch.
std::span<const TransferStep> RestoreOrderFirst();
std::span<const TransferStep> RestoreOrderGateway();
std::span<const TransferStep> RestoreOrderController();

// The section files a restore checks before it runs, in the order it checks them.
std::span<const ProjectSection> RestoreExistenceOrder();

// Steps without a box of their own. nullptr: not in this build.
extern const SectionDialogFactory kPlcEditorDialog;       // CLogic, the last step of a save and a restore
extern const SectionDialogFactory kBacnetDiscoveryDialog; // CBacnetDiscoverySize, after the labels of a restore
