/*
 * Edits point names through ten rows of controls that act as a window onto longer arrays. The rows
 * show the entries from m_startIdx on: copyToLocals loads them into the page fields and the
 * controls, and copyFromLocals takes them back before paging or OK goes on. The analog output
 * names have no pages and are bound straight to the caller's array. The analog box of a row
 * decides its label prefix and whether its configuration button is enabled. OK runs the names
 * through the name checker and closes only when none is refused.
 */
#include "wizards/qJnameIO.h"

#include "device/DeviceTexts.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/WizardTemplates.h"
#include "state/Language.h"
#include "state/RunMode.h"
#include "wizards/qJaiConfig.h"
#include "wizards/qJsetPoint.h"

namespace {

// The last page covers entries 31 to 40; a greater start would run past index 40, the end of the
// arrays.
constexpr int kLastPageStart = 31;
constexpr int kResetAiType = 4; // 0-10 Vdc
constexpr float kResetCalibration = 10.0f;

const Texts6 kCaption = {"qJ nombre de entradas y salidas", "qJ name of inputs and outputs",
                         W("qJ nom des entrées et sorties"), W("qJ Namen der Ein- und Ausgänge"),
                         "qJ nome degli ingressi e delle uscite", "qJ naam van ingangen en uitgangen"};
const Texts6 kInputsTitle = {"Entradas universales", "Universal inputs", W("Entrées universelles"),
                             W("Universaleingänge"), "Ingressi universali", "Universele ingangen"};
const Texts6 kOutputsTitle = {"Salidas binarias", "Binary outputs", "Sorties binaires", W("Binärausgänge"),
                              "Uscite binarie", "Binaire uitgangen"};
const Texts6 kAoTitle = {W("Salidas analógicas"), "Analog outputs", "Sorties analogiques", W("Analogausgänge"),
                         "Uscite analogiche", "Analoge uitgangen"};
const Texts6 kInitCaption = {"qJ Nombrar entradas y salidas", "qJ Name inputs and outputs",
                             W("qJ Nommer les entrées et sorties"), W("qJ Ein- und Ausgänge benennen"),
                             "qJ Nominare ingressi e uscite", "qJ Ingangen en uitgangen benoemen"};
const Texts6 kExit = {"Salir", "Exit", "Quitter", "Beenden", "Esci", "Afsluiten"};

} // namespace

QjLabelPrefixes LabelPrefixes(int language) {
    // The numbers follow the order of the six-text tables: 0 Spanish, 1 English, 2 French, 3
    // German, 4 Italian, 5 Dutch. English and any unknown number take the default.
    switch (language) {
    case 0:
    case 2: return {"EA_", "EB_", "SA_", "SB_"};
    case 3: return {"AE_", "BE_", "AA_", "BA_"};
    case 4: return {"IA_", "IB_", "UA_", "UB_"};
    case 5: return {"AI_", "BI_", "AU_", "BU_"};
    default: return {"AI_", "BI_", "AO_", "BO_"};
    }
}

CqJnameIO::CqJnameIO(CWnd* parent) : CDialogEx(IDD_QJ_NAME_IO, parent) {
    m_analogOutputNames.fill(kFreeNameSlot);
    ON_BN_CLICKED(IDC_QJ_PREVIOUS, &CqJnameIO::OnBnClickedPrevious);
    ON_BN_CLICKED(IDC_QJ_NEXT, &CqJnameIO::OnBnClickedNext);
    ON_BN_CLICKED(IDC_QJ_NAMES_OK, &CqJnameIO::OnBnClickedOk);
    // The range ends at the analog output label of the last row, so it can span controls other
    // than boxes and configuration buttons; OnRowButton picks out those two kinds by id.
    ON_CONTROL_RANGE(BN_CLICKED, IDC_QJ_ANALOG_1, QjNameRowControls(kQjNameRows).aoLabel, &CqJnameIO::OnRowButton);
}

void CqJnameIO::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    for (int r = 1; r <= kQjNameRows; ++r) {
        const QjNameRow row = QjNameRowControls(r);
        const auto i = static_cast<std::size_t>(r - 1);
        DDX_Text(pDX, row.inputName, m_pageInputNames[i]);
        DDV_MaxChars(pDX, m_pageInputNames[i], 32);
        DDX_Check(pDX, row.analog, m_pageAnalog[i]);
        DDX_Text(pDX, row.outputName, m_pageOutputNames[i]);
        DDV_MaxChars(pDX, m_pageOutputNames[i], 32);
        DDX_Text(pDX, row.aoName, m_analogOutputNames[i]);
        DDV_MaxChars(pDX, m_analogOutputNames[i], 32);
    }
}

// Overwrites whatever the caller has stored, so it belongs before the first name is filled in. The
// analog output names are left as they are.
void CqJnameIO::ResetEntries() {
    for (QjInputEntry& entry : m_entries)
        entry = {kFreeNameSlot, 0, kResetAiType, kResetCalibration};
    m_binaryOutputNames.fill(kFreeNameSlot);
}

// --- initialisation ---

BOOL CqJnameIO::OnInitDialog() {
    CDialogEx::OnInitDialog();
    m_startIdx = 1;
    ShowPage();
    // RefreshPageLabels, reached through ShowPage, sets its own title and cancel caption. Written
    // after it, the opening texts stand until the next refresh.
    SetWindowText(Tr6(kInitCaption));
    SetDlgItemText(IDC_QJ_TITLE_INPUTS, Tr6(kInputsTitle));
    SetDlgItemText(IDC_QJ_TITLE_OUTPUTS, Tr6(kOutputsTitle));
    SetDlgItemText(IDC_QJ_TITLE_AO, Tr6(kAoTitle));
    SetDlgItemText(IDC_QJ_PREVIOUS, "<<<");
    SetDlgItemText(IDC_QJ_NEXT, ">>> ");
    SetDlgItemText(IDC_QJ_NAMES_OK, "Ok");
    SetDlgItemText(IDCANCEL, Tr6(kExit));
    return TRUE;
}

// The page of m_startIdx into the rows, each row's "Config." by its box, the labels.
void CqJnameIO::ShowPage() {
    // Has to come first: OnBnClickedAnalog reads the controls back into the page fields, and would
    // otherwise pick up the rows of the page just left.
    copyToLocals();
    for (int r = 1; r <= kQjNameRows; ++r)
        OnBnClickedAnalog(r);
    RefreshPageLabels();
}

void CqJnameIO::RefreshPageLabels() {
    const QjLabelPrefixes prefix = LabelPrefixes(g_language);
    for (int r = 1; r <= kQjNameRows; ++r) {
        const QjNameRow row = QjNameRowControls(r);
        // Row 3 of the page starting at 11 is point 13. Analog outputs are numbered by the row
        // alone, since they are the same on every page.
        const int n = m_startIdx + r - 1;
        const bool analog = m_pageAnalog[static_cast<std::size_t>(r - 1)] != 0;
        SetDlgItemText(row.inputLabel, Format("%s%d", analog ? prefix.analogInput : prefix.binaryInput, n));
        SetDlgItemText(row.outputLabel, Format("%s%d", prefix.binaryOutput, n));
        SetDlgItemText(row.aoLabel, Format("%s%d", prefix.analogOutput, r));
    }
    SetWindowText(Tr6(kCaption));
    SetDlgItemText(IDC_QJ_TITLE_INPUTS, Tr6(kInputsTitle));
    SetDlgItemText(IDC_QJ_TITLE_OUTPUTS, Tr6(kOutputsTitle));
    SetDlgItemText(IDC_QJ_TITLE_AO, Tr6(kAoTitle));
    SetDlgItemText(IDCANCEL, Tr6(kCaptionCancel));
}

// --- entries and page ---

void CqJnameIO::copyToLocals() {
    if (m_startIdx < 1 || m_startIdx > kLastPageStart) {
        AfxMessageBox("Wrong m_startIdx copyToLocals()");
    } else {
        // With a start of 31, rows 0 to 9 reach entries 31 to 40.
        for (std::size_t r = 0; r < 10; ++r) {
            const QjInputEntry& entry = m_entries[static_cast<std::size_t>(m_startIdx) + r];
            m_pageInputNames[r] = entry.name;
            m_pageAnalog[r] = entry.analog;
            m_pageOutputNames[r] = m_binaryOutputNames[static_cast<std::size_t>(m_startIdx) + r];
        }
    }
    UpdateData(FALSE);
}

void CqJnameIO::copyFromLocals() {
    UpdateData(TRUE);
    if (m_startIdx < 1 || m_startIdx > kLastPageStart) {
        AfxMessageBox("Wrong m_startIdx copyFromLocals()");
        return;
    }
    for (std::size_t r = 0; r < 10; ++r) {
        QjInputEntry& entry = m_entries[static_cast<std::size_t>(m_startIdx) + r];
        entry.name = m_pageInputNames[r];
        entry.analog = m_pageAnalog[r];
        m_binaryOutputNames[static_cast<std::size_t>(m_startIdx) + r] = m_pageOutputNames[r];
    }
}

// --- handlers ---

void CqJnameIO::OnRowButton(UINT id) {
    for (int r = 1; r <= kQjNameRows; ++r) {
        const QjNameRow row = QjNameRowControls(r);
        if (static_cast<int>(id) == row.analog) OnBnClickedAnalog(r);
        if (static_cast<int>(id) == row.config) OnBnClickedConfig(r);
    }
}

void CqJnameIO::OnBnClickedAnalog(int row) {
    // m_pageAnalog still has the state from before the click until the controls are read.
    if (!UpdateData(TRUE)) return;
    GetDlgItem(QjNameRowControls(row).config)->EnableWindow(m_pageAnalog[static_cast<std::size_t>(row - 1)] != 0);
    RefreshPageLabels();
}

void CqJnameIO::OnBnClickedPrevious() {
    // A failed transfer, such as a name over 32 characters, stops the move before anything is
    // copied.
    if (!UpdateData(TRUE)) return;
    copyFromLocals();
    // Wraps round at the front: 11 goes to 1, and 1 goes to 31.
    m_startIdx = m_startIdx <= 10 ? kLastPageStart : m_startIdx - 10;
    ShowPage();
}

void CqJnameIO::OnBnClickedNext() {
    if (!UpdateData(TRUE)) return;
    copyFromLocals();
    // Wraps round at the end: 21 goes to 31, and 31 goes to 1.
    m_startIdx = m_startIdx > 21 ? 1 : m_startIdx + 10;
    ShowPage();
}

void CqJnameIO::OnBnClickedConfig(int row) {
    const int i = m_startIdx + row - 1;
    if (i < 1 || i > kQjInputs) {
        AfxMessageBox("Wrong idx OnBnClickedConfig()");
        return;
    }
    // Works on the entry itself, past the page fields. Only type and calibration change, which the
    // rows do not show, so the page needs no refresh.
    QjInputEntry& entry = m_entries[static_cast<std::size_t>(i)];
    CqJaiConfig config;
    config.m_inputNumber = i;
    config.m_calibration = entry.calibration;
    config.m_aiType = entry.aiType;
    if (config.DoModal() != IDOK) return;
    entry.aiType = config.m_aiType;
    entry.calibration = config.m_calibration;
}

// Every name given goes to the checker in order; the first one refused keeps the
// dialog open. A corrected name reaches its entry, and the page shows it.
void CqJnameIO::OnBnClickedOk() {
    if (!UpdateData(TRUE)) return;
    copyFromLocals();
    // A slot is free only when it is exactly the three spaces; an emptied field is not, and goes
    // to the checker.
    auto check = [](std::string& name) { return name == kFreeNameSlot || CheckNameWithChecker(name); };
    bool passed = true;
    for (int i = 1; passed && i <= kQjInputs; ++i)
        passed = check(m_entries[static_cast<std::size_t>(i)].name);
    for (int i = 1; passed && i <= kQjInputs; ++i)
        passed = check(m_binaryOutputNames[static_cast<std::size_t>(i)]);
    for (std::size_t i = 0; passed && i < m_analogOutputNames.size(); ++i)
        passed = check(m_analogOutputNames[i]);
    if (passed) {
        EndDialog(IDOK);
        return;
    }
    // Corrections went into the entries while the page fields still have the old text. Without
    // this reload the next OK would copy the old names back over them.
    copyToLocals();
}
