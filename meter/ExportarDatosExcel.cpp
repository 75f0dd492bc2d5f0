/*
 * Runs the export dialog for the older meters. Opening it identifies the meter and ends the dialog
 * for another kind; the export button then checks that the meter answers, reads the registers one
 * at a time and writes their text as it goes. The file is closed before the PDF converter and the
 * spreadsheet are started on it. The port is opened separately for identification and for export,
 * and each way out after opening must close it again.
 */
#include "meter/ExportarDatosExcel.h"

#include "meter/EnergyExport.h"
#include "meter/KwatrixState.h"
#include "meter/MeterMap.h"
#include "meter/MeterPort.h"
#include "meter/OlderMeterGate.h"
#include "meter/Points.h"
#include "meter/SendAndWait.h"
#include "platform/io/Paths.h"
#include "platform/io/Process.h"
#include "platform/io/TextFile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WaitCursor.h"
#include "resources/kwatrix/EnergyTemplates.h"
#include "state/BusAddress.h"

namespace kwatrix {

namespace {

// A nonzero result from ReadPoint means that the read failed. The register then becomes a missing
// Reading, so the initial 0 is never exported as if it had been measured.
Reading ReadRegister(int index) {
    float value = 0;
    if (ReadPoint(g_busAddress, kPointFloat, index, value) != 0) return std::nullopt;
    return value;
}

} // namespace

// "Create PDF file" starts ticked where the converter is there to start.
CExportarDatosExcel::CExportarDatosExcel()
    : CDialog(IDD_EXPORTAR_DATOS_EXCEL), m_pdf(ProgramExists(kPdfConverter) ? 1 : 0) {
    ON_BN_CLICKED(IDC_EXPORT, &CExportarDatosExcel::ExportEnergyData);
}

void CExportarDatosExcel::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_EXPORT_FILE, m_fileName);
    DDX_Text(pDX, IDC_EXCEL_PATH, m_excelPath);
    DDX_Check(pDX, IDC_EXPORT_ENERGY, m_energy);
    DDX_Check(pDX, IDC_EXPORT_INSTANT, m_instant);
    DDX_Check(pDX, IDC_OPEN_EXCEL, m_openExcel);
    DDX_Check(pDX, IDC_EXPORT_COST, m_cost);
    DDX_Check(pDX, IDC_CREATE_PDF, m_pdf);
}

// The default is used when the file does not open or gives no line. A line that holds nothing but
// its line end gives an empty path instead; one without a line end is kept whole, as substr takes
// npos to mean the rest.
std::string ReadSpreadsheetPath() {
    TextFile file;
    std::string line;
    if (file.OpenToRead(kSpreadsheetPathFile, 4096) && file.Gets(line, 250))
        return line.substr(0, line.find_first_of("\r\n"));
    return kDefaultSpreadsheet;
}

void SaveSpreadsheetPath(const std::string& path) {
    WriteTextFile(kSpreadsheetPathFile, path + "\n");
}

ProcessResult OpenInSpreadsheet(const std::string& programPath, const std::string& file) {
    const std::string program = MapWindowsPath(programPath);
    // Once the named program exists its result is final: a failed start is returned as it is,
    // without trying the desktop's program.
    if (ProgramExists(program)) return StartProcess({program, file}, {.detached = true});
    CWaitCursor wait; // the opener is given a moment to say whether it found a program
    // xdg-open would put a terminal program of the desktop's in a bare terminal
    // window: the file is shown as the reports are instead.
    const bool terminalProgram = DesktopProgramRunsInTerminal(file);
    // When the desktop's program is skipped, an empty result stands in for it, so that it adds no
    // reason to the message built below.
    const ProcessResult desktop =
        terminalProgram ? ProcessResult{} : OpenWithDesktop(file, kDesktopOpenerSettleMs);
    if (OpenedTheFile(desktop)) return desktop;
    ProcessResult viewer = OpenTextViewer(file, kDesktopOpenerSettleMs);
    if (OpenedTheFile(viewer)) return viewer;
    // The reasons of both attempts are joined, "A; B", but a reason that both share is told once.
    std::string why = desktop.error;
    if (viewer.error != why) why += (why.empty() ? "" : "; ") + viewer.error;
    // The viewer may have started and still not have shown the file. Callers test started alone,
    // so it is cleared to make them report the failure.
    viewer.started = false;
    viewer.error = file + " was written but not opened: " + why;
    return viewer;
}

std::string StartFailureText(const char* text, const ProcessResult& result) {
    return std::string(text) + "\n" + result.error + ".";
}

// The port is opened for the identification alone, as each export opens it
// for its own reads.
BOOL CExportarDatosExcel::OnInitDialog() {
    // The path must be set before the base class call, which copies the members into the controls
    // through DoDataExchange.
    m_excelPath = ReadSpreadsheetPath();
    const BOOL shown = CDialog::OnInitDialog();
    OpenCommPort(g_portName, 1);
    const bool older = IdentifiesAsOlderMeter(); // a Pw31's registers here are other quantities
    OpenCommPort(g_portName, 0);
    if (!older) EndDialog(IDCANCEL);
    return shown;
}

void CExportarDatosExcel::Status(const std::string& text) {
    SetDlgItemText(IDC_EXPORT_STATUS, text);
}

void CExportarDatosExcel::Progress(int position) {
    static_cast<CProgressCtrl*>(GetDlgItem(IDC_EXPORT_PROGRESS))->SetPos(position);
}

void CExportarDatosExcel::ExportEnergyData() {
    // Copies the controls into the members, which are all that the rest of the export looks at.
    if (!UpdateData(TRUE)) return;
    if (!m_energy && !m_instant) return; // "Energy cost" alone starts nothing
    OpenCommPort(g_portName, 1);
    std::string reply;
    // The meter is tried before the file is opened, so one that does not answer leaves an earlier
    // export untouched.
    if (SendAndWait(kPresenceFrame, reply) != 0) {
        OpenCommPort(g_portName, 0);
        return;
    }
    ExportFile file;
    if (!file.Open(m_fileName)) {
        OpenCommPort(g_portName, 0);
        AfxMessageBox("Error opening file.");
        return;
    }
    // Both buttons stay disabled while the port and the file are in use, so that no second export
    // or cancel comes in between; they are enabled again before the result is reported.
    GetDlgItem(IDC_EXPORT)->EnableWindow(FALSE);
    GetDlgItem(IDCANCEL)->EnableWindow(FALSE);
    auto* bar = static_cast<CProgressCtrl*>(GetDlgItem(IDC_EXPORT_PROGRESS));
    // A failed write does not stop the reading: ExportFile remembers it, and Close reports it at
    // the end.
    auto put = [&](const std::string& text) { file.Put(text); };

    // The cost is computed from these registers, so with "Energy cost" ticked they are read, and
    // their lines written, even when "Energy values" is not.
    if (m_energy || m_cost) {
        bar->SetRange32(0, 27);
        PeriodRegisters registers;
        // The last index must not pass 27, the end of PeriodRegisters and of the bar's range.
        for (int i = 0; i <= kOldLastStart + 3; ++i) {
            registers[static_cast<std::size_t>(i)] = ReadRegister(i);
            put(EnergyBlockLine(registers, i));
            Status(Format("Energy values[%d]", i));
            Progress(i);
        }
        if (m_cost) {
            // Prices whose totals overflow are refused as a corrupt price file is.
            TariffPrices prices;
            // This starting value is the reason told when the prices load but CostBlocks refuses
            // them.
            TariffRefusal why = TariffRefusal::Overflow;
            const auto cost = ReadTariffPrices(kTariffPricesFile, prices, &why)
                                  ? CostBlocks(registers, prices)
                                  : std::nullopt;
            // Refused prices do not end the export: the file gets a note and the instantaneous
            // block still follows.
            if (!cost) {
                AfxMessageBox(std::string("Error reading tariffs.\n") + TariffRefusalText(why));
                put("\n*** Error reading tariffs ***\n");
            } else {
                put(*cost);
            }
        }
    }
    if (m_instant) {
        bar->SetRange32(0, 6);
        InstantRegisters r;
        // Each value is stored at its own register index, where the line functions look for it.
        // Every read must therefore come before the put that uses it, or the line would say "(not
        // read)".
        auto read = [&](int first, int count) {
            for (int i = first; i < first + count; ++i)
                r[static_cast<std::size_t>(i)] = ReadRegister(i);
        };
        Status("nInst readings, volts.");
        put("\nInst readings\n");
        Progress(1);
        read(kOldTariff, 1);
        put(InstantTariffLine(r[kOldTariff]));
        Progress(2);
        read(kOldVolts, 3);
        Progress(3);
        put(InstantVoltLines(r));
        Status("Leyendo amperajes...");
        Progress(4);
        read(kOldAmps, 3);
        put(InstantAmpLines(r));
        Status("Kilowatts...");
        Progress(5);
        read(kOldKw, 3);
        put(InstantKwLines(r));
        Status("Leyendo KW's, KVA's y FP...");
        Progress(6);
        read(kOldKwTotal, 3);
        put(InstantTotalLines(r));
    }

    Progress(0);
    Status("Ready.");
    // Close puts the finished file in place, so it has to come before the programs below open it
    // by name. The result is acted on only after the port is closed and the buttons are back.
    const bool saved = file.Close();
    OpenCommPort(g_portName, 0);
    GetDlgItem(IDC_EXPORT)->EnableWindow(TRUE);
    GetDlgItem(IDCANCEL)->EnableWindow(TRUE);
    if (!saved) {
        AfxMessageBox("Error opening file.");
        return;
    }

    // What did not start is told in one box.
    std::string failed;
    if (m_pdf)
        if (const ProcessResult pdf = StartProcess({kPdfConverter, m_fileName}, {.detached = true}); !pdf.started)
            failed = StartFailureText("Error creating PDF.", pdf);
    if (m_openExcel)
        if (const ProcessResult sheet = OpenInSpreadsheet(m_excelPath, m_fileName); !sheet.started)
            failed += (failed.empty() ? "" : "\n\n") + StartFailureText("Error loading Excel.", sheet);
    if (!failed.empty()) AfxMessageBox(failed);
    // Reached even when a program did not start, but not when the file could not be saved.
    SaveSpreadsheetPath(m_excelPath);
}

} // namespace kwatrix
