/*
 * Lets the user edit two program paths, each kept in its own one-line file. Opening the dialog
 * loads both files into the members and from there into the edit fields; the browser buttons
 * overwrite the browser field only. Nothing reaches the files until OnOk has taken both fields
 * back through DoDataExchange and its length checks.
 */
#include "device/Directorios.h"

#include "device/DeviceTexts.h"
#include "device/ExternalPrograms.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/ShellTemplates.h"

namespace {

const Texts6 kDirectoriesTitle = {
    "Ajuste de rutas de directorios", "Directories path setup",         W("Réglage des chemins des dossiers"),
    "Verzeichnispfade einstellen",    "Impostazione percorsi cartelle", "Mappenpaden instellen",
};

const Texts6 kExcelPathLabel = {
    "Ruta para localizar Excel",  "Path to locate Excel", "Chemin pour trouver Excel", "Pfad zu Excel",
    "Percorso per trovare Excel", "Pad naar Excel",
};

const Texts6 kBrowserPathLabel = {
    "Ruta para localizar el navegador web",  "Path to locate web browser",
    "Chemin pour trouver le navigateur web", "Pfad zum Webbrowser",
    "Percorso per trovare il browser web",   "Pad naar de webbrowser",
};

} // namespace

CDirectorios::CDirectorios() : CDialog(IDD_DIRECTORIOS) {
    ON_BN_CLICKED(IDC_INTERNET_EXPLORER, &CDirectorios::OnInternetExplorer);
    ON_BN_CLICKED(IDC_FIREFOX, &CDirectorios::OnFirefox);
    ON_BN_CLICKED(IDC_CHROME, &CDirectorios::OnChrome);
    ON_BN_CLICKED(IDC_SAFARI, &CDirectorios::OnSafari);
    ON_BN_CLICKED(IDC_DIRECTORIES_OK, &CDirectorios::OnOk);
}

void CDirectorios::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_EXCEL_PATH, m_excelPath);
    DDV_MaxChars(pDX, m_excelPath, 400);
    DDX_Text(pDX, IDC_BROWSER_PATH, m_browserPath);
    DDV_MaxChars(pDX, m_browserPath, 400);
}

BOOL CDirectorios::OnInitDialog() {
    CDialog::OnInitDialog();
    // The members must be filled before UpdateData(FALSE), which copies them into the edit fields.
    ReadPathFiles();
    UpdateData(FALSE);
    SetWindowText(Tr6(kDirectoriesTitle));
    SetDlgItemText(IDCANCEL, Tr6(kCaptionExit));
    SetDlgItemText(IDC_EXCEL_LABEL, Tr6(kExcelPathLabel));
    SetDlgItemText(IDC_BROWSER_LABEL, Tr6(kBrowserPathLabel));
    // On this path no file is written: the caller finds the loaded paths in the two members.
    if (m_autoClose == 1) EndDialog(IDOK);
    return TRUE;
}

void CDirectorios::ReadPathFiles() {
    // The default stands in only for a file that cannot be opened. A file with an empty first line
    // gives an empty path, and value_or keeps it.
    m_excelPath = ReadPathFile(kExcelPathFile).value_or(kDefaultExcel);
    m_browserPath = ReadPathFile(kBrowserPathFile).value_or(kDefaultBrowser);
}

void CDirectorios::SetBrowser(const char* path) {
    m_browserPath = path;
    // Sets the one control directly. UpdateData(FALSE) would refresh both fields and so discard an
    // Excel path typed but not yet saved.
    SetDlgItemText(IDC_BROWSER_PATH, m_browserPath);
}

void CDirectorios::OnInternetExplorer() {
    SetBrowser("C:\\Program Files\\Internet Explorer\\iexplore.exe");
}

void CDirectorios::OnFirefox() {
    SetBrowser(kDefaultBrowser);
}

void CDirectorios::OnChrome() {
    SetBrowser("C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe");
}

void CDirectorios::OnSafari() {
    SetBrowser("C:\\Program Files\\Safari\\Safari.exe");
}

void CDirectorios::OnOk() {
    // UpdateData(TRUE) fails when a field breaks its length limit; the dialog then stays open and
    // neither file is touched.
    if (!UpdateData(TRUE)) return;
    WritePathFile(kExcelPathFile, m_excelPath);
    WritePathFile(kBrowserPathFile, m_browserPath);
    EndDialog(IDOK);
}
