/*
 * Exports one energy meter's points to a CSV file and hands that file to the spreadsheet program.
 * Opening the dialog opens the serial port and loads the remembered program path; the export
 * button then does the rest in one pass. It reads the points one after another, turns each value
 * into a line with BrenziaPointLine, closes the file and only then starts the program. A failure
 * on the way ends the pass with a message, and the path is stored only at its end.
 */
#include "views/Brenzia.h"

#include "device/ExternalPrograms.h"
#include "link/CommPort.h"
#include "link/Points.h"
#include "link/SendAndWait.h"
#include "platform/io/Encoding.h"
#include "platform/io/Paths.h"
#include "platform/io/Process.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/Views3Templates.h"
#include "state/Settings.h"

namespace {

constexpr int kPathChars = 255;
constexpr const char* kExportError = "Error al generar archivo con datos Brenzia.";
constexpr double kDemandScale = 5.0;

// Entry point - 1 names a point, so the order must follow the meter's object numbers: entry 0
// belongs to object 180, entry 49 to object 229.
constexpr std::array<const char*, kBrenziaPoints> kPointNames = {
    "KWH_base",       "KWH_inter",       "KWH_punta",        "KVAH_base",          "KVAH_inter",
    "KVAH_punta",     "DM_base",         "DM_inter_",        "DM_punta",           "minSinEnergia",
    "inicio_min",     "inicio_hora",     "inicio_dia",       "inicio_mes",         "antKWH_base",
    "antKWH_inter",   "antKWH_punta",    "antKVAH_base",     "antKVAH_inter",      "antKVAH_punta",
    "antDM_base",     "antDM_inter",     "antDM_punta",      "antMinSinEnergia",   "ant_inicio_min",
    "ant_inicio_hora", "ant_inicio_dia", "ant_inicio_mes",   "Voltaje_A-N",        "Voltaje_B-N",
    "Voltaje_C-N",    "Amperes_A",       "Amperes_B",        "Amperes_C",          "KW_totales",
    "KVA_totales",    "Factor_de_potencia", "KW_fase_A",     "KW_fase_B",          "KW_fase_C",
    "Tarifa_Actual",  "Voltaje_A-B",     "Voltaje_B-C",      "Voltaje_A-C",        "CAMB_PER_minutos R/W**",
    "CAMB_PER_horas R/W**", "CAMB_PER_dia R/W**", "CAMB_PER_mes R/W**", "x",           "x",
};

// The demand values, this and last period.
bool IsDemandPoint(int point) {
    // These one-based ranges are the DM_ and antDM_ entries of kPointNames; if the table is
    // reordered, they must move with it.
    return (point >= 7 && point <= 9) || (point >= 21 && point <= 23);
}

// The path file as the folder dialog keeps it: the current folder first, then the TQ8 folder.
void RememberSpreadsheetPath(const std::string& path) {
    // The second location is tried only when the first write fails, and a failure there is passed
    // over silently.
    if (WriteTextFile(kExcelPathFile, path + "\n")) return;
    WriteTextFile(JoinPath(MapWindowsPath("c:\\helvane\\tq8"), kExcelPathFile), path + "\n");
}

} // namespace

std::string BrenziaFileName(int busAddress) {
    return Format("brenzia_%d.csv", busAddress);
}

std::string BrenziaPointLine(int point, float value) {
    // A reading of 12.5 gives "Pt-7,62.500,DM_base" for point 7 but "Pt-1,12.500,KWH_base" for
    // point 1.
    const double shown = IsDemandPoint(point) ? static_cast<double>(value) * kDemandScale : static_cast<double>(value);
    // A point outside 1..50 gets an empty name, which keeps the index inside the table.
    const char* name = point >= 1 && point <= kBrenziaPoints ? kPointNames[static_cast<std::size_t>(point - 1)] : "";
    return Format("Pt-%d,%1.3f,%s\n", point, shown, name);
}

CBrenzia::CBrenzia() : CDeviceDialog(IDD_BRENZIA) {
    ON_BN_CLICKED(IDC_BRZ_EXPORT, &CBrenzia::ExportMeterCsv);
}

void CBrenzia::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BRZ_PROGRESS, m_progress);
    DDX_Text(pDX, IDC_BRZ_PATH, m_excelPath);
    DDV_MaxChars(pDX, m_excelPath, kPathChars);
    DDX_Radio(pDX, IDC_BRZ_METER_FIRST, m_meter);
}

BOOL CBrenzia::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    // Never part of a command-line run: the port message is a message box.
    if (OpenCommPort(g_portName, 1) != 0) {
        Tell(Tr6(kSerialPortErrorText));
        return TRUE;
    }
    // Without a stored path the field starts with the default program; UpdateData(FALSE) then puts
    // the member into the control.
    m_excelPath = ReadPathFile(kExcelPathFile).value_or(kDefaultExcel);
    UpdateData(FALSE);
    return TRUE;
}

void CBrenzia::ExportMeterCsv() {
    if (!UpdateData(TRUE)) return;
    // The radio index selects the bus address below, so an index outside the table, such as -1 for
    // no selection, must stop here.
    if (m_meter < 0 || m_meter >= kBrenziaMeters) return;
    const int address = kBrenziaAddresses[static_cast<std::size_t>(m_meter)];
    const std::string fileName = BrenziaFileName(address);
    TextFile file;
    if (!file.Open(fileName, TextMode::Write)) {
        Tell(kExportError);
        return;
    }
    m_progress.SetRange32(1, kBrenziaPoints);
    file.Printf("Brenzia %d\n", address);
    // The lambda ends the life of `meter` on both of its exits, before the file is closed or a
    // message box waits for the user.
    const bool read = [&] {
        // The meter answers at its own bus address.
        ScopedDeviceAddress meter(address);
        for (int p = 1; p <= kBrenziaPoints; ++p) {
            m_progress.SetPos(p - 1);
            SetDlgItemText(IDC_BRZ_STATUS, Format("Control direccion %d, punto remoto %d", address, p));
            float value = 0;
            if (ReadPointValue(0, address, kObjADF, p + kBrenziaFirstObject - 1, value) != kPointOk) return false;
            file.Puts(BrenziaPointLine(p, value));
        }
        return true;
    }();
    // A failed read leaves the lines read so far and starts nothing.
    if (!read) {
        file.Close();
        Tell(kExportError);
        return;
    }
    if (!file.Close()) {
        Tell(kExportError);
        return;
    }
    // The file has to be closed by now, because another process opens it. The path is stored
    // whether or not the program started.
    if (!StartProcess({MapWindowsPath(m_excelPath), fileName}).started)
        Tell(W("El archivo *.CSV fué creado\nHubo un error al cargar EXCEL, verifique la ruta."));
    RememberSpreadsheetPath(m_excelPath);
}
