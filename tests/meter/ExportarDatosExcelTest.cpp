// The older meter's energy export against the simulated Pw29: the file byte for
// byte, the boxes that choose its blocks, a read that fails midway and files
// that cannot be written.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <vector>

#include "meter/ExportarDatosExcel.h"
#include "platform/io/TextFile.h"
#include "resources/kwatrix/EnergyTemplates.h"
#include "resources/kwatrix/KwatrixTemplates.h"
#include "tests/meter/MeterTestSupport.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/TextViewerGuard.h"

namespace {

using namespace kwatrix;

class EnergyExport : public DialogTest {
protected:
    EnergyExport() {
        RegisterKwatrixTemplates();
        PutFileBytes("tarifas.ini", "0.7129\n0.8527\n1.8143\n188.6700\n0.3000\n0.1500\n");
    }

    // Ticks the boxes given (the others cleared) and exports.
    void Export(const std::vector<int>& ticked, const std::string& fileName = "Datos_Pw29.CSV") {
        const std::vector<int> boxes = ticked;
        desktop.When(IDD_EXPORTAR_DATOS_EXCEL)
            .SetText(IDC_EXPORT_FILE, fileName)
            .Do([boxes](CDialog& d) {
                for (int box :
                     {IDC_EXPORT_ENERGY, IDC_EXPORT_INSTANT, IDC_OPEN_EXCEL, IDC_EXPORT_COST, IDC_CREATE_PDF})
                    d.CheckDlgButton(box, std::find(boxes.begin(), boxes.end(), box) != boxes.end());
            })
            .Click(IDC_EXPORT)
            .Escape();
        CExportarDatosExcel dialog;
        dialog.DoModal();
    }

    MeterLink link{{.meters = {PowerMeterConfig{.model = PowerMeterModel::Pw29, .direct = true}}}};
};

// The blocks as the simulated Pw29 gives them (the costs worked out by hand:
// FP (2840.5/3010.25 + 1520.25/1610 + 960.75/1010.5) / 3 = 94.6 %, a bonus of
// 1.22 % on 26002.67; the last period's DF 106.25 charged as 107 kW).
constexpr const char* kEnergyBlock =
    "Current period\r\nKWH base=,1520.250\r\nKWH Interm=,2840.500\r\nKWH peak=,960.750\r\n"
    "KVAH base=,1610.000\r\nKVAH Interm=,3010.250\r\nKVAH peak=,1010.500\r\nMD base=,62.500\r\n"
    "MD Interm=,91.250\r\nMD peak=,110.000\r\nMin. no power=,12\r\nPeriod 00:00 time 01/03\r\n\r\n"
    "Last period\r\nKWH base=,1490.000\r\nKWH Interm=,2790.750\r\nKWH peak=,940.250\r\n"
    "KVAH base=,1580.500\r\nKVAH Interm=,2960.000\r\nKVAH peak=,990.750\r\nMD base=,58.750\r\n"
    "MD Interm=,87.500\r\nMD peak=,106.250\r\nMin. no power=,45\r\nPeriod 00:00 time 01/02\r\n\r\n";
constexpr const char* kCurrentCost =
    "Tariff price current period\r\nInicio periodo 00:00 hrs del d\xED"
    "a 01/03\r\nKWh/KW,Precio,Total $\r\n"
    "1520.250,0.7129,1083.79,KWh BASE\r\n2840.500,0.8527,2422.09,KWh INTERM\r\n"
    "960.750,1.8143,1743.09,KWh PEAK\r\n62.500,,,DB  BASE\r\n91.250,,,DI  INTERM\r\n110.000,,,DP  PEAK\r\n"
    "110.000,188.67,20753.70,Demanda  KW,DF[110.000] = DP[110.000] + (FRI[0.300] * dDI_DP[0.000]) + "
    "(FRB[0.150] * dDB_DPI[0.000])\r\n94.6,FP,-317.47,Power factor bonus >= 90%\r\n,,25685.19,$ TOTAL\r\n";
constexpr const char* kLastCost =
    "Tariff price last period\r\nPeriod start 00:00 time 01/02\r\nKWh/KW,Precio,Total $\r\n"
    "1490.000,0.7129,1062.22,KWh BASE\r\n2790.750,0.8527,2379.67,KWh INTERM\r\n"
    "940.250,1.8143,1705.90,KWh PEAK\r\n58.750,,,DB  BASE\r\n87.500,,,DI  INTERM\r\n106.250,,,DP  PEAK\r\n"
    "107.000,188.67,20187.69,Demand KW,DF[106.250] = DP[106.250] + (FRI[0.300] * dDI_DP[0.000]) + "
    "(FRB[0.150] * dDB_DPI[0.000])\r\n94.5,FP,-300.74,Power factor bonus>= 90%\r\n,,25034.74,$ TOTAL\r\n";
constexpr const char* kInstantBlock =
    "\r\nInst readings\r\nTariff: ,INTERM / Summer\r\nVAC phase A-Neu.=,127.3\r\nVAC phase B-Neu.=,126.9\r\n"
    "VAC phase C-Neu.=,127.8\r\nVAC fase A-B=,220.3\r\nVAC fase B-C=,220.7\r\nVAC fase C-A=,221.1\r\n"
    "Amperes phase A=,41.2\r\nAmperes phase B=,39.8\r\nAmperes phase C=,43.1\r\nKilowatts phase A=,4.983\r\n"
    "Kilowatts phase B=,4.697\r\nKilowatts phase C=,5.288\r\nKiloVA fase A=,5.245\r\nKiloVA fase B=,5.051\r\n"
    "KiloVA fase C=,5.508\r\nKiloWatts total=,14.967\r\nKiloVA total=,15.804\r\nPower factor=,0.95\r\n";

// Every box as it opens: the three blocks, then the spreadsheet, which this
// computer does not have at the path that "pw31xl.ini" names: the desktop's
// program opens the file. No converter is installed here, so "Create PDF file"
// starts unticked and no export ends on its failure. The path goes back.
TEST_F(EnergyExport, EveryBoxWritesTheThreeBlocksAndOpensTheFile) {
    PutFileBytes("pw31xl.ini", "/nonexistent/excel\r\nsecond line\n");
    desktop.When(IDD_EXPORTAR_DATOS_EXCEL)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_EXPORT_FILE), "Datos_Pw29.CSV");
            EXPECT_EQ(d.GetDlgItemText(IDC_EXCEL_PATH), "/nonexistent/excel");
            for (int box : {IDC_EXPORT_ENERGY, IDC_EXPORT_INSTANT, IDC_OPEN_EXCEL, IDC_EXPORT_COST})
                EXPECT_TRUE(d.IsDlgButtonChecked(box)) << box;
            EXPECT_FALSE(d.IsDlgButtonChecked(IDC_CREATE_PDF));
        })
        .Click(IDC_EXPORT)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_EXPORT_STATUS), "Ready.");
            EXPECT_TRUE(d.GetDlgItem(IDC_EXPORT)->IsWindowEnabled());
        })
        .Escape();
    CExportarDatosExcel dialog;
    dialog.DoModal();
    EXPECT_EQ(link.File("Datos_Pw29.CSV"),
              std::string(kEnergyBlock).append(kCurrentCost).append(kLastCost).append(kInstantBlock));
    EXPECT_EQ(link.Desktop().Opened(), std::vector<std::string>{"Datos_Pw29.CSV"});
    EXPECT_TRUE(desktop.MessageBoxes().empty());
    EXPECT_EQ(link.File("pw31xl.ini"), "/nonexistent/excel\r\n");
    const auto frames = link.Frames();
    ASSERT_EQ(frames.size(), 1u + 1u + 28u + 13u);
    EXPECT_EQ(frames[0], Finished(">nn09cc\r")); // the identification as the dialog opens
    EXPECT_EQ(frames[1], Finished(">nnFcc\r"));
}

// A spreadsheet this computer has is started with the file, detached; without
// the desktop's opener or a text viewer, what did not start is told in one box.
TEST_F(EnergyExport, TheSpreadsheetOrTheDesktopsProgramOpensTheFile) {
    const std::string seen = link.Folder() + "/seen";
    PutFileBytes("sheet", "#!/bin/sh\nprintf '%s' \"$1\" > '" + seen + "'\n");
    ::chmod("sheet", 0755);
    PutFileBytes("pw31xl.ini", link.Folder() + "/sheet\n");
    Export({IDC_EXPORT_INSTANT, IDC_OPEN_EXCEL});
    EXPECT_TRUE(WaitUntil([&] { return FileBytes(seen) == "Datos_Pw29.CSV"; }, 5000)) << FileBytes(seen);
    EXPECT_TRUE(link.Desktop().Opened(0).empty());

    DesktopPrograms none(false);
    TextViewerGuard viewer(link.Folder());
    viewer.Missing();
    PutFileBytes("pw31xl.ini", "C:\\Program files\\Microsoft Office\\Office12\\excel.exe\n");
    desktop.AnswerMessageBox(IDOK, "Error creating PDF.\ncannot start a2pcons.exe: No such file or directory.\n\n"
                                   "Error loading Excel.\nDatos_Pw29.CSV was written but not opened: cannot start "
                                   "xdg-open: No such file or directory; cannot start /nonexistent/viewer: No such "
                                   "file or directory.");
    Export({IDC_EXPORT_INSTANT, IDC_OPEN_EXCEL, IDC_CREATE_PDF});
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u);
}

// Where the desktop's program for the file runs in a terminal, the file is shown
// as the reports are (the text viewer), not in a bare terminal window.
TEST_F(EnergyExport, ATerminalProgramOfTheDesktopsGivesWayToTheTextViewer) {
    const TextViewerGuard viewer(link.Folder());
    link.Desktop().TerminalProgramForEveryFile();
    Export({IDC_EXPORT_INSTANT, IDC_OPEN_EXCEL});
    EXPECT_EQ(viewer.Opened(), "Datos_Pw29.CSV");
    EXPECT_TRUE(link.Desktop().Opened(0).empty());
}

// Where the converter is installed, "Create PDF file" starts ticked and the
// converter gets the export's file.
TEST_F(EnergyExport, AnInstalledConverterIsTickedAndGetsTheFile) {
    link.Desktop().Install(kPdfConverter);
    desktop.When(IDD_EXPORTAR_DATOS_EXCEL)
        .Do([](CDialog& d) { EXPECT_TRUE(d.IsDlgButtonChecked(IDC_CREATE_PDF)); })
        .Click(IDC_EXPORT)
        .Escape();
    CExportarDatosExcel dialog;
    dialog.DoModal();
    EXPECT_EQ(link.Desktop().Noted(kPdfConverter), "Datos_Pw29.CSV\n");
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

TEST_F(EnergyExport, TheBoxesChooseTheBlocks) {
    struct Case {
        const char* what;
        std::vector<int> ticked;
        std::string file; // "" none
        std::size_t frames;
    };
    const std::string cost = std::string(kCurrentCost).append(kLastCost);
    const Case cases[] = {
        {"energy cost alone starts nothing", {IDC_EXPORT_COST}, "", 0},
        {"energy values", {IDC_EXPORT_ENERGY}, kEnergyBlock, 29},
        {"energy cost with instantaneous values", {IDC_EXPORT_COST, IDC_EXPORT_INSTANT},
         kEnergyBlock + cost + kInstantBlock, 42},
        {"instantaneous values", {IDC_EXPORT_INSTANT}, kInstantBlock, 14},
    };
    for (const Case& c : cases) {
        std::filesystem::remove("Datos_Pw29.CSV");
        const std::size_t before = link.Frames().size() + 1; // the identification as the dialog opens
        Export(c.ticked);
        EXPECT_EQ(link.File("Datos_Pw29.CSV"), c.file) << c.what;
        EXPECT_EQ(link.Frames().size() - before, c.frames) << c.what;
        // rewritten after every export that ran, whatever the boxes
        EXPECT_EQ(link.File("pw31xl.ini").empty(), c.frames == 0) << c.what;
    }
}

// A refused read is written as "(not read)", never as a value, and no cost is
// computed from it; the other period's cost stands.
TEST_F(EnergyExport, AFailedReadIsMarkedAndCostsNothing) {
    link.Site().AddFault({.match = FaultMatch::Command, .text = "150502", .kind = FaultKind::NReply, .code = "EE"});
    desktop.AnswerMessageBox(IDNO, "Password level insuficent");
    Export({IDC_EXPORT_ENERGY, IDC_EXPORT_COST});
    const std::string file = link.File("Datos_Pw29.CSV");
    EXPECT_NE(file.find("KVAH Interm=,3010.250\r\nKVAH peak=,(not read)\r\nMD base=,62.500\r\n"), std::string::npos);
    EXPECT_NE(file.find("Tariff price current period\r\nInicio periodo 00:00 hrs del d\xED"
                        "a 01/03\r\nKWh/KW,Precio,Total $\r\n(not read): no cost computed\r\nTariff price last"),
              std::string::npos)
        << file;
    EXPECT_TRUE(file.ends_with(kLastCost)) << file;
}

// No price file, or prices that make a total overflow (no "-nan" in the file):
// one box that says which, and the file says so in place of the cost.
TEST_F(EnergyExport, TariffsThatGiveNoCostAreSaidInTheFile) {
    struct Case {
        const char* prices; // nullptr: no file
        const char* told;
    };
    const Case cases[] = {
        {nullptr, "There is no tarifas.ini here: \"Energy cost\" sets the prices."},
        {"3e38\n0.8527\n1.8143\n188.67\n0.3\n0.15\n", "The prices of tarifas.ini are too large: a total overflows."},
        {"0.7129\n0.8527\n1.8143\n3e37\n0.3\n0.15\n", "The prices of tarifas.ini are too large: a total overflows."},
        {"0.7129\n0.8527\n", "tarifas.ini does not hold six prices, one number a line."},
    };
    for (const Case& c : cases) {
        std::filesystem::remove("tarifas.ini");
        if (c.prices) PutFileBytes("tarifas.ini", c.prices);
        const std::size_t boxes = desktop.MessageBoxes().size();
        desktop.AnswerMessageBox(IDOK, std::string("Error reading tariffs.\n") + c.told);
        Export({IDC_EXPORT_ENERGY, IDC_EXPORT_COST});
        EXPECT_EQ(desktop.MessageBoxes().size() - boxes, 1u) << c.told;
        EXPECT_EQ(link.File("Datos_Pw29.CSV"),
                  std::string(kEnergyBlock).append("\r\n*** Error reading tariffs ***\r\n"))
            << c.told;
    }
}

// A file that cannot be created, or put in place at the end (a folder of that
// name), is reported and leaves nothing behind.
TEST_F(EnergyExport, AnUnwritableFileLeavesNothing) {
    std::filesystem::create_directory("taken");
    auto listing = [] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator("."))
            if (!entry.path().filename().string().ends_with(".LOG")) names.insert(entry.path().filename().string());
        return names;
    };
    for (const char* name : {"no-such-folder/Datos.CSV", "taken"}) {
        const std::set<std::string> before = listing();
        desktop.AnswerMessageBox(IDOK, "Error opening file.");
        Export({IDC_EXPORT_ENERGY}, name);
        EXPECT_EQ(listing(), before) << name; // no temporary, no cut file
        EXPECT_TRUE(std::filesystem::is_directory("taken")) << name;
        EXPECT_FALSE(std::filesystem::exists("pw31xl.ini")) << name;
    }
}

} // namespace
