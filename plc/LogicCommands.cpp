// The editor's block commands: the create commands and their hand-off to the
// instruction dialogs, "Modify", disable and enable, the program end, copy and
// paste, and the small option handlers.

#include <algorithm>
#include <array>

#include "device/DeviceTexts.h"
#include "device/InstructionExchange.h"
#include "device/ShellHooks.h"
#include "device/VersionID.h"
#include "link/LinkState.h"
#include "platform/io/Encoding.h"
#include "plc/EditorCommands.h"
#include "plc/InstructionBehaviour.h"
#include "plc/InstructionDialogs.h"
#include "plc/Logic.h"
#include "resources/celmora/InstructionTemplates.h"
#include "resources/celmora/PlcTemplates.h"
#include "state/Language.h"
#include "state/Settings.h"

namespace {

constexpr float kFirmwareHvacBlocks = 2.74f; // multiple transfer, PID and the stagers but ALTER_PARALL

const Texts6 kNotEmptyText = {
    W("Bloque no está vacío, borrarlo y volverlo a crear ó usar MODIFICAR para cambiar parámetros."),
    "Block is not empty, delete and re-create or use 'modify' to change parameters.",
    W("Block est pas vide, supprimer et re-créer ou utiliser 'Modifier' pour modifier les paramètres."),
    W("Block nicht leer ist, löschen und neu zu erstellen oder zu verwenden 'Ändern', um die Parameter zu "
      "ändern."),
    W("Blocco non è vuoto, eliminare e ricreare o utilizzare 'modificare' per cambiare i parametri."),
    "Blok niet leeg is, verwijderen en opnieuw te maken of 'aanpassen' om parameters te wijzigen.",
};

const Texts6 kProgramEndQuestion = {
    W("¿El bloque actual no está vacío, lo quiere sobreescribir con un bloque de tipo FIN ?"),
    "Current instruction is not empty, do you want to overwrite it with a program END instruction ?",
    W("L'instruction est pas vide, vous souhaitez l'écraser avec une instruction de FIN de programme ?"),
    W("Die Anweisung nicht leer ist, möchten Sie die Anweisung mit einem Programmende überschreiben ?"),
    W("L'istruzione non è vuota, l'istruzione che si desidera sovrascrivere con un FINDE di programma ?"),
    "Curent instructie niet leeg is, wilt u het overschrijven met een programma EIND instructie ?",
};

const Texts6 kReadingNamesText = {
    "Leyendo nombres, por favor espere...",
    "Reading names, please wait....",
    W("La lecture des noms, s'il vous plaît attendre..."),
    "Lesen der Namen, bitte warten...",
    "Leggendo i nomi, si prega di attendere...",
    "Het lezen van de namen, even geduld aub...",
};

void ShowInformation(const Texts6& text) {
    AfxMessageBox(Tr6(text), MB_OK | MB_ICONINFORMATION);
}

// Adds a command and then, depth first, the choices below it. Testing for duplicates before
// descending keeps each command once and ends the recursion even if choices led back to a command
// already listed. Empty choice places arrive here as null.
void AddCommand(std::vector<const EditorCommand*>& commands, const EditorCommand* command) {
    if (!command || std::find(commands.begin(), commands.end(), command) != commands.end()) return;
    commands.push_back(command);
    for (const EditorCommand* choice : command->choices)
        AddCommand(commands, choice);
}

} // namespace

// Only commands that some block type names as its modify command, or that are choices below one,
// are found. A new command outside that tree gets no button from MapCommandButtons.
std::vector<const EditorCommand*> EditorCommands() {
    std::vector<const EditorCommand*> commands;
    for (int type = 0; type <= 0xFF; ++type)
        AddCommand(commands, BehaviourOf(type).modifyCommand);
    return commands;
}

// Follows the order of EditorCommands with one entry per command, so a dialog shared by two
// commands appears twice.
std::vector<int> EditorCommandTemplates() {
    std::vector<int> templates;
    for (const EditorCommand* command : EditorCommands())
        templates.push_back(command->dialog);
    return templates;
}

// The first command listing the button wins; null means no reachable command lists it.
const EditorCommand* EditorCommandOfButton(int button) {
    for (const EditorCommand* command : EditorCommands())
        if (std::find(command->buttons.begin(), command->buttons.end(), button) != command->buttons.end())
            return command;
    return nullptr;
}

// A button of 0 is an unused place in the list. The handlers keep the command's pointer, not a
// copy, so command objects must outlive the mapping.
void CLogic::MapCommandButtons() {
    for (const EditorCommand* command : EditorCommands())
        for (const int button : command->buttons)
            if (button != 0)
                MapCommand(BN_CLICKED, button, button, [this, command](UINT) { RunCommand(*command); });
}

void CLogic::RunCommand(const EditorCommand& command) {
    if (command.IsChooser())
        RunChooserCommand(command);
    else
        RunCreateCommand(command);
}

// Runs one instruction dialog on the current block: the block's type is tested, the shared
// exchange record is filled in, the dialog works on it, and an accepted result is written back.
void CLogic::RunCreateCommand(const EditorCommand& command) {
    if (command.editsChain) m_chains.first = 0;
    // A command may derive the type to hand over from the shown block; without such a function its
    // fixed type is used.
    const int handOver = command.handOver ? command.handOver(m_view.block) : command.type;
    // Either the block is empty or the command recognises it as one it can edit; this keeps a
    // create button from overwriting an unrelated instruction.
    if (FlowOf(m_view.block.type) != BlockFlow::Empty && !command.accepts(m_view.block)) {
        ShowInformation(kNotEmptyText);
        return;
    }
    if (!InstructionDialogAvailable(command.dialog)) {
        ShowInformation(kNotAvailableText);
        return;
    }
    // After a failed refresh the record holds another block: hand nothing on.
    if (!g_instructionExchange.filled) return;
    // The record is global and shared with the dialog. Its parameters stay as the last refresh
    // left them; only the block number, type and family are set here.
    InstructionExchangeRecord& record = g_instructionExchange;
    record.blockNumber = static_cast<int>(m_blockNumber);
    if (command.family != 0) {
        if (FlowOf(record.type) == BlockFlow::Empty) record.type = handOver; // a block of the family keeps its type
        record.family = command.family;
    } else {
        record.type = handOver;
    }
    // Cleared before the dialog runs, or a 1 left by an earlier dialog would write back a
    // cancelled edit.
    g_instructionAccepted = 0;
    RunInstructionDialog(command.dialog);
    // The output assignment's "Access Gtw7 database" may have switched the
    // database: the block still belongs to the program being edited.
    g_gtw7DatabaseMode = m_gtw7Database;
    if (g_instructionAccepted == 1) WriteBackAccepted();
    // Read again whether or not the dialog was accepted, so the view and the exchange record
    // follow the program rather than the edit.
    ReadBlock();
}

// The shown block becomes the one the dialog accepted; it goes to the block
// whose type was tested, whatever the block field says meanwhile.
bool CLogic::WriteBackAccepted() {
    const InstructionExchangeRecord& r = g_instructionExchange;
    // The record carries shown numbers and the view stored ones. An AND block with 5 in p2 is
    // stored with 4; the type decides which fields move, so it has to come from the same record.
    m_view.block = FromShownForm(LogicBlock{r.type, r.p1, r.p2, r.p3, r.p4, r.p5, r.p6, r.p7, r.p8, r.p9});
    UpdateData(FALSE);
    return WriteCurrentBlock();
}

// Starts one of several create commands. A preset choice, set by ModifyBlock, takes the place of
// the selection dialog, so modifying goes straight to the matching instruction.
void CLogic::RunChooserCommand(const EditorCommand& command) {
    int choice = m_presetChoice;
    if (choice == 0) {
        if (!InstructionDialogAvailable(command.dialog)) {
            ShowInformation(kNotAvailableText);
            return;
        }
        choice = RunInstructionDialog(command.dialog);
    }
    // Choices count from 1, and a number outside the list starts nothing. These early returns
    // leave the preset as it was.
    if (choice < 1 || choice > static_cast<int>(command.choices.size())) return;
    const EditorCommand* create = command.choices[static_cast<std::size_t>(choice - 1)];
    if (create == nullptr) return;
    // Bit n-1 guards choice n: a mask of 0x5 would put the firmware check before choices 1 and 3.
    if ((command.gated >> (choice - 1)) & 1u) {
        CVersionID gate;
        gate.m_requiredVersion = kFirmwareHvacBlocks;
        gate.DoModal();
        if (!gate.m_versionOk) return; // the preset stays for the next press
    }
    // The preset is used up once the choice is settled, even if the first-block rule then refuses
    // it; otherwise the next press would skip the selection dialog.
    m_presetChoice = 0;
    if (create->refusedAtFirstBlock && m_blockNumber == 1) {
        ShowInformation(*create->refusedAtFirstBlock);
        return;
    }
    RunCreateCommand(*create);
}

void CLogic::CreateMathBlock() {
    RunCommand(kMathCommand);
}
void CLogic::CreateLogicBlock() {
    RunCommand(kLogicCommand);
}
// The lookup result is dereferenced unchecked here and in the similar methods below, so their
// buttons must stay listed in a command that EditorCommands reaches.
void CLogic::CreateCompareBlock() {
    RunCommand(*EditorCommandOfButton(IDC_LOGIC_COMPARE));
}
void CLogic::CreateTimerBlock() {
    RunCommand(*EditorCommandOfButton(IDC_LOGIC_TIMER));
}
void CLogic::CreateLightGroupBlock() {
    RunCommand(*EditorCommandOfButton(IDC_LOGIC_LIGHT_GROUP));
}
void CLogic::CreateJumpBlock() {
    RunCommand(*EditorCommandOfButton(IDC_LOGIC_JUMP));
}
void CLogic::CreateSubCallBlock() {
    RunCommand(*EditorCommandOfButton(IDC_LOGIC_SUB_CALL));
}
void CLogic::CreateTotalizerBlock() {
    RunCommand(*EditorCommandOfButton(IDC_LOGIC_TOTALIZER));
}
void CLogic::CreateHourMeterBlock() {
    RunCommand(*EditorCommandOfButton(IDC_LOGIC_HOUR_METER));
}
void CLogic::CreateAhuStageBlock() {
    RunCommand(*EditorCommandOfButton(IDC_LOGIC_AHU_STAGE));
}
void CLogic::CreateSectionLabelBlock() {
    RunCommand(*EditorCommandOfButton(IDC_LOGIC_SECTION_LABEL));
}
void CLogic::CreateSpecialBlock() {
    RunCommand(*EditorCommandOfButton(IDC_LOGIC_SPECIAL));
}
void CLogic::CreateOutputAssignBlock() {
    RunCommand(*EditorCommandOfButton(IDC_LOGIC_OUTPUT_ASSIGN));
}
void CLogic::CreateProportionalBlock() {
    RunCommand(*EditorCommandOfButton(IDC_LOGIC_PROPORTIONAL));
}
void CLogic::CreateStagerBlock() {
    RunCommand(kStagerChooserCommand);
}

// --- "Modify" ---

void CLogic::ModifyBlock() {
    commFail = 0;
    m_chains.first = 0;
    // Chosen from the type on screen before HandOverAfresh reads the block again.
    const InstructionBehaviour& behaviour = BehaviourOf(m_view.block.type);
    if (behaviour.modifyCommand) {
        // A type reached through a chooser presets its own entry there; 0 leaves an earlier preset
        // untouched.
        if (behaviour.modifyChoice != 0) m_presetChoice = behaviour.modifyChoice;
        // Must precede RunCommand, which tests the view's block and passes the exchange record on
        // to the dialog.
        if (behaviour.modifyAfresh) HandOverAfresh();
        RunCommand(*behaviour.modifyCommand);
        m_view.alterSetupRead = false;
        ReturnToViewMode();
        return;
    }
    ShowInformation(kNotEmptyText);
    m_view.alterSetupRead = false;
    m_onLine = 1;
    ToggleOnLine(); // leaves the view off line
}

// The block read again and handed over as it is; a comment is edited from its
// chain's first block.
void CLogic::HandOverAfresh() {
    ReadBlock();
    InstructionExchangeRecord& record = g_instructionExchange;
    record.type = m_view.block.type;
    record.p1 = m_view.block.p1;
    // The record uses shown numbers and the view stored ones, hence the + 1: a stored 4 is handed
    // over as 5.
    record.p2 = m_view.block.p2 + 1;
    if (m_view.block.type == kTypeComment && ChainPosition(m_view.block.p1) != 1) GoToPreviousBlock();
}

// --- disable, enable, program end ---

void CLogic::DisableBlock() {
    SetDisabledBit(true);
}

void CLogic::EnableBlock() {
    SetDisabledBit(false);
}

void CLogic::SetDisabledBit(bool disabled) {
    // The bit is changed on a freshly read block, so the write does not put back outdated
    // parameters from the screen.
    ReadBlock();
    if (!g_instructionExchange.filled) return; // no block read: nothing to write back
    // A program end is no instruction: disabled or enabled it would become type 127.
    if (FlowOf(m_view.block.type) == BlockFlow::End) return;
    // Asked before the type changes, because the answer depends on the type and the disabled bit
    // alters it.
    const bool unpacked = HoldsPackedOperands(m_view.block.type); // the refresh holds its operands unpacked
    // Setting or clearing a single bit is repeatable: AND is type 2, becomes 130 when disabled
    // however often that is done, and returns to 2 when enabled.
    m_view.block.type =
        disabled ? (m_view.block.type | kTypeDisabledBit) : (m_view.block.type & ~kTypeDisabledBit);
    // The operands must go back to packed form before the write, or index bits above the low byte
    // would not be in the kind byte.
    if (unpacked) PackBlockOperands(m_view.block);
    UpdateData(FALSE);
    WriteCurrentBlock();
    ReadBlock();
}

void CLogic::SetProgramEnd() {
    // A block that is already an end needs nothing, and an empty one is replaced without asking.
    if (FlowOf(m_view.block.type) == BlockFlow::End) return;
    if (FlowOf(m_view.block.type) != BlockFlow::Empty &&
        AfxMessageBox(Tr6(kProgramEndQuestion), MB_YESNO) != IDYES)
        return;
    // Reads again after the question, so the parameters kept are current when the type is
    // replaced.
    ReadBlock();
    if (!g_instructionExchange.filled) return;
    // The parameter bytes stay as stored.
    if (HoldsPackedOperands(m_view.block.type)) PackBlockOperands(m_view.block);
    // Set after the packing test, which needs the type the block had until now.
    m_view.block.type = kTypeEnd;
    UpdateData(FALSE);
    WriteCurrentBlock();
    ReadBlock();
}

// --- clipboard ---

void CLogic::CopyBlock() {
    m_clipboardValid = 1;
    // The fresh copy is in editor form. A flag left over from an earlier paste would make
    // PasteClipboard skip the packing this copy still needs.
    m_clipboardPacked = false;
    CopyBlockToClipboard();
    EnableEditorControls();
}

void CLogic::PasteBlock() {
    if (m_clipboardValid != 1) return;
    PasteClipboard();
}

// An OUT_ASSIGN for the gateway's database goes in device form, packed once:
// packing it again would drop the index bits it already moved.
void CLogic::PasteClipboard() {
    if (m_gtw7Database && HoldsPackedOperands(m_clipboard.type) && !m_clipboardPacked) {
        RestoreBlockFromClipboard();
        PackGatewayOperands(m_view.block);
        // The packed block replaces the clipboard's copy, so later pastes write it as it is.
        CopyBlockToClipboard();
        m_clipboardPacked = true;
    }
    RestoreBlockFromClipboard();
    UpdateData(FALSE);
    WriteCurrentBlock();
    // The view may now hold packed operands; reading the block back replaces them with what a
    // refresh gives.
    ReadBlock();
}

// --- options ---

void CLogic::ToggleAutoOnLine() {
    // Any nonzero value counts as on and becomes 0.
    m_autoOnLine = m_autoOnLine ? 0 : 1;
    UpdateData(FALSE);
}

void CLogic::SyncIncrementOptions() {
    // Takes the controls into the members and writes them straight back, so the screen shows the
    // values as the members hold them.
    UpdateData(TRUE);
    UpdateData(FALSE);
}

void CLogic::ShowOperandNumbers() {
    m_showNames = 0;
    UpdateData(FALSE);
}

void CLogic::ShowOperandNames() {
    m_showNames = 1;
    UpdateData(FALSE);
    SetDlgItemText(IDC_LOGIC_STATUS, Tr6(kReadingNamesText));
}

// The application wizard replaces the editor: the editor ends after it.
void CLogic::OpenTemplateWizard() {
    // Without an installed hook the user gets a message and the editor stays open; EndDialog is
    // reached only after the wizard has run.
    if (!g_shellHooks.openAppWizard) {
        NotInThisBuild();
        return;
    }
    g_shellHooks.openAppWizard();
    EndDialog(IDOK);
}

void CLogic::NotInThisBuild() {
    ShowInformation(kNotAvailableText);
}
