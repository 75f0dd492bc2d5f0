/*
 * Lets the user copy, move or erase a group of blocks in the controller's program through a
 * dialog. OnOK freezes the fields into a Run, checks it with CheckGroupRange, asks for
 * confirmation and opens the port. GroupPlan then turns the run into single-block steps, whose
 * order matters for a move, and DoStep carries them out one by one through m_block. The first
 * failed read or write ends the run, and blocks already written stay as they are. m_running guards
 * the dialog meanwhile, because messages are still pumped between steps.
 */
#include "plc/CopyMoveClear.h"

#include "device/PortReport.h"
#include "link/CommPort.h"
#include "platform/io/Console.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "platform/ui/MessageLoop.h"
#include "plc/BlockTransfer.h"
#include "plc/CopyMoveEraseLog.h"
#include "resources/celmora/PlcToolTemplates.h"
#include "state/RunMode.h"
#include "state/Settings.h"

// --- range checks and the order of a run ---

GroupRefusal CheckGroupRange(int operation, int source, int destination, int count) {
    const int s = source;
    const int d = destination;
    const int n = count;
    // Equal blocks are tested first because the overlap test below uses strict comparisons on both
    // sides and would let s == d through. Erase has no destination to compare.
    if (operation != kGroupErase && s == d) return GroupRefusal::SameBlocks;
    switch (operation) {
    case kGroupCopy:
        // A copy must leave its source intact, so the two ranges may not share a block. With s =
        // 10 and n = 5 the source is 10 to 14: d = 14 is refused since 14 < 15, while d = 15 just
        // fits. The second half is the same test with the destination lying below the source.
        if ((s < d && d < s + n) || (d < s && s < d + n)) return GroupRefusal::CopyRange;
        // s + n is the first block after the range, not its last one: 5 blocks from 10 give 15,
        // though the last block touched is 14. The sum may equal kGroupRangeBound but not exceed
        // it.
        if (s + n > kGroupRangeBound || d + n > kGroupRangeBound) return GroupRefusal::CopyRange;
        break;
    case kGroupMove:
        // Overlap is allowed here, unlike for a copy, because GroupPlan orders the steps of a move
        // so that no block is overwritten before it has been read.
        if (s + n > kGroupRangeBound || d + n > kGroupRangeBound) return GroupRefusal::MoveRange;
        break;
    default:
        // Erase works on the source range alone, so the destination is left out of the check.
        if (s + n > kGroupRangeBound) return GroupRefusal::EraseRange;
        break;
    }
    return GroupRefusal::None;
}

// Each step names the block to read, the block to write and the block to clear afterwards. Block
// numbers start at 1, which leaves 0 free to mean that a step has no such part. A count of 0 gives
// an empty plan.
std::vector<GroupStep> GroupPlan(int operation, int source, int destination, int count) {
    std::vector<GroupStep> steps;
    for (int i = 0; i < count; ++i) {
        switch (operation) {
        case kGroupCopy:
            steps.push_back({source + i, destination + i, 0});
            break;
        case kGroupMove: {
            // Moving down runs from the first block up, moving up runs from the last block down,
            // so an overlapping move reads every block before a later write lands on it. Moving
            // 10-14 to 12-16 goes 14 to 16, 13 to 15, 12 to 14, 11 to 13, 10 to 12; the other way
            // round, 10 to 12 would destroy block 12 before it was moved.
            const int k = source > destination ? i : count - 1 - i;
            const int from = source + k;
            // Only source blocks outside the destination range are cleared; one inside it holds,
            // or is about to receive, a moved block. In the move of 10-14 to 12-16 that clears 11
            // and 10 and leaves 12 to 14 alone.
            const bool outside = from < destination || from > destination + count - 1;
            steps.push_back({from, destination + k, outside ? from : 0});
            break;
        }
        default:
            // Nothing is read for an erase: the 0 tells DoStep to build the block itself, and the
            // range to fill is passed in as the source.
            steps.push_back({0, source + i, 0});
            break;
        }
    }
    return steps;
}

// --- texts ---

namespace {

struct QuestionTexts {
    const char* one; // one block
    const char* range;
};

// The language order in this and the following tables is Spanish, English, French, German,
// Italian, Dutch. A new text has to keep it, since the entry is picked by position.
const Texts6 kSameBlocksText = {
    "Origen y destino no pueden ser el mismo.",
    "Source and destination can't be the same.",
    W("La source et la destination ne peuvent pas être identiques."),
    W("Quelle und Ziel können nicht gleich sein."),
    W("Origine e la destinazione non può essere lo stesso."),
    "Bron en bestemming kan niet hetzelfde zijn.",
};
const Texts6 kCopyRangeText = {
    W("Los rangos para copiar se traslapan o están fuera del rango máximo."),
    "The ranges to copy overlap or are outside range.",
    W("Les plages à copier se chevauchent ou sont hors gamme."),
    W("Die Bereiche zum Kopieren überlappen oder sind außerhalb des Bereichs."),
    "Le gamme di copiare sovrapposizione o sono fuori intervallo.",
    W("De bereiken overlapping kopiëren of buiten bereik."),
};
const Texts6 kMoveRangeText = {
    W("Los rangos para mover están fuera del rango máximo."),
    "The ranges to move instruction blocks are outside range.",
    W("Les plages à déplacer se chevauchent ou sont hors gamme."),
    W("Die Bereiche zum Bewegung überlappen oder sind außerhalb des Bereichs."),
    "Le gamme di mossa sovrapposizione o sono fuori intervallo.",
    "De bereiken overlapping verhuizing of buiten bereik.",
};
const Texts6 kEraseRangeText = {
    W("Los rangos para borrar están fuera del rango máximo número de bloques."),
    "The ranges for clear instruction blocks are outside of range.",
    W("Les plages pour les blocs d'instructions claires sont hors de portée."),
    W("Die Bereiche für klare Befehlsblöcke liegen außerhalb des Bereichs."),
    "Le gamme blocchi di istruzioni chiare sono al di fuori della gamma.",
    "De trajecten voor heldere instructieblokken buiten het bereik.",
};

// The default stands for EraseRange. GroupRefusal::None would also end up there, so callers test
// for it first, as OnOK does.
const std::string& RefusalText(GroupRefusal refusal) {
    switch (refusal) {
    case GroupRefusal::SameBlocks:
        return Tr6(kSameBlocksText);
    case GroupRefusal::CopyRange:
        return Tr6(kCopyRangeText);
    case GroupRefusal::MoveRange:
        return Tr6(kMoveRangeText);
    default:
        return Tr6(kEraseRangeText);
    }
}

// By language 0..5; any other value takes row 1.
const std::string kCopyQuestion[6][2] = {
    {W("COPIAR el bloque:\t\t[%d]\nal bloque:\t\t\t[%d]\n\n¿ Correcto ?"),
     W("COPIAR los bloques:\t\t[%d-%d]\nA los bloques:\t\t[%d-%d]\n\n¿ Correcto ?")},
    {"COPY block:\t\t[%d]\nTo block:\t\t\t[%d]\n\n OK ?",
     "COPY blocks:\t\t[%d-%d]\nTo Blocks:\t\t[%d-%d]\n\nOK ?"},
    {"COPIE bloc:\t\t[%d]\nPour bloc:\t\t\t[%d]\n\n OK ?",
     "COPIE blocs:\t\t[%d-%d]\nPour Blocs:\t\t[%d-%d]\n\nOK ?"},
    {"KOPIER block:\t\t[%d]\nZu block:\t\t\t[%d]\n\n OK ?",
     "KOPIER blocks:\t\t[%d-%d]\nZu nBlocks:\t\t[%d-%d]\n\nOK ?"},
    {"COPIA blocco:\t\t[%d]\nPer blocco:\t\t\t[%d]\n\n OK ?",
     "COPIA blocci:\t\t[%d-%d]\nPer blocci:\t\t[%d-%d]\n\nOK ?"},
    {"COPY blok:\t\t[%d]\nNaar blok:\t\t\t[%d]\n\n OK ?",
     "COPY blokken:\t\t[%d-%d]\nNaar nBloks:\t\t[%d-%d]\n\nOK ?"},
};
// The first column takes two numbers, source and destination; the second takes four, first and
// last source block, then first and last destination block. Question passes them in exactly this
// order, so a translation may not reorder its placeholders.
const std::string kMoveQuestion[6][2] = {
    {W("MOVER el bloque:\t\t[%d]\nAl bloque:\t\t\t[%d]\n\n¿ Correcto ?"),
     W("MOVER los bloques:\t\t[%d-%d]\nA los bloques:\t\t[%d-%d]\n\n¿ Correcto ?")},
    {"MOVE block:\t\t[%d]\nTo block:\t\t\t[%d]\n\nOK ?",
     "MOVE blocks:\t\t[%d-%d]\nTo blocks:\t\t[%d-%d]\n\nOK ?"},
    {W("Déplacer bloc:\t\t[%d]\nPour blocs:\t\t\t[%d]\n\nOK ?"),
     W("Déplacer blocs:\t\t[%d-%d]\nPour blocs:\t\t[%d-%d]\n\nOK ?")},
    {"Bewegung block:\t\t[%d]\nZu block:\t\t\t[%d]\n\nOK ?",
     "Bewegung block:\t\t[%d-%d]\nZu blocks:\t\t[%d-%d]\n\nOK ?"},
    {"Mossa blocco:\t\t[%d]\nPer blocco:\t\t\t[%d]\n\nOK ?",
     "Mossa blocci:\t\t[%d-%d]\nPer blocci:\t\t[%d-%d]\n\nOK ?"},
    {"Verhuizing blok:\t\t[%d]\nNaar blok:\t\t\t[%d]\n\nOK ?",
     "Verhuizing blokken:\t\t[%d-%d]\nNaar blok:\t\t[%d-%d]\n\nOK ?"},
};
// One block, range, fill 0, fill 255.
const std::string kEraseQuestion[6][4] = {
    {W("BORRAR el bloque:\t[%d]\n%s\n\n¿ Correcto ?"), W("BORRAR los bloques:\t[%d-%d]\n%s\n\n¿ Correcto ?"),
     "Bloques = NULO", "Bloques = FIN"},
    {"ERASE block:\t[%d]\n%s\n\nOK ?", "ERASE blocks:\t[%d-%d]\n%s\n\nOK ?", "Blocks = NULL", "Blocks = END"},
    {"Effacer bloc:\t[%d]\n%s\n\nOK ?", "Effacer les blocs:\t[%d-%d]\n%s\n\nOK ?", "Blocs = NULL",
     "Blocs = FIN"},
    {W("Block löschen:\t[%d]\n%s\n\nOK ?"), W("Blöcke löschen:\t[%d-%d]\n%s\n\nOK ?"), W("Blöcke = NULL"),
     W("Blöcke = ENDE")},
    {"Cancellare blocco:\t[%d]\n%s\n\nOK ?", "Cancellare i blocchi:\t[%d-%d]\n%s\n\nOK ?", "Blocchi = NULL",
     "Blocchi = FINE"},
    {"Wisblok:\t[%d]\n%s\n\nOK ?", "Wissen blokken:\t[%d-%d]\n%s\n\nOK ?", "Blokken = NULL",
     "Blokken = EINDE"},
};

// The question tables are plain arrays indexed directly, so an unexpected language value has to be
// turned into a valid row before it is used.
std::size_t LanguageRow() {
    return g_language >= 0 && g_language <= 5 ? static_cast<std::size_t>(g_language) : 1;
}

const Texts6 kMovedCallsText = {
    W("¡ Nota importante !\n\nEn los bloques movidos se encontro(aron) %d bloque(s) del tipo de llamar a "
      "subrutina.\n\nYa que estos bloques llaman a subrutinas en direcciones fijas hay que verificar que el "
      "número de bloque que llaman sea aún el correcto."),
    "Important note !\n\nInside the moved blocks %d subroutine call were found.\n\nBecause they call fixed "
    "addresses verify that the subroutine calls still call the desired block number.",
    W("Note importante: à l'intérieur des blocs déplacés, %d appel de sous-programme a été trouvé. Parce "
      "qu'ils appellent des adresses fixes, vérifiez que les appels de sous-programme appellent encore le "
      "numéro de bloc désiré."),
    W("Wichtiger Hinweis: Innerhalb der bewegten Blöcke wurde %d Unterprogrammaufruf gefunden. Weil sie "
      "feste "
      "Adressen aufrufen, verifizieren Sie, dass die Unterroutinenaufrufe immer noch die gewünschte "
      "Blocknummer aufrufen."),
    W("Nota importante: All'interno della chiamata d subroutine spostato blocchi %d sono stati trovati. "
      "Perché richiedono indirizzi fissi verificare che le chiamate subroutine ancora chiamare il numero del "
      "blocco desiderato."),
    "Belangrijke opmerking: Binnen de verplaatste blokken %d subroutine oproep werden gevonden. Omdat ze "
    "noemen vaste adressen te controleren of de subroutine oproepen nog steeds het gewenste blok nummer te "
    "bellen.",
};

// A run stops at the first block the controller did not answer or did not take.
const Texts6 kReadStoppedText = {
    W("No se pudo leer el bloque %d: la operación se detuvo en ese bloque."),
    "Block %d could not be read: the operation stopped at that block.",
    W("Le bloc %d n'a pas pu être lu : l'opération s'est arrêtée à ce bloc."),
    W("Block %d konnte nicht gelesen werden: der Vorgang wurde bei diesem Block angehalten."),
    W("Impossibile leggere il blocco %d: l'operazione si è fermata a quel blocco."),
    "Blok %d kon niet worden gelezen: de bewerking is bij dat blok gestopt.",
};
// The number is that of the block being written. For a move this can also be a source block, when
// the destination was taken but the clearing of the source failed.
const Texts6 kWriteStoppedText = {
    W("El controlador no aceptó el bloque %d: la operación se detuvo en ese bloque."),
    "The controller did not take block %d: the operation stopped at that block.",
    W("Le contrôleur n'a pas accepté le bloc %d : l'opération s'est arrêtée à ce bloc."),
    W("Die Steuerung hat Block %d nicht angenommen: der Vorgang wurde bei diesem Block angehalten."),
    W("Il controllore non ha accettato il blocco %d: l'operazione si è fermata a quel blocco."),
    "De controller heeft blok %d niet aangenomen: de bewerking is bij dat blok gestopt.",
};

// The OK button's caption per operation.
const Texts6 kCopyCaption = {"Copiar", "Copy", "Copie", "Kopieren", "Copia", W("Kopiëren")};
const Texts6 kMoveCaption = {"Mover", "Move", W("Déplacer"), "Bewegen", "Spostare", "Bewegen"};
const Texts6 kEraseCaption = {"Borrar", "Erase", "Effacer", W("Löschen"), "Cancellare", "Wissen"};

// The description is Spanish or English.
const char* Described(const char* spanish, const char* other) {
    return g_language == 0 ? spanish : other;
}

} // namespace

// --- the dialog ---

CCopyMoveClear::CCopyMoveClear(CWnd* parent) : CDialog(IDD_COPY_MOVE_CLEAR, parent) {
    ON_BN_CLICKED(IDC_CMC_COPY, &CCopyMoveClear::OnSelectCopy);
    ON_BN_CLICKED(IDC_CMC_MOVE, &CCopyMoveClear::OnSelectMove);
    ON_BN_CLICKED(IDC_CMC_ERASE, &CCopyMoveClear::OnSelectErase);
    ON_BN_CLICKED(IDC_CMC_FILL_END, &CCopyMoveClear::OnFillWithEnd);
    ON_BN_CLICKED(IDC_CMC_VIEW_LOG, &CCopyMoveClear::ViewCopyMoveEraseLog);
    ON_BN_CLICKED(IDC_CMC_CLEAR_LOG, &CCopyMoveClear::ClearCopyMoveEraseLog);
}

void CCopyMoveClear::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CMC_PROGRESS, m_progress);
    DDX_Check(pDX, IDC_CMC_FILL_END, m_fillWithEnd);
    DDX_Text(pDX, IDC_CMC_SOURCE, m_source);
    // The lower limit of 1 keeps 0 out of the plan, where it means that there is no block. A value
    // outside the limits makes UpdateData return FALSE, and both ShowSelection and OnOK then give
    // up.
    DDV_MinMaxUInt(pDX, m_source, 1, kProgramBlocks);
    DDX_Text(pDX, IDC_CMC_DESTINATION, m_destination);
    DDV_MinMaxUInt(pDX, m_destination, 1, kProgramBlocks);
    DDX_Text(pDX, IDC_CMC_COUNT, m_count);
    DDV_MinMaxUInt(pDX, m_count, 1, kGroupMaxCount);
    // The radio buttons are numbered from the copy button on, so their order in the dialog has to
    // match the values of kGroupCopy, kGroupMove and kGroupErase. With none selected the value is
    // -1, which OnOK turns down.
    DDX_Radio(pDX, IDC_CMC_COPY, m_operation);
}

// The description follows the fields as they were before the editor's block
// reaches them: it shows blocks 001 until something changes it.
BOOL CCopyMoveClear::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_operation == kGroupCopy)
        OnSelectCopy();
    else if (m_operation == kGroupMove)
        OnSelectMove();
    else if (m_operation == kGroupErase)
        OnSelectErase();
    // This has to follow the selection calls above: they read the controls back into the members
    // and would overwrite the start block. Source and destination begin equal, so a copy or move
    // is refused until one of them is changed.
    m_source = static_cast<UINT>(g_copyMoveStartBlock);
    m_destination = static_cast<UINT>(g_copyMoveStartBlock);
    UpdateData(FALSE);
    m_progress.SetRange(1, kGroupMaxCount);
    m_progress.SetPos(0);
    return TRUE;
}

void CCopyMoveClear::OnSelectCopy() {
    ShowSelection(false);
}
void CCopyMoveClear::OnSelectMove() {
    ShowSelection(false);
}
void CCopyMoveClear::OnSelectErase() {
    ShowSelection(true);
}
void CCopyMoveClear::OnFillWithEnd() {
    // The fill choice matters only for an erase, so a click on it just rebuilds the erase
    // description with the new fill.
    OnSelectErase();
}

void CCopyMoveClear::ShowSelection(bool erase) {
    GetDlgItem(IDC_CMC_FILL_END)->EnableWindow(erase ? TRUE : FALSE);
    GetDlgItem(IDC_CMC_DESTINATION)->EnableWindow(erase ? FALSE : TRUE);
    // The enabled state above is already switched when a field fails its check; the description
    // and the button caption then keep their former text. m_operation is refreshed by this call
    // too, so it may only be tested afterwards.
    if (!UpdateData(TRUE)) return;
    const int n = static_cast<int>(m_count);
    const int s = static_cast<int>(m_source);
    const int d = static_cast<int>(m_destination);
    const Texts6* caption = &kEraseCaption;
    if (erase) {
        if (m_fillWithEnd)
            m_statusText = Format(Described("Borrar %d bloque(s), comenzando en:[%03d], llenar con END",
                                            "Erase %d block(s), starting on:[%03d], fill with con END"),
                                  n, s);
        else
            m_statusText = Format(Described("Borrar %d bloque(s), comenzando en:[%03d], llenar con NULL",
                                            "Erase %d block(s), starting on:[%03d], fill with NULL"),
                                  n, s);
    } else if (m_operation == kGroupMove) {
        m_statusText = Format(Described("Mover %d bloque(s), inicio:[%03d] --> destino:[%03d]",
                                        "Move %d blocks(s), from:[%03d] --> to:[%03d]"),
                              n, s, d);
        caption = &kMoveCaption;
    } else {
        m_statusText = Format(Described("Copiar %d bloque(s), inicio:[%03d] --> destino:[%03d]",
                                        "Copy %d block(s), from:[%03d] --> to:[%03d]"),
                              n, s, d);
        caption = &kCopyCaption;
    }
    SetDlgItemText(IDC_CMC_STATUS, m_statusText);
    GetDlgItem(IDOK)->SetWindowText(Tr6(*caption));
}

std::string CCopyMoveClear::Question(const Run& run) const {
    const std::size_t row = LanguageRow();
    const int s = run.source;
    const int d = run.destination;
    // Distance from the first to the last block: 3 blocks copied from 10 to 20 give 2, and the
    // question reads 10-12 and 20-22.
    const int last = run.count - 1;
    const bool one = run.count == 1;
    if (run.operation == kGroupErase) {
        const std::string& fill = kEraseQuestion[row][run.fillWithEnd ? 3 : 2];
        return one ? Format(kEraseQuestion[row][0].c_str(), s, fill.c_str())
                   : Format(kEraseQuestion[row][1].c_str(), s, s + last, fill.c_str());
    }
    const std::string(&texts)[2] = run.operation == kGroupMove ? kMoveQuestion[row] : kCopyQuestion[row];
    return one ? Format(texts[0].c_str(), s, d) : Format(texts[1].c_str(), s, s + last, d, d + last);
}

// Nothing the user does meanwhile may change the run: every control stays off.
void CCopyMoveClear::EnableFields(bool enable) {
    static constexpr int kControls[] = {IDC_CMC_COPY,      IDC_CMC_MOVE,  IDC_CMC_ERASE,
                                        IDC_CMC_SOURCE,    IDC_CMC_COUNT, IDC_CMC_VIEW_LOG,
                                        IDC_CMC_CLEAR_LOG, IDOK,          IDCANCEL};
    for (int id : kControls)
        GetDlgItem(id)->EnableWindow(enable ? TRUE : FALSE);
    // These two depend on the operation as well: the fill applies only to an erase and the
    // destination only to a copy or move, so enabling must not switch on both.
    const bool erase = m_operation == kGroupErase;
    GetDlgItem(IDC_CMC_FILL_END)->EnableWindow(enable && erase ? TRUE : FALSE);
    GetDlgItem(IDC_CMC_DESTINATION)->EnableWindow(enable && !erase ? TRUE : FALSE);
}

void CCopyMoveClear::OnOK() {
    // m_running is tested first because PumpMessage can deliver another OK during a run, which
    // would otherwise start a second run inside the first.
    if (m_running || !UpdateData(TRUE)) return;
    // The run works on this copy, so the confirmed question, the plan and the log entry all
    // describe the same values whatever happens to the members later.
    const Run run{m_operation, static_cast<int>(m_source), static_cast<int>(m_destination),
                  static_cast<int>(m_count), m_fillWithEnd != 0};
    if (run.operation < kGroupCopy || run.operation > kGroupErase) return;
    const GroupRefusal refusal = CheckGroupRange(run.operation, run.source, run.destination, run.count);
    if (refusal != GroupRefusal::None) {
        AfxMessageBox(RefusalText(refusal));
        return;
    }
    const std::string question = Question(run);
    if (AfxMessageBox(question, MB_YESNO) != IDYES) return;

    BeginWaitCursor();
    // The second argument opens the port with 1 and closes it with 0; a result other than 0 counts
    // as failure. Nothing has been written at this point, so the dialog can simply end.
    if (OpenCommPort(g_portName, 1) != 0) {
        EndWaitCursor();
        ReportPortOpenFailure(kPlcPortErrorText);
        EndDialog(IDCANCEL);
        return;
    }
    m_running = true;
    // The controls stay off until the dialog closes, since both ways out of the run end it.
    EnableFields(false);
    m_progress.SetRange(1, static_cast<short>(run.count));
    const std::vector<GroupStep> plan = GroupPlan(run.operation, run.source, run.destination, run.count);
    int movedCalls = 0;
    bool complete = true;
    for (std::size_t i = 0; i < plan.size() && complete; ++i) {
        // Handles window messages between blocks so that the dialog can repaint during a long run.
        // Input can get through as well, which is why OnOK and OnCancel look at m_running.
        PumpMessage();
        m_progress.SetPos(static_cast<int>(i));
        complete = DoStep(run, plan[i], movedCalls);
        SetDlgItemText(IDC_CMC_STATUS, m_statusText);
    }
    // Reached after a full run and after a stopped one alike, so the port is closed before any
    // outcome is acted on.
    OpenCommPort(g_portName, 0);
    EndWaitCursor();
    m_running = false;
    if (!complete) {
        EndDialog(IDCANCEL);
        return;
    }
    // Only a complete run is logged, with the text the user confirmed. A run that stopped at its
    // fourth step leaves three changed steps behind and no entry.
    AppendCopyMoveEraseLog(question);
    if (run.operation == kGroupMove && movedCalls != 0)
        AfxMessageBox(Format(Tr6(kMovedCallsText).c_str(), movedCalls), MB_OK);
    EndDialog(IDOK);
}

// Carries out one step in the fixed order read, write, clear. A move thus has its block stored at
// the destination before the source is cleared, and a failed clear leaves it in both places
// instead of losing it. On failure the status text still shows the previous step.
bool CCopyMoveClear::DoStep(const Run& run, const GroupStep& step, int& movedCalls) {
    if (step.read != 0) {
        m_blockNumber = static_cast<UINT>(step.read);
        if (!ReadBlockAt(step.read, m_block)) {
            ReportStop(true, step.read);
            return false;
        }
        // Calls are counted as they are read, while m_block still holds the moved block. Their
        // targets are not adjusted, so OnOK shows the count after the run and asks the user to
        // verify them.
        if (run.operation == kGroupMove && FlowOf(m_block.type) == BlockFlow::Call) ++movedCalls;
    } else {
        // Only erase steps come here. The empty block is the NULL fill, and for the other fill
        // just its type changes.
        m_block = LogicBlock{};
        if (run.fillWithEnd) m_block.type = kTypeEnd;
    }
    m_blockNumber = static_cast<UINT>(step.write);
    if (!WriteBlockAt(step.write, m_block)) {
        ReportStop(false, step.write);
        return false;
    }
    // Set only for move steps. m_block is reused for the empty block, so this may not come before
    // the write above.
    if (step.clear != 0) {
        m_block = LogicBlock{}; // the NULL instruction, whatever the fill
        m_blockNumber = static_cast<UINT>(step.clear);
        if (!WriteBlockAt(step.clear, m_block)) {
            ReportStop(false, step.clear);
            return false;
        }
    }
    if (run.operation == kGroupCopy)
        m_statusText = Format("Copiando/Copying #:[%03d] --> [%03d]", step.read, step.write);
    else if (run.operation == kGroupMove)
        m_statusText = Format("Moviendo/Moving #:[%03d] --> [%03d]", step.read, step.write);
    else
        m_statusText = Format("Borrando/Erasing #:[%03d]", step.write);
    return true;
}

// The box appears while the port is open and m_running is set; OnOK releases both once DoStep has
// returned false.
void CCopyMoveClear::ReportStop(bool readFailed, int blockNumber) const {
    AfxMessageBox(Format(Tr6(readFailed ? kReadStoppedText : kWriteStoppedText).c_str(), blockNumber));
}

// Esc and the close box end nothing while a run goes on.
void CCopyMoveClear::OnCancel() {
    // A cancel pumped in during a run is dropped here, because OnOK is still working through its
    // plan and has the port to close before the dialog may end.
    if (m_running) return;
    CDialog::OnCancel();
}
