/*
 * Asks for the name, block range and description of a program library and lets the dialog close
 * with OK only when they hold together. Field limits are checked during the data exchange, then
 * the export click checks the name and the order of the blocks and asks for a confirmation. No
 * library is written here: the accepted values stay in the members for the caller, which must set
 * m_currentBlock before the dialog opens.
 */
#include "plc/PLCexport.h"

#include "device/LogicBlock.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "plc/LibraryFile.h"
#include "resources/celmora/PlcToolTemplates.h"
#include "state/Language.h"

namespace {

const Texts6 kReversedRangeText = {
    W("El bloque de inicio es mayor ó igual al bloque de fin.\n\nFavor de corregir."),
    "The start block is greater than or equal to the end block. Please correct.",
    W("Le bloc de démarrage est supérieur ou égal au bloc final. Corrigez s'il vous plaît."),
    W("Der Startblock ist größer oder gleich dem Endblock. Bitte korrigieren."),
    W("Il blocco iniziale è maggiore o uguale al blocco finale. Per favore Correggi."),
    "Startregel groter of gelijk is aan het eindblok. Corrigeer.",
};

// German shows the Dutch text.
const Texts6 kConfirmText = {
    W("Se creara la librería:\t%s\n\nIniciando en el bloque:\t%d\nTerminando en el bloque:\t%d\n\n¿Es "
      "correcta la información?"),
    "The library will be created: \t%s\n\n.Starting in the block: \t%d\nEnding in the block: \t%d\n\nIs the "
    "information correct?",
    W("La bibliothèque crééer: \t%s\n\n.A partir du bloc: \t%d\nMettre fin sur le bloc: "
      "\t%d\n\nL'information "
      "est correcte?"),
    "De bibliotheek werd gemaakt: \t%s\n\n.Beginnend op het blok: \t%d\neindigt op het blok: \t%d\n\nIs de "
    "informatie juist?",
    W("La biblioteca è stato creato: \t%s\n\n.A partire dal blocco: \t%d\nterminazione sul blocco: "
      "\t%d\n\nè l'informazione corretta?"),
    "De bibliotheek werd gemaakt: \t%s\n\n.Beginnend op het blok: \t%d\neindigt op het blok: \t%d\n\nIs de "
    "informatie juist?",
};

// The library is written into the project folder and nowhere else.
const Texts6 kNameRefusedText = {
    W("El nombre de la librería debe ser un nombre de archivo sin carpeta."),
    "The library name must be a file name without a folder.",
    W("Le nom de la bibliothèque doit être un nom de fichier sans dossier."),
    "Der Bibliotheksname muss ein Dateiname ohne Ordner sein.",
    "Il nome della libreria deve essere un nome di file senza cartella.",
    "De naam van de bibliotheek moet een bestandsnaam zonder map zijn.",
};

} // namespace

CPLCexport::CPLCexport(CWnd* parent) : CDialog(IDD_PLC_EXPORT, parent), m_libraryName(kDefaultLibraryName) {
    ON_BN_CLICKED(IDC_PLCEXP_EXPORT, &CPLCexport::OnExportLibrary);
}

// Each DDV check directly follows the DDX of its own field, because a failed check returns the
// focus to the field exchanged last.
void CPLCexport::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PLCEXP_NAME, m_libraryName);
    DDV_MaxChars(pDX, m_libraryName, kLibraryNameMax);
    DDX_Text(pDX, IDC_PLCEXP_START, m_startBlock);
    DDV_MinMaxInt(pDX, m_startBlock, 1, kProgramBlocks);
    DDX_Text(pDX, IDC_PLCEXP_LAST, m_lastBlock);
    DDV_MinMaxInt(pDX, m_lastBlock, 1, kProgramBlocks);
    DDX_Text(pDX, IDC_PLCEXP_DESCRIPTION, m_description);
    DDV_MaxChars(pDX, m_description, kLibraryDescriptionMax);
}

BOOL CPLCexport::OnInitDialog() {
    CDialog::OnInitDialog();
    // Both ends start at the block the editor was on. This comes after the base call and needs the
    // UpdateData(FALSE) below to reach the screen.
    m_startBlock = m_currentBlock;
    m_lastBlock = m_currentBlock;
    UpdateData(FALSE);
    return TRUE;
}

void CPLCexport::OnExportLibrary() {
    // A field out of its limits has already been reported by the exchange, so this just stops.
    if (!UpdateData(TRUE)) return;
    if (!IsPlainLibraryName(m_libraryName)) {
        AfxMessageBox(Tr6(kNameRefusedText));
        GotoDlgCtrl(GetDlgItem(IDC_PLCEXP_NAME));
        return;
    }
    // Equal numbers are refused too: 12 to 12 stops here, and 12 to 13 is the shortest range
    // accepted.
    if (m_startBlock >= m_lastBlock) {
        AfxMessageBox(Tr6(kReversedRangeText));
        return;
    }
    // Arguments are matched by position, so each translation must keep the order name, start, end.
    const std::string question =
        Format(Tr6(kConfirmText).c_str(), m_libraryName.c_str(), m_startBlock, m_lastBlock);
    // Any answer but Yes leaves the dialog open with its entries, ready to be corrected.
    if (AfxMessageBox(question, MB_YESNO) != IDYES) return;
    OnOK();
}
