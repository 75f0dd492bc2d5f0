/*
 * Edits either a short section label or a longer comment spread over consecutive program blocks;
 * block type and firmware version choose the branch on opening, the long-text check box on
 * accepting. A label returns to the editor as character codes in the shared record, with
 * g_instructionAccepted set. A comment goes out from here, block by block, through WriteBlockAt.
 * The free functions turn text into codes or block lists without touching the dialog, and
 * m_startBlock and m_blockCount, settled while opening, tell the later write where to begin and
 * how many old blocks to cover.
 */
#include "instructions/EtiquetaSeparadora.h"

#include <algorithm>

#include "device/InstructionExchange.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "plc/BlockTransfer.h"
#include "resources/celmora/InstructionTemplates.h"
#include "state/Identity.h"

namespace {

const Texts6 kNoSpaceText = {
    "No hay espacio para guardar el comentario",    "No space to store comment",
    "Pas d'espace pour enregistrer le commentaire", W("Kein Platz zum Speichern des Kommentars"),
    "Nessuno spazio per salvare il commento",       "Geen ruimte om het commentaar op te slaan",
};

// Five values fill this text by position: length, comment, blocks taken, first block, last block.
// A translation has to keep that order and the same %d and %s places, or the arguments no longer
// match.
const Texts6 kCommentOverwriteText = {
    W("Longitud del comentario (%d):\n[%s]\n\nLas siguientes [%d] instrucciones [%d-%d] serán sobreescritas "
      "con el "
      "comentario. \n¿Desea continuar?"),
    "Comment length (%d):\n[%s]\n\nThe next [%d] instructions [%d-%d] will be overwritten with the comment. "
    "\nDo "
    "you want to proceed?",
    W("Longueur du commentaire (%d):\n[%s]\n\nLes [%d] instructions suivantes [%d-%d] seront écrasées par le "
      "commentaire. \nVoulez-vous continuer?"),
    W("Kommentarlänge (%d):\n[%s]\n\nDie nächsten [%d] Anweisungen [%d-%d] werden mit dem Kommentar "
      "überschrieben. \nMöchten Sie fortfahren?"),
    "Lunghezza del commento (%d):\n[%s]\n\nLe prossime [%d] istruzioni [%d-%d] saranno sovrascritte con il "
    "commento. \nVuole procedere?",
    "Lengte van het commentaar (%d):\n[%s]\n\nDe volgende [%d] instructies [%d-%d] worden overschreven met "
    "het "
    "commentaar. \nWilt u doorgaan?",
};

// Blocks whose read failed show as blanks; the user is told which.
const Texts6 kUnreadText = {
    W("No se pudieron leer los bloques %s; se muestran en blanco."),
    "The blocks %s could not be read; they show as blanks.",
    W("Les blocs %s n'ont pas pu être lus; ils apparaissent en blanc."),
    W("Die Blöcke %s konnten nicht gelesen werden; sie erscheinen leer."),
    "Non è stato possibile leggere i blocchi %s; appaiono vuoti.",
    "De blokken %s konden niet worden gelezen; ze worden leeg getoond.",
};

const Texts6 kUnwrittenText = {
    "No se pudieron escribir los bloques %s.",      "The blocks %s could not be written.",
    W("Les blocs %s n'ont pas pu être écrits."),    "Die Blöcke %s konnten nicht geschrieben werden.",
    "Non è stato possibile scrivere i blocchi %s.", "De blokken %s konden niet worden geschreven.",
};

constexpr int kFirstPrintable = 32;
constexpr int kLastPrintable = 127;

bool Printable(int code) {
    return code >= kFirstPrintable && code <= kLastPrintable;
}

// Blocks 12 and 14 give "12, 14".
std::string BlockList(const std::vector<int>& blocks) {
    std::string list;
    for (int block : blocks)
        list += (list.empty() ? "" : ", ") + std::to_string(block);
    return list;
}

} // namespace

// The label "AB" gives 65, 66 and then seven 32s; characters past the ninth are dropped.
std::array<int, kSectionLabelLength> SectionLabelCodes(std::string_view label) {
    std::array<int, kSectionLabelLength> codes;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // Without the unsigned char cast, a character above 127 would turn negative where char is
        // signed.
        const int code = i < label.size() ? static_cast<unsigned char>(label[i]) : ' ';
        codes[i] = Printable(code) ? code : '*';
    }
    return codes;
}

std::string SectionLabelText(const std::array<int, kSectionLabelLength>& codes) {
    std::string text;
    for (int value : codes) {
        // Only the low byte counts, so 321 shows as 65, the letter A.
        const int code = value & 0xFF;
        text += Printable(code) ? static_cast<char>(code) : ' ';
    }
    return text;
}

// Rounds up. At the 7 characters a block that 105 over 15 blocks imply, 7 characters take 1 block,
// 8 take 2 and 105 take 15.
int CommentBlocksNeeded(int length) {
    return length <= 0 ? 1 : (length - 1) / kCommentCharsPerBlock + 1;
}

// A 10-character text takes 2 blocks; if the chain read before had 4, four writes result and the
// last two are empty blocks, so no remains of the old comment stay behind it.
std::vector<CommentBlockWrite> CommentChainWrites(int start, std::string_view text, int countRead) {
    const std::vector<LogicBlock> chain = CommentChainBlocks(text);
    const int needed = CommentBlocksNeeded(static_cast<int>(text.size()));
    countRead = std::min(countRead, kCommentMaxBlocks);
    if (countRead == 0) countRead = needed;
    const int count = std::max(needed, countRead);
    std::vector<CommentBlockWrite> writes;
    // Writes that would fall past the program's last block are left out, so the list can be
    // shorter than count.
    for (int k = 0; k < count && start + k <= kProgramBlocks; ++k) {
        const std::size_t at = static_cast<std::size_t>(k);
        writes.push_back({start + k, at < chain.size() ? chain[at] : LogicBlock{}});
    }
    return writes;
}

// A record block number below 1 is raised to 1, the first program block.
CEtiquetaSeparadora::CEtiquetaSeparadora(CWnd* parent)
    : CInstructionDialog(IDD_SECTION_LABEL, parent),
      m_startBlock(std::max(1, g_instructionExchange.blockNumber)) {
    ON_BN_CLICKED(IDC_INSTR_ACCEPT, &CEtiquetaSeparadora::OnAccept);
    ON_BN_CLICKED(IDC_SECT_ERASE, &CEtiquetaSeparadora::OnEraseText);
    ON_BN_CLICKED(IDC_SECT_LONG, &CEtiquetaSeparadora::OnLongTextToggle);
}

void CEtiquetaSeparadora::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SECT_LABEL, m_label);
    DDV_MaxChars(pDX, m_label, kSectionLabelLength);
    DDX_CBIndex(pDX, IDC_INSTR_TYPE, m_type);
    DDX_Check(pDX, IDC_SECT_LONG, m_longText);
    DDX_Text(pDX, IDC_SECT_LONG_TEXT, m_comment);
    DDV_MaxChars(pDX, m_comment, kCommentMaxLength);
}

BOOL CEtiquetaSeparadora::OnInitDialog() {
    CDialog::OnInitDialog();
    FillTypeList(*this);
    m_blockCount = 0;
    const InstructionExchangeRecord& r = g_instructionExchange;
    // On older firmware a COMMENT block falls through to the label branch, where the long-text
    // controls are not enabled.
    if (r.type == kTypeComment && g_firmwareVersion >= kFirmwareQuietDecode) {
        ReadCommentChain();
        return TRUE;
    }
    m_type = r.type;
    m_label = SectionLabelText({r.p1, r.p2, r.p3, r.p4, r.p5, r.p6, r.p7, r.p8, r.p9});
    UpdateData(FALSE);
    if (g_firmwareVersion >= kFirmwareQuietDecode) {
        EnableControl(*this, IDC_SECT_LONG, true);
        EnableControl(*this, IDC_SECT_LONG_TEXT, false);
    }
    return TRUE;
}

// The comment branch: the chain is read with the decode the block refresh uses.
void CEtiquetaSeparadora::ReadCommentChain() {
    const InstructionExchangeRecord& r = g_instructionExchange;
    EnableControl(*this, IDC_SECT_LONG, false);
    EnableControl(*this, IDC_SECT_LONG_TEXT, true);
    m_longText = 1;
    // The record's p1 carries both the position in the chain and the chain's length. The first
    // block is worked out from it too, and must be known before the chain is read.
    m_position = ChainPosition(r.p1);
    m_blockCount = ChainLength(r.p1);
    // Written from the chain's first block whichever block it was opened on.
    m_startBlock = ChainFirstBlock(m_startBlock, r.p1);
    const CommentChainRead chain = ::ReadCommentChain(m_startBlock, m_blockCount);
    m_comment = chain.text.substr(0, kCommentMaxLength);
    // The text is put on screen before the message, so the user sees the blanks the message speaks
    // of.
    UpdateData(FALSE);
    if (!chain.unread.empty())
        AfxMessageBox(Format(Tr6(kUnreadText).c_str(), BlockList(chain.unread).c_str()), MB_ICONINFORMATION);
}

bool CEtiquetaSeparadora::EditsType(int type) const {
    return type == kTypeSectionLabel;
}

void CEtiquetaSeparadora::OnEraseText() {
    m_label = std::string(kSectionLabelLength, ' ');
    UpdateData(FALSE);
    m_label.clear();
    m_comment.clear();
    UpdateData(FALSE);
}

void CEtiquetaSeparadora::OnLongTextToggle() {
    if (!UpdateData(TRUE)) return;
    // Label and long text exclude each other: ticking the box opens one field and closes the
    // other, and OnAccept follows the same flag.
    EnableControl(*this, IDC_SECT_LONG_TEXT, m_longText != 0);
    EnableControl(*this, IDC_SECT_LABEL, m_longText == 0);
}

void CEtiquetaSeparadora::OnAccept() {
    if (!UpdateData(TRUE)) return;
    if (m_longText)
        WriteCommentChain();
    else
        AcceptLabel();
}

// A refused type leaves the dialog open and the record unchanged.
void CEtiquetaSeparadora::AcceptLabel() {
    // A COMMENT opened below 2.74 selects no type: storing it would write -1, a program end.
    if (m_type != kTypeSectionLabel) {
        AfxMessageBox(Tr6(kTypeNotAllowedText));
        return;
    }
    const std::array<int, kSectionLabelLength> codes = SectionLabelCodes(m_label);
    InstructionExchangeRecord& r = g_instructionExchange;
    r.type = m_type;
    // Code i goes to p(i + 1), the order in which OnInitDialog reads the values back.
    int* const fields[] = {&r.p1, &r.p2, &r.p3, &r.p4, &r.p5, &r.p6, &r.p7, &r.p8, &r.p9};
    for (std::size_t i = 0; i < codes.size(); ++i)
        *fields[i] = codes[i];
    // The label is rebuilt from the codes, so the field shows the '*' that replaced a character
    // outside the range.
    m_label = SectionLabelText(codes);
    UpdateData(FALSE);
    g_instructionAccepted = 1;
    EndDialog(IDOK);
}

void CEtiquetaSeparadora::WriteCommentChain() {
    const std::string text = m_comment.substr(0, kCommentMaxLength);
    const int length = static_cast<int>(text.size());
    const int needed = CommentBlocksNeeded(length);
    // Checked before the question and before any write; the dialog stays open, so the text can
    // still be shortened.
    if (m_startBlock + needed > kProgramBlocks) {
        AfxMessageBox(Tr6(kNoSpaceText));
        return;
    }
    // A text of one block replaces only the chain's first block, so no overwrite of following
    // blocks has to be confirmed. A 10-character text from block 20 takes two, and the question
    // names [20-21].
    if (needed > 1) {
        const std::string question = Format(Tr6(kCommentOverwriteText).c_str(), length, text.c_str(), needed,
                                            m_startBlock, m_startBlock + needed - 1);
        // Declining closes the dialog with nothing sent.
        if (AfxMessageBox(question, MB_YESNO) != IDYES) {
            g_instructionAccepted = 0;
            EndDialog(IDCANCEL);
            return;
        }
    }
    std::vector<int> unwritten;
    {
        CWaitCursor wait;
        // A failed block does not stop the loop: the rest are still sent, and one message
        // afterwards lists the numbers that failed.
        for (const CommentBlockWrite& write : CommentChainWrites(m_startBlock, text, m_blockCount))
            if (!WriteBlockAt(write.blockNumber, write.block)) unwritten.push_back(write.blockNumber);
    }
    if (!unwritten.empty()) AfxMessageBox(Format(Tr6(kUnwrittenText).c_str(), BlockList(unwritten).c_str()));
    g_instructionAccepted = 0;
    EndDialog(IDOK);
}
