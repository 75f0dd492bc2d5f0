#pragma once
// CPCsave: saves a whole controller configuration into the project folder and
// restores it from there. It does no section-file work itself: for each selected
// section it runs the dialog that owns the section (PCsaveSections.h) with the
// project-transfer flags set, in a fixed order that differs between a save and a
// restore (the PLC program last in both), and then tells what it did. It also
// writes a dump of the controller's EEPROM, "EEPROM_32K_TQ8.HEX".
//
// Callers construct it on their stack (the compiler's download sets
// m_scriptDualCoreMode and m_scriptNvramMode first) and run DoModal. A
// command-line or compiler-driven run does its whole sequence inside the
// initialisation and never shows the dialog to a person.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Framework.h"
#include "shell/PCsaveSections.h"

// One section a save or restore names in its closing words.
struct SectionNote {
    std::string file;   // "ADB.INI"; "LOGIC" for the PLC step; "" for a step without a file
    std::string words;  // the words of its box in the project dialog, as a person knows it
    std::string detail; // what happened to it; "" where the heading says it all
    // As the closing box says it: "EEPROM byte (8 bit) ADB-1..100: not read: ADB-8".
    std::string ForAPerson() const;
    // As the console says it, the file first: "ADB.INI (EEPROM byte (8 bit) ADB-1..100): not read: ADB-8".
    std::string OnTheConsole() const;
    // What the compiler's download names: the file, else the words.
    const std::string& Name() const { return file.empty() ? words : file; }
};

// How a save or restore ended, the same for the command line and the closing box.
enum class TransferEnd {
    Whole,      // every ticked section transferred
    PassedOver, // nothing failed, but ticked sections were passed over as the run's order or hardware says
    AllPassedOver, // nothing failed, and every ticked section was passed over: nothing was transferred
    Incomplete, // a section failed or could not run
};

// What a save or restore left undone. A section is saved or restored only when its
// dialog ran and reported no problem.
struct ProjectTransferOutcome {
    std::vector<SectionNote> failed;      // detail: "not read: ADB-6"
    std::vector<SectionNote> unavailable; // its dialog is not in this build
    // Ticked, and passed over as the transfer's order says: not a fault of the run,
    // but no file (or no controller data) came of them.
    std::vector<SectionNote> notOnEmulator; // the emulator link carries it not
    std::vector<SectionNote> restoreOnly;   // a save takes it not
    // Passed over by a save because the controller lacks what the section needs; a
    // file of it in the folder (another controller's, say) stays: detail "the
    // controller has no working second core[; PATH was left as it was]". A check
    // read that was refused or failed shows no part absent: that section failed.
    std::vector<SectionNote> lacksHardware;
    // Saved all the same: detail "ADF-3 holds bytes its lines cannot carry exactly (...)".
    std::vector<SectionNote> warnings;
    bool finished = false;                  // the sequence ran to its end
    int ran = 0;                            // the steps whose dialog ran
    bool Complete() const { return failed.empty() && unavailable.empty(); }
    // Every ticked section was transferred.
    bool Whole() const {
        return Complete() && notOnEmulator.empty() && restoreOnly.empty() && lacksHardware.empty();
    }
    TransferEnd End() const {
        if (!Complete()) return TransferEnd::Incomplete;
        if (Whole()) return TransferEnd::Whole;
        return ran == 0 ? TransferEnd::AllPassedOver : TransferEnd::PassedOver;
    }
};

// One line of the EEPROM dump: the address and sixteen bytes, "%04X-%02X-...-%02X\n".
std::string EepromHexLine(int address, const std::uint8_t (&bytes)[16]);

class CPCsave : public CDialog {
public:
    explicit CPCsave(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    // --- set by the compiler's download before DoModal ---
    int m_scriptDualCoreMode = 0; // 4: the script keeps its Modbus expanded points in dual-core storage
    int m_scriptNvramMode = 0;    // not 0: in NVRAM storage

    // --- fields bound to the controls: the section boxes ---
    int m_adb = 0;
    int m_adi = 0;
    int m_adf = 0;
    int m_labels = 0;
    int m_festivos = 0;
    int m_graficas = 0;
    int m_horGrales = 0;
    int m_horIlum = 0;
    int m_plc = 1;
    int m_plc2 = 1;
    int m_plc3 = 1;
    int m_sistema = 0;
    int m_calib = 0;
    int m_wireless = 0;
    int m_puntosRemotosLCD = 0;
    int m_alarmasTQ8 = 0;
    int m_limitesMinMax = 0;
    int m_pantallaPersonalizadaLCD = 0;
    int m_remotos = 0;
    int m_remotosModbus = 0;
    int m_remotesDualCore = 0;
    int m_remotesNvram = 0;
    int m_remotesModbusDcNv = 0;
    int m_remotesGTW7com1 = 0;
    int m_remotesGTW7com2 = 0;
    int m_remotesGTW7ipClient = 0;
    // --- the options and the project ---
    int m_stopAtFirstEnd = 1;
    int m_createDocumentation = 1;
    std::string m_projectPath; // edit 1641, at most 250 characters

    int& Box(ProjectSection section);
    int Box(ProjectSection section) const;

    // How the closing words name a section: its file and the words of its box.
    static SectionNote Named(ProjectSection section);

    // The storage selector the Modbus expanded points are restored with: 2 when
    // the script keeps them in dual-core storage, 1 in NVRAM storage, else 0.
    int ModbusExpandedStorageSelector() const;

    // What the last save or restore of this dialog left undone.
    const ProjectTransferOutcome& Outcome() const { return m_outcome; }

    // --- the selection buttons and the automatic selections ---
    void OnSelectAll();
    void OnSelectNone();
    void SelectExistingSections();
    void ApplyLoadAreaMask();
    void SelectCompiledSections();
    // 1 when the project folder followed by the name opens for reading, else 0.
    static int ProjectFileExists(const std::string& name);

    // --- the project transfers ---
    void OnSaveToDisk();
    void OnRestoreFromDisk();
    void OnDebugHexFile();

    // Appends one trace entry to both copies of "CommSeq.LOG".
    static void writeSequence(const std::string& label, int value);

    // Runs one step's dialog with the transfer flags as they stand and takes its
    // record into the outcome. A step without its dialog (every section has one
    // today) is named as not available in this build, the one place that still
    // says so: the compiler's download reports such sections as not restored.
    // expectsRecord: the dialog has a transfer to record (the PLC editor of a
    // restore that loads nothing has none); forAPerson: it opens for someone to
    // operate (otherwise it runs minimised).
    void RunDialogStep(const SectionNote& what, SectionDialogFactory factory, bool interactiveOnly,
                       bool expectsRecord = true, bool forAPerson = false);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnCreateNewProject();
    void OnSelectExistingProject();
    void OnOpenCreatedDocuments();
    void ApplyCaptions();
    void ShowSectionBoxes();
    void TakeProjectFolder();
    void RunAutomaticTransfer();
    void DisableControlsOfTheLink();

    // The transfer steps.
    void RunStep(const TransferStep& step);
    void NoteRestoreOnlySections();
    void RunSavePlcStep();
    void RunRestorePlcStep();
    void ClearDataRegisters();
    void CheckRestoreFiles();
    void ReportOutcome(bool restore);

    // Live state.
    ProjectTransferOutcome m_outcome;
    CProgressCtrl m_progress;
};
