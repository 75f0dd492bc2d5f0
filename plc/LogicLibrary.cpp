// CLogic's "Library export" and "Library import": a range of blocks of the
// active PLC to a library file of the project folder, and a library file into
// the active PLC at the block chosen, noted in the edit log.

#include "link/SendAndWait.h"
#include "platform/io/Encoding.h"
#include "platform/io/Paths.h"
#include "platform/io/TextFile.h"
#include "platform/ui/MessageLoop.h"
#include "plc/BlockTransfer.h"
#include "plc/CopyMoveEraseLog.h"
#include "plc/LibraryFile.h"
#include "plc/Logic.h"
#include "plc/PLCexport.h"
#include "plc/PLCimport.h"
#include "resources/celmora/PlcTemplates.h"
#include "state/Project.h"
#include "state/RunMode.h"

namespace {

// Entries run Spanish, English, French, German, Italian, Dutch, and the position of a text is what
// ties it to its language, so a new or reordered text must keep that order in each table here.
const Texts6 kExportErrorText = {
    W("Error al exportar la librería."),
    "Error exporting library.",
    W("Erreur lors de l'exportation de la bibliothèque."),
    "Fehler beim Exportieren der Bibliothek.",
    "Errore durante l'esportazione della libreria.",
    "Fout bij het exporteren van de bibliotheek.",
};
const Texts6 kExportedText = {
    W("La librería se exportó al disco correctamente."),
    "The library was successfully exported to disk.",
    W("La bibliothèque a été exportée sur le disque avec succès."),
    "Die Bibliothek wurde erfolgreich auf die Festplatte exportiert.",
    W("La libreria è stata esportata su disco con successo."),
    "De bibliotheek is met succes naar schijf geëxporteerd.",
};
// Shown when the library file could not be read; a file that was read but fails its checks gets
// the damaged text instead.
const Texts6 kImportErrorText = {
    W("Error al importar la librería."),
    "Error importing library.",
    W("Erreur lors de l'importation de la bibliothèque."),
    "Fehler beim Importieren der Bibliothek.",
    "Errore durante l'importazione della libreria.",
    "Fout bij het importeren van de bibliotheek.",
};
// Spanish numbers the cases: header, range, description header, description or records.
const Texts6 kDamagedText = {
    "",
    "Damaged library.",
    W("Bibliothèque endommagée."),
    W("Beschädigte Bibliothek."),
    "Libreria danneggiata.",
    "Beschadigde bibliotheek.",
};
const Texts6 kTooLargeText = {
    W("El tamaño de la librería excederá el bloque 400 al cargarla, corrija el bloque de inicio."),
    "The size of the library will exceed block 400 when loading it, correct the start block data.",
    W("La taille de la bibliothèque dépassera le bloc 400 lors du chargement, corrigez le bloc de départ."),
    W("Die Größe der Bibliothek überschreitet beim Laden Block 400, korrigieren Sie den Startblock."),
    W("La dimensione della libreria supererà il blocco 400 durante il caricamento, correggere il blocco "
      "iniziale."),
    "De grootte van de bibliotheek zal bij het laden blok 400 overschrijden, corrigeer het startblok.",
};
// Each language must keep the same placeholders in the same order, because the one Format call in
// ImportLibrary fills them by position: file name, first block, last block, destination, PLC
// number, description. A translation that moves a %s to where a %d is expected would read the
// wrong argument.
const Texts6 kImportQuestionText = {
    W("Está a punto de cargar la librería del disco:\n\n\t%s\n\nQue inicia en:\t%d\nY termina en:\t%d\n\nY "
      "se "
      "cargará iniciando en el bloque [ %d ] del PLC-%s.\n\n\t¿ Es correcto ?\n\n"
      "==========================================\n\tDescripción de la librería:\n"
      "==========================================\n%s"),
    "You are about to load the library from disk:\n\n\t%s\n\nThat starts in:\t%d\nAnd ends at:\t%d\n\nAnd "
    "will "
    "be loaded starting at block [ %d ] in PLC-%s.\n\n\tIs this correct ?\n\n"
    "==========================================\n\tLibrary description:\n"
    "==========================================\n%s",
    W("Vous êtes sur le point de charger la bibliothèque depuis le disque :\n\n\t%s\n\nQui commence à "
      ":\t%d\nEt "
      "se termine à :\t%d\n\nEt sera chargée à partir du bloc [ %d ] de l'API-%s.\n\n\tEst-ce correct ?\n\n"
      "==========================================\n\tDescription de la bibliothèque :\n"
      "==========================================\n%s"),
    W("Sie sind dabei, die Bibliothek von der Festplatte zu laden:\n\n\t%s\n\nDie beginnt bei:\t%d\nUnd "
      "endet "
      "bei:\t%d\n\nUnd ab Block [ %d ] in SPS-%s geladen wird.\n\n\tIst das richtig ?\n\n"
      "==========================================\n\tBeschreibung der Bibliothek:\n"
      "==========================================\n%s"),
    W("State per caricare la libreria dal disco:\n\n\t%s\n\nChe inizia a:\t%d\nE termina a:\t%d\n\nE sarà "
      "caricata a partire dal blocco [ %d ] nel PLC-%s.\n\n\tÈ corretto ?\n\n"
      "==========================================\n\tDescrizione della libreria:\n"
      "==========================================\n%s"),
    "U staat op het punt de bibliotheek van schijf te laden:\n\n\t%s\n\nDie begint bij:\t%d\nEn eindigt "
    "bij:\t%d\n\nEn wordt geladen vanaf blok [ %d ] in PLC-%s.\n\n\tIs dit juist ?\n\n"
    "==========================================\n\tBeschrijving van de bibliotheek:\n"
    "==========================================\n%s",
};
const Texts6 kImportCancelledText = {
    W("Importación de la librería cancelada por el usuario."),
    "Library import cancelled by user.",
    W("Importation de la bibliothèque annulée par l'utilisateur."),
    "Import der Bibliothek vom Benutzer abgebrochen.",
    "Importazione della libreria annullata dall'utente.",
    "Importeren van de bibliotheek geannuleerd door de gebruiker.",
};
// German shows the English text.
const Texts6 kImportedText = {
    W("La librería se importó al PLC iniciando en el bloque especificado."),
    "The library was imported to the PLC starting at the specified block.",
    W("La bibliothèque a été importée dans l'API à partir du bloc indiqué."),
    "The library was imported to the PLC starting at the specified block.",
    W("La libreria è stata importata nel PLC a partire dal blocco indicato."),
    "De bibliotheek is in de PLC geladen vanaf het opgegeven blok.",
};
// The edit log's entry of an import is Spanish in every language.
const std::string kImportLogText = W(
    "Importar librería: %s\n\nQue inicia en el bloque:\t%d\nY termina en el bloque:\t%d\n\nCargada iniciando "
    "en el bloque [ %d ] del PLC%s del TQ8.\n\n");

// Language 0 is Spanish, whose entry in the table is empty, so it is built here with a case
// number; the other languages return one text for every problem. A Range problem, for example,
// gives "Librería dañada (2)." in Spanish and "Damaged library." in English.
std::string DamagedText(LibraryProblem problem) {
    if (g_language != 0) return Tr6(kDamagedText);
    int number = 4;
    if (problem == LibraryProblem::Header) number = 1;
    if (problem == LibraryProblem::Range) number = 2;
    if (problem == LibraryProblem::DescriptionHeader) number = 3;
    return Format(W("Librería dañada (%d).").c_str(), number);
}

// A name without a folder is a file of the project folder, where the export
// writes; a path (as "Browse" gives it) is opened as it stands.
std::string LibraryPath(const std::string& entered) {
    // Either kind of slash marks a path, so "pump.lib" is looked up in the project folder while
    // "C:\libs\pump.lib" goes through MapWindowsPath.
    if (entered.find_first_of("/\\") != std::string::npos) return MapWindowsPath(entered);
    return ProjectFilePath(entered);
}

// Takes the zero-based PLC index and gives the ending for "PLC" in the log entry: 0 gives "PLC", 1
// gives "PLC-2", 2 gives "PLC-3". Any other index also gives the bare form. The results are string
// literals, so they can be passed to Format directly.
const char* PlcSuffix(int plc) {
    return plc == 1 ? "-2" : plc == 2 ? "-3" : "";
}

} // namespace

// --- export ---

void CLogic::ExportLibrary() {
    // The controls stay disabled for the whole export, so each way out of this method has to
    // enable them again, early returns included.
    DisableEditorControls();
    CPLCexport dialog;
    dialog.m_currentBlock = static_cast<int>(m_blockNumber);
    if (dialog.DoModal() != IDOK) {
        EnableEditorControls();
        return;
    }
    const int first = dialog.m_startBlock;
    const int last = dialog.m_lastBlock;
    const std::string path = ProjectFilePath(dialog.m_libraryName);
    // The question is asked only when the file exists, and any answer but Yes leaves without
    // touching it.
    if (FileExists(path) &&
        AfxMessageBox(Format(Tr6(kOverwriteText).c_str(), path.c_str()), MB_YESNO) != IDYES) {
        EnableEditorControls();
        return;
    }
    // The file takes its place only when every block was read.
    TextFile file;
    // Opening comes before the first block is read, so a path that cannot be written ends the
    // export before the PLC is asked for anything.
    if (!file.Open(path, TextMode::Write)) {
        AfxMessageBox(Tr6(kExportErrorText));
        EnableEditorControls();
        return;
    }
    file.Puts(LibraryHead(first, last, dialog.m_description));
    // Without the view option the drawing is held back during the export. The flag is cleared once
    // after the loop, which both a finished and a stopped export reach.
    if (!m_viewOnSave) m_suspendDrawing = 1;
    m_blockNumber = static_cast<UINT>(first);
    UpdateData(FALSE);
    ReadBlock();
    bool complete = true;
    // Both ends belong to the range: 10 to 12 writes three records.
    for (int b = first; b <= last; ++b) {
        // Messages are handled between blocks so that the user can cancel or close the editor; the
        // flags are therefore tested right after this call, before the next read.
        PumpMessage();
        if (m_cancelled || IsEnded()) {
            complete = false;
            break;
        }
        LogicBlock block;
        // The block is read into a local variable, so what is saved does not depend on what the
        // editor shows.
        if (!ReadBlockForBackup(b, block)) {
            AfxMessageBox(Tr6(kReadDeviceText));
            complete = false;
            break;
        }
        if (m_viewOnSave) {
            m_blockNumber = static_cast<UINT>(b);
            UpdateData(FALSE);
            ReadBlock(); // the display only
        }
        file.Puts(LibraryRecord(b, block));
        SetDlgItemText(IDC_LOGIC_STATUS, Format("Guardando bloque %d de = %d", b, last));
    }
    // The end mark is written only after the last record. Closing can still fail, and clearing the
    // flag then keeps the success message from following the error.
    if (complete) {
        file.Puts(kLibraryEnd);
        if (!file.Close()) {
            AfxMessageBox(Tr6(kExportErrorText));
            complete = false;
        }
    } else {
        // A cancelled or failed read drops what was written so far, so a file already stored under
        // this name is not replaced by a partial one.
        file.Abandon();
    }
    // Drawing has to be released before the first block is shown, or that block would be read with
    // drawing still held back.
    m_suspendDrawing = 0;
    ShowFirstBlock();
    if (complete) AfxMessageBox(Tr6(kExportedText));
    EnableEditorControls();
}

// --- import ---

void CLogic::ImportLibrary() {
    DisableEditorControls();
    CPLCimport dialog;
    dialog.m_currentBlock = static_cast<int>(m_blockNumber);
    if (dialog.DoModal() != IDOK) {
        EnableEditorControls();
        return;
    }
    // The reference points into the dialog object, which lives until the method returns, so the
    // name is still valid for the log entry at the end.
    const std::string& name = dialog.m_libraryFile;
    std::string text;
    if (!ReadTextFile(LibraryPath(name), text, kLibraryLargest)) {
        AfxMessageBox(Tr6(kImportErrorText));
        EnableEditorControls();
        return;
    }
    // The whole file is checked before the question: nothing is written from a damaged one.
    const LibraryRead library = ReadLibrary(text);
    // These two problems are reported first because the destination and the size check below rely
    // on the block range read from the file.
    if (library.problem == LibraryProblem::Header || library.problem == LibraryProblem::Range) {
        AfxMessageBox(DamagedText(library.problem));
        EnableEditorControls();
        return;
    }
    const int destination = LibraryDestination(dialog.m_startChoice, dialog.m_startBlock, library.first);
    // The size is tested before the remaining damage, so a file with both faults reports the size.
    // Blocks 10 to 30 loaded at 390 would end at 410, beyond block 400.
    if (!LibraryFits(destination, library.first, library.last)) {
        AfxMessageBox(Tr6(kTooLargeText));
        EnableEditorControls();
        return;
    }
    if (library.problem != LibraryProblem::None) {
        AfxMessageBox(DamagedText(library.problem));
        EnableEditorControls();
        return;
    }
    // The active PLC is counted from zero, while the question shows it from one: index 0 reads
    // "PLC-1" here, though the log entry writes plain "PLC".
    const std::string plcNumber = std::to_string(g_activePlc + 1);
    if (AfxMessageBox(Format(Tr6(kImportQuestionText).c_str(), name.c_str(), library.first, library.last,
                             destination, plcNumber.c_str(), library.description.c_str()),
                      MB_YESNO) != IDYES) {
        AfxMessageBox(Tr6(kImportCancelledText));
        EnableEditorControls();
        return;
    }
    // The count indexes library.blocks in the loop, so it must never be larger than that list.
    const int count = LibraryBlocksLoaded(destination, static_cast<int>(library.blocks.size()));
    bool complete = true;
    for (int i = 0; i < count; ++i) {
        PumpMessage();
        // Stopping here ends the import between two blocks. Those already written stay in the PLC,
        // as nothing in this method puts the former contents back.
        if (m_cancelled || IsEnded()) {
            complete = false;
            break;
        }
        // WriteCurrentBlock takes no arguments, so the block and its number must both be set in
        // the members before it is called. With destination 100 and three blocks, the loop writes
        // 100, 101 and 102, whatever numbers they had in the file.
        m_view.block = library.blocks[static_cast<std::size_t>(i)];
        m_blockNumber = static_cast<UINT>(destination + i);
        UpdateData(FALSE);
        if (!WriteCurrentBlock()) { // the refusal was reported
            complete = false;
            break;
        }
        SetDlgItemText(IDC_LOGIC_STATUS, Format("Restoring... %d", destination + i));
    }
    // After a full or a stopped import the editor returns to the first destination block and reads
    // it again, so the view no longer holds the block last handled by the loop.
    m_blockNumber = static_cast<UINT>(destination);
    UpdateData(FALSE);
    ReadBlock();
    // Only a complete import is announced and logged; a stopped one leaves no entry, even if some
    // blocks were written.
    if (complete) {
        AfxMessageBox(Tr6(kImportedText));
        AppendCopyMoveEraseLog(Format(kImportLogText.c_str(), name.c_str(), library.first, library.last,
                                      destination, PlcSuffix(g_activePlc)));
    }
    EnableEditorControls();
}
