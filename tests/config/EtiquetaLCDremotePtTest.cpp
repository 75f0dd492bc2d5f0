// The LCD labels against tq8sim: a project save and restore of LCD_REMOTO.INI
// with the listing, a short file refused before any write, a failed read that
// keeps the previous file, and the label operations' frames.

#include <gtest/gtest.h>

#include "config/EtiquetaLCDremotePt.h"

#include "config/LcdLabels.h"
#include "link/Tables.h"
#include "platform/io/ProcessExit.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/SystemConfigTemplates.h"
#include "state/Identity.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

class LcdLabelsDialog : public ViewTest {
protected:
    LcdLabelsDialog() { RegisterCelmoraTemplates(); }
    void PutLabel(int n, const std::string& bytes) {
        for (int i = 0; i < kLcdLabelBytes; ++i)
            Device().SetEeprom(LcdLabelAddress(n) + i, static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)]));
    }
    std::string LabelBytes(int n) {
        std::string bytes;
        for (int i = 0; i < kLcdLabelBytes; ++i)
            bytes += static_cast<char>(Device().Eeprom(LcdLabelAddress(n) + i));
        return bytes;
    }
    std::vector<std::string> LabelWrites() { return FramesOf("2E6B"); }
    const SectionTransfer& LastTransfer() {
        EXPECT_FALSE(g_sectionTransfers.empty());
        return g_sectionTransfers.back();
    }
    // The simulator's preset labels in the display form (blank marks), as files
    // of earlier saves hold them.
    static std::string PresetFile() {
        std::string file = "[LCD REMOTO]\r\n";
        for (int n = 1; n <= kLcdLabelCount; ++n) {
            std::string label = "RMT-" + std::to_string(n);
            file += label + std::string(8 - label.size(), '\xB7') + "\r\n";
        }
        return file + "[FIN]\r\n";
    }
    TextViewerGuard viewer{folder.Path()};
};

// The file holds each label in eight characters as the controller holds it, a
// zero byte as the blank it counts as (a display form's blank marks would come
// back as 0xB7 bytes), a fresh EEPROM's 0xFF as they are: a reader that takes a
// line whole reads the same label. A restore writes the label back so; a label
// with a line break is still saved, with a blank, and named.
TEST_F(LcdLabelsDialog, AProjectSaveAndRestoreCarryTheLabels) {
    PutLabel(3, std::string("AB\0     ", 8));
    PutLabel(4, std::string(8, '\xFF'));
    g_controllerModelText = "TQ5";
    g_createDocumentation = 1;
    Transfer(false);
    CEtiquetaLCDremotePt save;
    EXPECT_EQ(save.DoModal(), IDCANCEL);
    std::string expected = "[LCD REMOTO]\r\n";
    for (int n = 1; n <= kLcdLabelCount; ++n) {
        const std::string label = "RMT-" + std::to_string(n);
        expected += (n == 3   ? "AB      "
                     : n == 4 ? std::string(8, '\xFF')
                              : label + std::string(8 - label.size(), ' ')) +
                    "\r\n";
    }
    expected += "[FIN]\r\n";
    EXPECT_EQ(Read("LCD_REMOTO.INI"), expected);
    EXPECT_TRUE(LastTransfer().ok) << LastTransfer().problems;
    const std::string listing = Read("LABELS_LCD.TXT");
    EXPECT_TRUE(listing.starts_with(std::string(53, '=') + "\r\n  Nombre del controlador     [TQ5]\r\n" +
                                    "  Direcci\xF3n del controlador: [USB]\r\n" + std::string(53, '=') + "\r\n\r\n" +
                                    std::string(53, '=') + "\r\n  [ETIQUETAS PARA LCD 1-50 Y RMT-1..50 en BACNET]\r\n"))
        << listing;
    EXPECT_NE(listing.find("\r\nETIQUETA_LCD-3/BACnet_RMT-3,\t[AB" + std::string(6, '\xB7') + "]\r\n"),
              std::string::npos);
    EXPECT_TRUE(listing.ends_with("]\r\n\r\n[FIN]\r\n\r\n"));

    EXPECT_TRUE(LabelWrites().empty()) << "a project save writes no label, its listing neither";
    std::vector<std::string> held;
    for (int n = 1; n <= kLcdLabelCount; ++n)
        held.push_back(LabelBytes(n));
    for (int n = 1; n <= kLcdLabelCount; ++n)
        PutLabel(n, "XXXXXXXX");
    Transfer(true);
    CEtiquetaLCDremotePt restore;
    restore.DoModal();
    EXPECT_TRUE(LastTransfer().ok) << LastTransfer().problems;
    EXPECT_EQ(LabelWrites().size(), 400u);
    held[2] = "AB      "; // the zero, a blank
    for (int n = 1; n <= kLcdLabelCount; ++n)
        EXPECT_EQ(LabelBytes(n), held[static_cast<std::size_t>(n - 1)]) << "label " << n;
    Transfer(false);
    g_createDocumentation = 0;
    CEtiquetaLCDremotePt again;
    again.DoModal();
    EXPECT_EQ(Read("LCD_REMOTO.INI"), expected);

    PutLabel(3, std::string("AB\0\xFF    ", 8));
    PutLabel(5, std::string("A\nB     ", 8));
    Transfer(false);
    CEtiquetaLCDremotePt lossy;
    lossy.DoModal();
    const std::string file = Read("LCD_REMOTO.INI");
    EXPECT_NE(file.find("\r\nAB \xFF    \r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\r\nA B     \r\n"), std::string::npos) << file;
    EXPECT_TRUE(LastTransfer().ok) << LastTransfer().problems;
    EXPECT_EQ(LastTransfer().warnings,
              "label 5 holds bytes its lines cannot carry exactly (41 0A 42 20 20 20 20 20)\n");
}

TEST_F(LcdLabelsDialog, AFileWithoutFiftyLabelsIsRefusedBeforeAnyWrite) {
    std::string file = PresetFile();
    file.erase(file.find("RMT-50"));
    Write("LCD_REMOTO.INI", file);
    Transfer(true);
    desktop.AnswerMessageBox(IDOK, "Error al leer LCD_REMOTO.INI");
    CEtiquetaLCDremotePt restore;
    restore.DoModal();
    EXPECT_TRUE(LabelWrites().empty());
    EXPECT_FALSE(LastTransfer().ok);

    CommandLine();
    CEtiquetaLCDremotePt cli;
    try {
        cli.DoModal();
        ADD_FAILURE() << "the run went on";
    } catch (const ProcessExit& exit) {
        EXPECT_EQ(exit.code, 23);
    }
    EXPECT_TRUE(LabelWrites().empty());
}

// Outside a project the restore asks its own question first (in Spanish); a file
// of the display form (blank marks) is written as a reader that takes the line
// whole writes it.
TEST_F(LcdLabelsDialog, TheRestoreAsksItsQuestionFirst) {
    Write("LCD_REMOTO.INI", PresetFile());
    desktop.When(IDD_LCD_LABELS)
        .Click(IDC_LCDL_RESTORE_DISK)
        .Click(IDC_LCDL_RESTORE_DISK)
        .After(kAfterWork)
        .Escape();
    desktop.AnswerMessageBox(IDNO, "Seguro quiere escribir el programa en el TQ8 con el del archivo?");
    desktop.AnswerMessageBox(IDYES, "Seguro quiere escribir el programa en el TQ8 con el del archivo?");
    CEtiquetaLCDremotePt dialog;
    dialog.DoModal();
    EXPECT_EQ(LabelWrites().size(), 400u);
    EXPECT_EQ(LabelBytes(7), "RMT-7\xB7\xB7\xB7");
}

TEST_F(LcdLabelsDialog, AShortLineIsItsCharactersWithoutTheLineEnd) {
    std::string file = PresetFile();
    file.replace(file.find("RMT-2"), 8, "AB");
    Write("LCD_REMOTO.INI", file);
    Transfer(true);
    CEtiquetaLCDremotePt restore;
    restore.DoModal();
    EXPECT_EQ(LabelBytes(2), std::string("AB\0     ", 8));
}

TEST_F(LcdLabelsDialog, AFailedReadKeepsThePreviousFile) {
    Write("LCD_REMOTO.INI", "previous\r\n");
    FailCommand(Format("1E6B00%04X", LcdLabelAddress(20)));
    Transfer(false);
    CEtiquetaLCDremotePt save;
    save.DoModal();
    EXPECT_EQ(Read("LCD_REMOTO.INI"), "previous\r\n");
    EXPECT_FALSE(LastTransfer().ok);
}

TEST_F(LcdLabelsDialog, StepsCopiesAndSavesSendTheirFrames) {
    PutLabel(9, "RMT-09  ");
    desktop.When(IDD_LCD_LABELS)
        .Click(IDC_LCDL_PREVIOUS) // at label 1: only the read
        .SetText(IDC_LCDL_NUMBER, "9")
        .Click(IDC_LCDL_COPY) // without "Auto save": label 10 shows label 9, nothing written
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_LCDL_NUMBER), "10");
            EXPECT_EQ(d.GetDlgItemText(IDC_LCDL_LABEL), "RMT-09" + std::string(2, '\xB7'));
        })
        .SetText(IDC_LCDL_NUMBER, "9")
        .Check(IDC_LCDL_AUTO_SAVE)
        .Click(IDC_LCDL_COPY)
        .SetText(IDC_LCDL_NUMBER, "50")
        .Click(IDC_LCDL_NEXT) // at label 50: only the read
        .SetText(IDC_LCDL_NUMBER, "7")
        .SetText(IDC_LCDL_LABEL, "AB")
        .Click(IDC_LCDL_SAVE)
        .Escape();
    CEtiquetaLCDremotePt dialog;
    dialog.DoModal();
    EXPECT_EQ(LabelWrites().size(), 16u);
    EXPECT_EQ(LabelBytes(10), std::string("RMT-10\0 ", 8));
    EXPECT_EQ(LabelBytes(7), std::string("AB\0     ", 8));
}

} // namespace
