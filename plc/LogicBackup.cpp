// CLogic's "Save to disk" and "Restore from disk": the whole program of the
// active PLC between the controller and its section file of the project folder,
// and what a restore leaves in the controller (checksum, end block, time stamp)
// with its check file.

#include <algorithm>

#include "device/DeviceDialog.h"
#include "device/SectionFile.h"
#include "link/SendAndWait.h"
#include "link/Status.h"
#include "platform/io/Clock.h"
#include "platform/io/Console.h"
#include "platform/io/Encoding.h"
#include "platform/io/Paths.h"
#include "platform/io/TextFile.h"
#include "platform/ui/MessageLoop.h"
#include "plc/BlockTransfer.h"
#include "plc/Logic.h"
#include "plc/LogicFile.h"
#include "resources/celmora/PlcTemplates.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"

namespace {

// The six entries are in the order Spanish, English, French, German, Italian, Dutch, which the
// other tables follow too. A new text needs all six in that order.
const Texts6 kWriteDiscText = {
    "Error al escribir al disco",           "Error writing to disc",
    W("Erreur d'écriture sur le disque"),   "Fehler beim Schreiben auf die Festplatte",
    "Errore durante la scrittura su disco", "Fout bij het schrijven naar de schijf",
};
// The %s takes the full path of the section file, so each translation must keep exactly one.
const Texts6 kReplaceText = {
    W("¿Seguro quiere escribir los datos con los del disco?\n\n%s"),
    "Do you want to replace with data from disk ?\n\n%s",
    W("Voulez-vous remplacer par des données du disqu ?\n\n%s"),
    W("Möchten Sie mit den Daten von der Festplatte ersetzen möchten ?\n\n%s"),
    "Vuoi sostituire con i dati dal disco ?\n\n%s",
    "Wilt u wilt vervangen met de gegevens van de schijf ?\n\n%s",
};
const Texts6 kReadDiskText = {
    "Error al leer del disco",
    "Error reading from disk",
    "Erreur de lecture du disque",
    "Fehler beim Lesen van die Festplatte",
    "Errore durante la lettura su disco",
    "Fout bij het lezen van schijf",
};
// The three %d are filled with the total, the simple count and the dual count, in that order: 3
// simple and 2 dual give 5, 3, 2. A translation may not reorder them.
const Texts6 kOutputAssignReport = {
    W("%d instrucciones de asignar salida fueron encontradas.\n\n\t[%d] del tipo sencillo.\n\t[%d] del tipo "
      "dual.\n\nEsta función solo está disponible a partir de la versión 2.50."),
    "%d output instructions were found.\n\n\t[%d] simple.\n\t[%d] dual.\n\nThis feature is only available "
    "from version 2.50.",
    W("%d instructions de sortie ont été trouvés\n\n\t[%d] simple.\n\t[%d] double.\n\nCette fonctionnalité "
      "est uniquement disponible depuis la version 2.50."),
    W("%d Ausgabebefehle gefunden.\n\n\t[%dEinzelenzigen.\n\t[%d] Doppel.\n\nDiese Funktion ist nur ab "
      "Version 2.50 verfügbar."),
    W("%d istruzioni di uscita sono state trovate .\n\n\t[%d] singola.\n\t[%d] dopia.\n\nQuesta funzione è "
      "disponibile solo a partire dalla versione 2.50."),
    "%d uitgang instructies werden gevonden.\n\n\t[%d] enkele.\n\t[%d] dual.\n\nDeze functie is alleen "
    "beschikbaar vanaf versie 2.50.",
};
// A restore whose program words the controller did not take has no check line.
const Texts6 kProgramWordsFailed = {
    W("El controlador no guardó la suma de control, el último bloque y la fecha del programa del PLC-%d."),
    "The controller did not store the checksum, end block and time stamp of the PLC-%d program.",
    W("Le contrôleur n'a pas enregistré la somme de contrôle, le dernier bloc et l'horodatage du programme "
      "API-%d."),
    W("Die Steuerung hat Prüfsumme, Endblock und Zeitstempel des SPS-%d-Programms nicht gespeichert."),
    "Il controllore non ha memorizzato il checksum, il blocco finale e la data del programma PLC-%d.",
    "De controller heeft de controlesom, het eindblok en de tijdstempel van het PLC-%d-programma niet "
    "opgeslagen.",
};

constexpr const char* kRestoreTag = "Logic(4922)";
// 2.5 is exact in a float, so a version held as 2.5 does not compare as below the limit.
constexpr float kFirmwareOutputAssign = 2.50f;

} // namespace

// An empty result means the active PLC has no section file in the chosen database mode; save and
// restore then return before touching anything.
std::optional<std::string> CLogic::SectionPath() const {
    const std::optional<std::string> name = LogicSectionFileName(g_activePlc, m_gtw7Database != 0);
    if (!name) return std::nullopt;
    return ProjectFilePath(*name);
}

std::optional<std::string> CLogic::CheckFilePath() const {
    const std::optional<std::string> name = LogicCheckFileName(g_activePlc, m_gtw7Database != 0);
    if (!name) return std::nullopt;
    return ProjectFilePath(*name);
}

// --- backup ---

// The definition of one block as the controller holds it: the record always
// takes the device form, also when "View on save" shows the block meanwhile.
bool CLogic::ReadBlockForBackup(int blockNumber, LogicBlock& block) {
    std::string reply;
    // Blocks count from 1 in the editor and from 0 in the frame: block 1 is asked for as 0, block
    // 400 as 399.
    const std::optional<std::string> frame = LogicReadFrame(g_activePlc, kLogicDefinition, blockNumber - 1);
    // With no frame to send, the result is set to 1, a failed exchange, since 0 is the value that
    // counts as success. Both cases then go through the same decoding test.
    const int result = frame ? SendAndWait(*frame, reply) : 1;
    const std::optional<LogicBlock> read = DecodeBlockDefinition(result, reply);
    if (!read) return false;
    // The caller's block is assigned after a successful decode and keeps its old contents on
    // failure.
    block = *read;
    return true;
}

// Reads the program block by block from the controller and writes each as section lines, until the
// reach rules, the last block, a failed read or the user ends the loop. The complete flag decides
// at the end whether the new file replaces the old one.
void CLogic::BackupLogicToDisk() {
    if (!UpdateData(TRUE)) return;
    // The gateway has no PLC-3 file: nothing to save, as nothing to restore.
    const std::optional<std::string> path = SectionPath();
    if (!path) return;
    // A project transfer runs over several sections and is not held up by this question; the
    // overwrite is then taken as agreed.
    if (!g_projectTransferActive && FileExists(*path) &&
        AfxMessageBox(Format(Tr6(kOverwriteText).c_str(), path->c_str()), MB_YESNO) != IDYES)
        return;
    // Set after the question, so a refused save leaves the name empty and EndTransferRecord has
    // nothing to commit for this PLC.
    m_transferSection = *LogicSectionFileName(g_activePlc, m_gtw7Database != 0);
    DisableEditorControls();
    OutputAssignCounts counts;
    // The file takes its place only when every block was read: the previous one stays otherwise.
    SectionFileWriter file;
    if (!file.Open(*path)) {
        AfxMessageBox(Tr6(kWriteDiscText));
        NoteTransferProblem(*path + " cannot be written");
    } else {
        file.Line(Codec().header);
        // Without the view option the panel is not redrawn during the loop. The flag is cleared
        // after the loop, which is left by break and not by return, so stopped saves clear it too.
        if (!m_viewOnSave) m_suspendDrawing = 1;
        ShowFirstBlock();
        BackupReach reach;
        bool complete = true;
        for (int b = 1; b <= kProgramBlocks; ++b) {
            // Pumping lets a click on Exit reach ExitEditor in the middle of the save; the test
            // right after it sees the flag before another block is requested.
            PumpMessage();
            if (m_cancelled || IsEnded()) {
                NoteTransferProblem("the save was stopped at block " + std::to_string(b));
                complete = false;
                break;
            }
            m_blockNumber = static_cast<UINT>(b);
            UpdateData(FALSE);
            LogicBlock block;
            if (!ReadBlockForBackup(b, block)) {
                AfxMessageBox(Tr6(kReadDeviceText));
                NoteTransferProblem(Format("block %d could not be read", b));
                complete = false;
                break;
            }
            if (m_viewOnSave) {
                ReadBlock(); // the display only
                // The refresh works on the same member, so the loop's number is put back before
                // the next steps rely on it.
                m_blockNumber = static_cast<UINT>(b);
            } else {
                block = CheckOutputAssign(block, m_checkOutputAssign != 0, counts);
            }
            // The record index is zero-based as in the read frame: block 1 is saved as record 0.
            for (const std::string& line : SavedLines(Codec(), b - 1, LogicBlockBytes(block)))
                file.Line(line);
            // Asked after the lines are written, so the block that ends the program is itself part
            // of the file.
            const bool last = reach.EndsAfter(b, block, m_stopAtFirstEnd != 0);
            // The larger of the two numbers is shown, so the total never falls below the block
            // being saved, as in 12 of 12 when the reach is still 10.
            SetDlgItemText(IDC_LOGIC_STATUS, Format("Saving to disk PLC[%d] %d of = %d", g_activePlc + 1, b,
                                                    std::max(reach.Reach(), b)));
            if (last) break;
        }
        // The end marker goes in after a full pass, and Commit then puts the file in place. A
        // stopped save gets neither.
        if (complete) {
            file.Line(kLogicSectionEnd);
            if (!file.Commit()) {
                AfxMessageBox(Tr6(kWriteDiscText));
                NoteTransferProblem(*path + " cannot be written");
            }
        } else {
            file.Abandon();
        }
        m_suspendDrawing = 0;
        ShowFirstBlock();
    }
    // The counts come from CheckOutputAssign, which runs in the pass without the view option;
    // otherwise both stay as they were created. Simple instructions alone do not bring up the
    // report, a dual one must be among them.
    if (!g_projectTransferActive && m_checkOutputAssign && counts.dual != 0 &&
        g_firmwareVersion < kFirmwareOutputAssign)
        AfxMessageBox(Format(Tr6(kOutputAssignReport).c_str(), counts.single + counts.dual, counts.single,
                             counts.dual));
    // Reached also when the file could not be opened, because the controls were disabled before
    // that attempt.
    EnableEditorControls();
}

// --- restore ---

void CLogic::RestoreLogicFromDisk() {
    if (!UpdateData(TRUE)) return;
    const std::optional<std::string> path = SectionPath();
    if (!path) return; // the gateway's PLC-3
    if (!g_projectTransferActive &&
        AfxMessageBox(Format(Tr6(kReplaceText).c_str(), path->c_str()), MB_YESNO) != IDYES)
        return;
    // As in the save, the name is set once the user has agreed, which marks this PLC as handled
    // for EndTransferRecord.
    m_transferSection = *LogicSectionFileName(g_activePlc, m_gtw7Database != 0);
    DisableEditorControls();
    // Both totals restart here, since the members may still hold the values of an earlier walk or
    // restore.
    m_checksum = kChecksumStart;
    m_endBlock = 1;
    // The whole file is read and checked before the first block goes out.
    const DecodedSection read = ReadSection(Codec(), *path, LogicBlockBytes(m_view.block));
    if (!read.fault.empty()) {
        CliFileOpenError(*path, kRestoreTag, read.fault);
        AfxMessageBox(Tr6(kReadDiskText));
        // A file read but refused is named with its fault; one refused unread names itself.
        NoteTransferProblem(read.fault.find(*path) == std::string::npos ? *path + ": " + read.fault : read.fault);
        EnableEditorControls();
        return;
    }
    // All records are turned into blocks in advance, so the sending loop no longer depends on the
    // file.
    std::vector<LogicBlock> blocks;
    for (const RecordFromLines& record : read.records)
        blocks.push_back(LogicBlockFromBytes(record.bytes));
    if (!m_viewOnSave) m_suspendDrawing = 1;
    bool complete = true;
    for (int b = 1; b <= static_cast<int>(blocks.size()); ++b) {
        if (g_commandLineMode && !g_quietMode) ConsoleWrite(".");
        PumpMessage();
        if (m_cancelled || IsEnded()) {
            NoteTransferProblem("the restore was stopped at block " + std::to_string(b));
            complete = false;
            break;
        }
        // WriteCurrentBlock sends whatever m_view.block holds, so the block is placed there first.
        // Block b sits at index b - 1.
        m_view.block = blocks[static_cast<std::size_t>(b - 1)];
        m_blockNumber = static_cast<UINT>(b);
        // Pushes the number into its control, because WriteCurrentBlock reads it back from there;
        // without this it would write to the block number shown before.
        UpdateData(FALSE);
        // The first refused block ends the restore. Blocks already sent stay in the controller,
        // and the program words are not updated for such a partial program.
        if (!WriteCurrentBlock()) {
            NoteTransferProblem(Format("the controller did not take block %d", b));
            complete = false;
            break;
        }
        // The sum uses the block from the file and not m_view.block, which the refresh inside
        // WriteCurrentBlock replaces when "View on save" is ticked.
        m_checksum =
            AddBlockToChecksum(m_checksum, b, blocks[static_cast<std::size_t>(b - 1)], g_activePlc);
        // Advanced after the controller took the block: if block 5 is refused, this stays at 4.
        m_endBlock = b;
        SetDlgItemText(IDC_LOGIC_STATUS, Format("Restoring PLC[%d] %d", g_activePlc + 1, b));
    }
    // The step that meets "[FIN]" has its mark too: a file of fewer than 400 records ends with it.
    if (complete && read.endedEarly) {
        if (g_commandLineMode && !g_quietMode) ConsoleWrite(".");
        PumpMessage();
    }
    if (g_commandLineMode) ConsoleWrite("done\n");
    m_suspendDrawing = 0;
    ShowFirstBlock();
    std::string checkLine;
    // The order of the test matters: StoreProgramWords writes to the controller and must not run
    // after a stopped restore.
    if (complete && StoreProgramWords(checkLine)) {
        if (!g_projectTransferActive) SetDlgItemText(IDC_LOGIC_SEARCH_STATUS, checkLine);
        // The check file is written after the words were read back, so it records what the
        // controller reported. Where the PLC has no check file name, the step is skipped.
        if (const std::optional<std::string> checkPath = CheckFilePath())
            WriteTextFile(*checkPath, checkLine + "\n");
    } else if (complete) {
        // The PLC index counts from 0, so index 0 is named PLC-1 in the message. During a project
        // transfer the problem goes to the record and no box is shown.
        const std::string message = Format(Tr6(kProgramWordsFailed).c_str(), g_activePlc + 1);
        NoteTransferProblem("the checksum, end block and time stamp were not stored");
        if (!g_projectTransferActive) AfxMessageBox(message);
    }
    EnableEditorControls();
}

// Checksum, end block and time stamp into table 0x71 and back: the check line
// shows what the controller holds, and only when every exchange was accepted.
bool CLogic::StoreProgramWords(std::string& checkLine) {
    // One copy of the index serves all addresses, so the three words belong to the same PLC even
    // if g_activePlc changes during the exchanges.
    const int plc = g_activePlc;
    // A write counts as accepted when the exchange returns 0 and the reply begins with 'A'; an
    // empty reply therefore fails.
    const auto acknowledged = [](const std::string& frame) {
        std::string reply;
        return SendAndWait(frame, reply) == 0 && reply.starts_with('A');
    };
    const std::uint32_t stamp = PackProgramTimeStamp(ProcessClock().Now());
    // The chain stops at the first refusal. If the end block is refused, the checksum has already
    // been written and the time stamp is not sent.
    const bool written = acknowledged(ProgramWordWriteFrame(ChecksumWordAddress(plc), m_checksum)) &&
                         acknowledged(ProgramWordWriteFrame(EndBlockWordAddress(plc), m_endBlock)) &&
                         acknowledged(TimeStampWriteFrame(TimeStampWordAddress(plc), stamp));
    if (!written) return false;
    const std::optional<int> checksum = ReadProgramWord(ChecksumWordAddress(plc));
    const std::optional<int> endBlock = ReadProgramWord(EndBlockWordAddress(plc));
    const std::optional<std::uint32_t> readStamp = ReadProgramTimeStamp(TimeStampWordAddress(plc));
    // One missing value is enough to fail, and then neither the members nor the caller's checkLine
    // have been changed.
    if (!checksum || !endBlock || !readStamp) return false;
    // From here the members hold the controller's values instead of the ones computed during the
    // restore, and the check line is built from them.
    m_checksum = *checksum;
    m_endBlock = *endBlock;
    checkLine = ProgramCheckLine(plc, m_checksum, m_endBlock, *readStamp);
    return true;
}

// --- one PLC's record of a project transfer ---

void CLogic::BeginTransferRecord() {
    // The empty name means that nothing was transferred yet. This must run before each PLC's save
    // or restore, or the name of the previous PLC would be committed again.
    m_transferSection.clear();
    m_transferRecord.Begin();
}

void CLogic::NoteTransferProblem(const std::string& problem) {
    // The save and restore call this outside a project transfer as well; the notes then matter
    // only if EndTransferRecord follows.
    m_transferRecord.NoteProblem(problem);
}

void CLogic::EndTransferRecord() {
    if (m_transferSection.empty()) return; // the command did nothing for this PLC
    // The notes gathered since BeginTransferRecord are filed under the section name, so this
    // belongs after the save or restore has returned.
    m_transferRecord.Commit(m_transferSection);
}
