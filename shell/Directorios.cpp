/*
 * Keeps two program paths in one-line text files and starts those programs with a single argument.
 * The dialog loads both paths into its members, shows them in the edits, lets the browser buttons
 * replace one, and writes both on OK. StartSpreadsheet and StartBrowser bypass the dialog and read
 * the file at each call.
 */
#include "shell/Directorios.h"

#include "device/DeviceTexts.h"
#include "platform/io/Paths.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/ShellTemplates.h"
#include "shell/ShellTexts.h"

namespace {

constexpr const char* kDefaultExcel = "C:\\Program Files\\Microsoft Office\\Office12\\excel.exe";
constexpr const char* kDefaultBrowser = "C:\\Program Files\\Mozilla Firefox\\firefox.exe";
constexpr std::size_t kPathLine = 400;

std::string Tq8Folder(const char* name) {
    return JoinPath(MapWindowsPath("c:\\helvane\\tq8"), name);
}

// The TQ8 folder is tried only when writing to the current folder fails; true when either write
// succeeds.
bool WritePathFile(const char* name, const std::string& path) {
    return WriteTextFile(name, path + "\n") || WriteTextFile(Tq8Folder(name), path + "\n");
}

ProcessResult StartConfigured(const std::string& program, const std::string& argument) {
    return StartProcess({MapWindowsPath(program), argument});
}

} // namespace

// An existing but empty file yields an empty string, not nullopt, so a caller's value_or default
// applies only when neither file opens.
std::optional<std::string> ReadPathFile(const char* name) {
    TextFile file;
    if (!file.Open(name, TextMode::Read) && !file.Open(Tq8Folder(name), TextMode::Read)) return std::nullopt;
    std::string line;
    if (!file.Gets(line, kPathLine)) line.clear();
    // "a.exe\r\n" becomes "a.exe"; a leftover line end would become part of the program path.
    if (const std::size_t end = line.find_first_of("\r\n"); end != std::string::npos) line.erase(end);
    return line;
}

ProcessResult StartSpreadsheet(const std::string& file) {
    return StartConfigured(ReadPathFile(kExcelPathFile).value_or(kDefaultExcel), file);
}

ProcessResult StartBrowser(const std::string& address) {
    return StartConfigured(ReadPathFile(kBrowserPathFile).value_or(kDefaultBrowser), address);
}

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
    ReadPathFiles();
    // Copies the members to the edits, so the files must be read first.
    UpdateData(FALSE);
    SetWindowText(Tr6(kDirectoriesTitle));
    SetDlgItemText(IDCANCEL, Tr6(kCaptionExit));
    SetDlgItemText(IDC_EXCEL_LABEL, Tr6(kExcelPathLabel));
    SetDlgItemText(IDC_BROWSER_LABEL, Tr6(kBrowserPathLabel));
    // Ends without OnOk, so the files stay unwritten; the caller must set m_autoClose before the
    // dialog starts.
    if (m_autoClose == 1) EndDialog(IDOK);
    return TRUE;
}

void CDirectorios::ReadPathFiles() {
    m_excelPath = ReadPathFile(kExcelPathFile).value_or(kDefaultExcel);
    m_browserPath = ReadPathFile(kBrowserPathFile).value_or(kDefaultBrowser);
}

void CDirectorios::SetBrowser(const char* path) {
    m_browserPath = path;
    // Updates this edit alone; UpdateData(FALSE) would also replace unsaved typing in the Excel
    // edit with the old m_excelPath.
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
    // Text over the length limit fails here: the dialog stays open and neither file is written.
    if (!UpdateData(TRUE)) return;
    WritePathFile(kExcelPathFile, m_excelPath);
    WritePathFile(kBrowserPathFile, m_browserPath);
    EndDialog(IDOK);
}
