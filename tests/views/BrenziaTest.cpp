// The meter data export against the site's meters on the simulated bus: the
// file it writes, where its frames go, the spreadsheet it starts and the path
// it remembers.

#include <gtest/gtest.h>

#include "views/Brenzia.h"

#include <sys/stat.h>

#include "platform/io/Encoding.h"
#include "sim/SimMeters.h"
#include "sim/SimOptions.h"
#include "tests/support/CurrentFolder.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// Drives the meter export dialog by script and checks what it leaves behind: the CSV file, the
// remembered path, the frames on the bus and the program started. The fixture works in a temporary
// folder and puts a small shell script in place of the spreadsheet, which records the file name it
// was given. The cases follow one export through its steps and stop it at different points, since
// what is kept depends on how far it came. The last test leaves the dialog out and queries the
// simulated meters directly.
constexpr const char* kExportError = "Error al generar archivo con datos Brenzia.";

class MeterExport : public ViewTest {
protected:
    // The folder belongs to the base class and so exists before the guard is built on it. The
    // dialog uses bare file names, which is why the tests need this folder to be the current one.
    explicit MeterExport(SimLinkOptions options = {}) : ViewTest(std::move(options)), here(folder.Path()) {
        spreadsheet = folder / "spreadsheet.sh";
        // The script writes its first argument to opened.txt, so that file exists only if the
        // program really ran. It needs the execute permission set next.
        PutFileBytes(spreadsheet, "#!/bin/sh\necho \"$1\" > '" + (folder / "opened.txt") + "'\n");
        ::chmod(spreadsheet.c_str(), 0755);
    }

    // Meter 23 with point p reading p + p/8, and 12.5 on point 8.
    Controller& Meter23() {
        Controller& meter = AddMeter(link.Site(), 23);
        link.Site().With([&meter](SimSite&) {
            // Point 1 sits at the first object, hence the p - 1. Multiples of 1.125 are exact in a
            // float and differ for each point, so a shifted or swapped reading shows in the file.
            for (int p = 1; p <= kSimMeterPoints; ++p)
                meter.Point(kSimADF, kSimMeterFirstObject + p - 1).value = p == 8 ? 12.5f : 1.125f * p;
        });
        return meter;
    }
    // The file the spreadsheet program was started on.
    std::string Opened() const {
        // The program runs as a process of its own and may not have written yet when the dialog
        // returns, so the file is polled until it has content.
        WaitUntil([this] { return !FileBytes(folder / "opened.txt").empty(); });
        std::string text = FileBytes(folder / "opened.txt");
        // Removes the line end that echo adds.
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }
    std::string Local(const std::string& name) const { return FileBytes(folder / name); }

    CurrentFolderGuard here;
    std::string spreadsheet;
};

// Values have three decimals and lines end in CR LF. The demand points 7 to 9 and 21 to 23 are
// five times the reading: point 7 reads 7.875 and is written as 39.375, and point 8 reads 12.5 and
// is written as 62.500. The others are written as read, such as point 35 with the same 39.375.
const std::string kMeter23File = "Brenzia 23\r\n"
                                 "Pt-1,1.125,KWH_base\r\n"
                                 "Pt-2,2.250,KWH_inter\r\n"
                                 "Pt-3,3.375,KWH_punta\r\n"
                                 "Pt-4,4.500,KVAH_base\r\n"
                                 "Pt-5,5.625,KVAH_inter\r\n"
                                 "Pt-6,6.750,KVAH_punta\r\n"
                                 "Pt-7,39.375,DM_base\r\n"
                                 "Pt-8,62.500,DM_inter_\r\n"
                                 "Pt-9,50.625,DM_punta\r\n"
                                 "Pt-10,11.250,minSinEnergia\r\n"
                                 "Pt-11,12.375,inicio_min\r\n"
                                 "Pt-12,13.500,inicio_hora\r\n"
                                 "Pt-13,14.625,inicio_dia\r\n"
                                 "Pt-14,15.750,inicio_mes\r\n"
                                 "Pt-15,16.875,antKWH_base\r\n"
                                 "Pt-16,18.000,antKWH_inter\r\n"
                                 "Pt-17,19.125,antKWH_punta\r\n"
                                 "Pt-18,20.250,antKVAH_base\r\n"
                                 "Pt-19,21.375,antKVAH_inter\r\n"
                                 "Pt-20,22.500,antKVAH_punta\r\n"
                                 "Pt-21,118.125,antDM_base\r\n"
                                 "Pt-22,123.750,antDM_inter\r\n"
                                 "Pt-23,129.375,antDM_punta\r\n"
                                 "Pt-24,27.000,antMinSinEnergia\r\n"
                                 "Pt-25,28.125,ant_inicio_min\r\n"
                                 "Pt-26,29.250,ant_inicio_hora\r\n"
                                 "Pt-27,30.375,ant_inicio_dia\r\n"
                                 "Pt-28,31.500,ant_inicio_mes\r\n"
                                 "Pt-29,32.625,Voltaje_A-N\r\n"
                                 "Pt-30,33.750,Voltaje_B-N\r\n"
                                 "Pt-31,34.875,Voltaje_C-N\r\n"
                                 "Pt-32,36.000,Amperes_A\r\n"
                                 "Pt-33,37.125,Amperes_B\r\n"
                                 "Pt-34,38.250,Amperes_C\r\n"
                                 "Pt-35,39.375,KW_totales\r\n"
                                 "Pt-36,40.500,KVA_totales\r\n"
                                 "Pt-37,41.625,Factor_de_potencia\r\n"
                                 "Pt-38,42.750,KW_fase_A\r\n"
                                 "Pt-39,43.875,KW_fase_B\r\n"
                                 "Pt-40,45.000,KW_fase_C\r\n"
                                 "Pt-41,46.125,Tarifa_Actual\r\n"
                                 "Pt-42,47.250,Voltaje_A-B\r\n"
                                 "Pt-43,48.375,Voltaje_B-C\r\n"
                                 "Pt-44,49.500,Voltaje_A-C\r\n"
                                 "Pt-45,50.625,CAMB_PER_minutos R/W**\r\n"
                                 "Pt-46,51.750,CAMB_PER_horas R/W**\r\n"
                                 "Pt-47,52.875,CAMB_PER_dia R/W**\r\n"
                                 "Pt-48,54.000,CAMB_PER_mes R/W**\r\n"
                                 "Pt-49,55.125,x\r\n"
                                 "Pt-50,56.250,x\r\n";

TEST_F(MeterExport, Meter23IsExportedByteForByteFromItsOwnBusAddress) {
    Meter23();
    // The path is stored with a line end, which must be gone when the dialog shows it.
    PutFileBytes(folder / "tq8_excel.ini", spreadsheet + "\r\n");
    desktop.When(IDD_BRENZIA)
        .Do([this](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_BRZ_PATH), spreadsheet);
            EXPECT_EQ(TextOf(d, IDC_BRZ_METER_FIRST + 9), W("Dir 23, Subestaciòn 2 (220)"));
        })
        .Click(IDC_BRZ_METER_FIRST + 9)
        .Click(IDC_BRZ_EXPORT)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_BRZ_STATUS), "Control direccion 23, punto remoto 50"); })
        .Escape();
    CBrenzia dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(Local("brenzia_23.csv"), kMeter23File);
    EXPECT_EQ(Opened(), "brenzia_23.csv");

    const std::vector<std::string> frames = FramesTo(23);
    // Stops the test if the count is wrong, because front and back may not be called on an empty
    // list.
    ASSERT_EQ(frames.size(), 50u);
    // Address 17 is 23 in hex, and B4 is object 180; the last frame asks for E5, which is 229.
    EXPECT_TRUE(frames.front().starts_with(">1715B402")) << "objects 180..229";
    EXPECT_TRUE(frames.back().starts_with(">1715E502"));
    EXPECT_EQ(link.Frames().size(), 50u) << "nothing else on the line";
    // The export talks to another address than the controller. If this global kept the 23, later
    // controller frames would go to the meter.
    EXPECT_EQ(g_busAddress, 255) << "the controller's address again";
}

TEST_F(MeterExport, ThePathTypedIsRememberedForTheNextTime) {
    // No meter is clicked in this script, so the export uses the one selected when the dialog
    // opens, at address 31.
    AddMeter(link.Site(), 31);
    // Two scripts for the same dialog, used in order: the first sees the built-in path and types a
    // new one, the second sees what was remembered.
    desktop.When(IDD_BRENZIA)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_BRZ_PATH), "C:\\Program Files\\Microsoft Office\\Office12\\excel.exe");
        })
        .SetText(IDC_BRZ_PATH, spreadsheet)
        .Click(IDC_BRZ_EXPORT)
        .Escape()
        .When(IDD_BRENZIA)
        .Do([this](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_BRZ_PATH), spreadsheet); })
        .Escape();
    {
        CBrenzia dialog;
        dialog.DoModal();
    }
    EXPECT_EQ(Local("tq8_excel.ini"), spreadsheet + "\r\n");
    // The simulated meter's own value for point 1 is 1520.25 plus ten times its address, here
    // 1520.25 + 310.
    EXPECT_TRUE(Local("brenzia_31.csv").starts_with("Brenzia 31\r\nPt-1,1830.250,KWH_base\r\n"));
    EXPECT_EQ(Opened(), "brenzia_31.csv");
    CBrenzia again;
    again.DoModal();
}

TEST_F(MeterExport, AFailedReadKeepsThePointsReadAndStartsNothing) {
    Meter23();
    // Point 20 is object 180 + 19 = 199, so the refused command is 15C702.
    FailCommand(Format("15%02X02", kSimMeterFirstObject + 19)); // point 20
    desktop.AnswerMessageBox(IDOK, kExportError);
    desktop.When(IDD_BRENZIA)
        .SetText(IDC_BRZ_PATH, spreadsheet)
        .Click(IDC_BRZ_METER_FIRST + 9)
        .Click(IDC_BRZ_EXPORT)
        .Escape();
    CBrenzia dialog;
    dialog.DoModal();
    // The lines are written as the points arrive, so the file ends with point 19 and is not
    // removed.
    const std::string file = Local("brenzia_23.csv");
    EXPECT_TRUE(file.ends_with("Pt-19,21.375,antKVAH_inter\r\n")) << file;
    EXPECT_FALSE(std::filesystem::exists(folder / "opened.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder / "tq8_excel.ini")) << "no export, nothing remembered";
}

// Here the readings succeed and only the start of the program fails, so the CSV is complete and
// the path is saved even though it does not work.
TEST_F(MeterExport, ASpreadsheetThatDoesNotStartIsReportedAndThePathStillKept) {
    Meter23();
    desktop.AnswerMessageBox(
        IDOK, W("El archivo *.CSV fué creado\nHubo un error al cargar EXCEL, verifique la ruta."));
    desktop.When(IDD_BRENZIA)
        .SetText(IDC_BRZ_PATH, "/nonexistent/excel")
        .Click(IDC_BRZ_METER_FIRST + 9)
        .Click(IDC_BRZ_EXPORT)
        .Escape();
    CBrenzia dialog;
    dialog.DoModal();
    EXPECT_EQ(Local("brenzia_23.csv"), kMeter23File);
    EXPECT_EQ(Local("tq8_excel.ini"), "/nonexistent/excel\r\n");
}

// Two attempts in one dialog, each stopped before the bus is used. The first fails on the length
// of the path, the second on creating the file, which therefore has to happen before the first
// point is read.
TEST_F(MeterExport, BadInputsAreRefused) {
    Meter23();
    PutFileBytes(folder / "tq8_excel.ini",
                 "/opt/" + std::string(300, 'x') + "\r\n");       // longer than the field takes
    std::filesystem::create_directory(folder / "brenzia_23.csv"); // cannot be created as a file
    // The answers are queued in the order in which the two clicks bring up their messages.
    desktop.AnswerMessageBox(IDOK, "255");
    desktop.AnswerMessageBox(IDOK, kExportError);
    desktop.When(IDD_BRENZIA)
        .Click(IDC_BRZ_METER_FIRST + 9)
        .Click(IDC_BRZ_EXPORT) // the framework's length message
        .SetText(IDC_BRZ_PATH, spreadsheet)
        .Click(IDC_BRZ_EXPORT) // the file cannot be written
        .Escape();
    CBrenzia dialog;
    dialog.DoModal();
    EXPECT_TRUE(link.Frames().empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "opened.txt"));
}

class MeterExportWithoutPort : public MeterExport {
protected:
    // Static, since it supplies the argument for the base class constructor.
    static SimLinkOptions NoPort() {
        SimLinkOptions options;
        options.openFails = true;
        return options;
    }
    MeterExportWithoutPort() : MeterExport(NoPort()) {}
};

TEST_F(MeterExportWithoutPort, TheDialogStaysOpenWithoutItsPath) {
    PutFileBytes(folder / "tq8_excel.ini", spreadsheet + "\r\n");
    desktop.AnswerMessageBox(IDOK, "Error opening serial communication port.");
    // The ini file does hold a path, but the failed port ends the setup of the dialog before it is
    // loaded. The dialog does not close by itself, so the script has to escape from it.
    desktop.When(IDD_BRENZIA).Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_BRZ_PATH), ""); }).Escape();
    CBrenzia dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST(MeterSite, TheCommandPutsTheTenMetersOnTheBus) {
    SimOptions options;
    std::string error;
    ASSERT_TRUE(ParseSimOptions({"--meters"}, options, error)) << error;
    EXPECT_TRUE(options.meters);
    SimSite site;
    AddSiteMeters(site);
    // Asks for point 1 of the meter at an address and returns the raw outcome, so a silent line
    // can be told from a reply.
    auto pointOne = [&site](int address) {
        std::string frame = ">aa15B402cc\r";
        const int saved = g_busAddress;
        // The checksum helper works with the global address, so it is set just for that call and
        // put back at once; otherwise other tests in the same process would inherit it.
        g_busAddress = address;
        SetFrameChecksum(frame);
        g_busAddress = saved;
        return site.Exchange(SimDevice::Bridge, frame);
    };
    for (int address : kBrenziaAddresses) {
        const SimOutcome outcome = pointOne(address);
        // A is the acknowledgement and 00 the status, so the float starts at offset 3. For address
        // 23 it must be 1520.25 + 230 = 1750.25.
        ASSERT_TRUE(outcome.bytes.starts_with("A00")) << address;
        EXPECT_FLOAT_EQ(HexToFloat(3, outcome.bytes), 1520.25f + 10.0f * static_cast<float>(address))
            << address;
    }
    // An address without a meter must give no reply at all, not a refusal.
    EXPECT_TRUE(pointOne(22).silent) << "no meter at 22";
}

} // namespace
