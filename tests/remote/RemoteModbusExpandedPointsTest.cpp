// The Modbus expanded remote points: record formats, then
// CRemoteModbusExpandedPoints against simulated controllers with a second core
// (mode 2, bank 3) or the 32K NVRAM (mode 1, bank 4).

#include <gtest/gtest.h>

#include "remote/RemoteModbusExpandedPoints.h"

#include "device/FactoryTest.h"
#include "tests/remote/RemoteTestSupport.h"

namespace {

using enum ExpandedKind;

// The stored register counts from zero: 300 is kept as 299, 0x012B, and so as 2B then 01. Register
// 65535 becomes 0xFFFE, which still fits the two bytes.
TEST(ModbusExpandedRecords, RegistersLowByteFirstRowsAndLines) {
    EXPECT_EQ(ModbusExpandedRecordOf({12, 3, 300}), (ExpandedRecord{12, 3, 0x2B, 0x01}));
    EXPECT_EQ(ModbusExpandedMappingOf({12, 3, 0x2B, 0x01}), (ExpandedMapping{12, 3, 300}));
    EXPECT_EQ(ModbusExpandedRecordOf({255, 4, 65535}), (ExpandedRecord{255, 4, 0xFE, 0xFF}));

    EXPECT_EQ(ModbusExpandedRecordLine(Rmt, 51), "[REMOTE-051] - 0 0");
    EXPECT_EQ(ModbusExpandedRecordLine(ResFlt, 255), "[RES_FLT-255]- 0 0");
    // Points 51 to 255 are 205 records of the first kind, so number 206 is the first of the
    // second.
    EXPECT_EQ(From51RecordName(206), "RES_FLT-51");

    // Unlike the Optomux list, 0x40 is an error here, not an override. Slave address 0 marks an
    // unused point and hides the status, though the row still shows function, register and value.
    const struct {
        ExpandedKind kind;
        int status;
        ExpandedRecord record;
        const char* row;
    } rows[] = {
        {Rmt, 0, {12, 3, 0x2B, 0x01}, "RMT-60    \t12    \t\t_HR-300     \tOK    \t    \t2.50"},
        {ResFlt, 0, {12, 102, 0, 0}, "REF_FLT-60    \t12    \t\ter8-001     \tOK    \t    \t2.50"},
        {Rmt, 0x03, {12, 1, 0, 0}, "RMT-60    \t12    \t\t_RC-001     \tWr  0x03    \t2.50"},
        {Rmt, 0x40, {12, 1, 0, 0}, "RMT-60    \t12    \t\t_RC-001     \tErr 0x40    \t2.50"},
        {Rmt, 0x40, {0, 1, 0, 0}, "RMT-60    \t0    \t\t_RC-001     \t--    \t    \t2.50"},
    };
    for (const auto& c : rows)
        EXPECT_EQ(ModbusExpandedListRow(c.kind, 60, c.status, 2.5f, c.record, 2.79f), c.row);

    EXPECT_EQ(ModbusExpandedListingLine(Rmt, 51, {12, 3, 300}, "Fan 9"), "RMT-51\t  12     HOLD-REG.-300   \t[Fan 9]\n");
    // A function without a name gives dashes in the name column, and an empty label still gets its
    // brackets.
    EXPECT_EQ(ModbusExpandedListingLine(ResFlt, 51, {12, 150, 1}, ""), "RFL-51\t  12     ----------1     \t[]\n");
    // data bytes 6..13: index 0x0102, state 3, slave 4, function 5, second index 6, writes 0x0708
    EXPECT_EQ(ModbusCom1StatusText("A" + std::string(12, '0') + "0102030405060708"),
              "Idx.:\t\t258 [6]\tstMch:(3)\nAddr.:\t\t4\nFunc.code:\t5, Writes=1800");
}

constexpr const char* kDualCoreHint = "To be able to use the remote points of the dual core for modbus";
constexpr const char* kNvramHint = "To be able to use the XP remote points for modbus";

// Without a second core, the memories value decides whether mode 1 can run: 0x41 in the NVRAM
// fixture lets it open, while the default 0x01 is refused.
SimLinkOptions Controller(bool dualCore, std::uint8_t memories = 0x01) {
    SimLinkOptions options = ControllerAt(2790);
    options.controller.dualCore = dualCore;
    options.controller.fittedMemories = memories;
    return options;
}

class ModbusExpanded : public RemoteTest {
protected:
    explicit ModbusExpanded(SimLinkOptions options = Controller(true)) : RemoteTest(std::move(options)) {
        g_identityText = "TQ5-2.79 Hw1";
        // This cell holds the enabled setting. It starts non-zero so that the zero written when
        // the box is unticked can be told from the initial state.
        Device().SetEeprom(32120, 100);
        RemoteLabelTable labels;
        // Label 0 belongs to RMT-51, so the index is the point number less 51.
        labels[9] = "Fan 9"; // RMT-60
        labels[215] = "Float 51";
        // Both stores get the same labels, so the derived fixtures can run in either mode without
        // preparing their own.
        WriteRemoteLabels(ProjectFile(kDualCoreLabelsFile), kDualCoreLabelsHeader, labels);
        WriteRemoteLabels(ProjectFile(kExpandedLabelsFile), kExpandedLabelsHeader, labels);
    }
    // Reads a record's four bytes straight from the simulated memory: slave address, function,
    // register low, register high. The checks therefore do not depend on what the dialog displays.
    std::vector<int> Record(int bank, ExpandedKind kind, int n) {
        const int at = ExpandedRecordAddress(bank == 3 ? ExpandedStore::DualCore : ExpandedStore::Nvram, kind, n);
        std::vector<int> bytes;
        for (int i = 0; i < 4; ++i)
            bytes.push_back(Device().Bank(bank).Read(at + i));
        return bytes;
    }
    // Lists address and length of the writes to one bank in the order they were sent, so tests can
    // check how an area was split as well as what it holds.
    std::vector<std::pair<int, int>> BankWrites(int bank) {
        std::vector<std::pair<int, int>> found;
        for (const WriteRecord& w : TableWrites(0x71))
            if (w.sub == bank) found.emplace_back(w.address, static_cast<int>(w.data.size()));
        return found;
    }
    TextViewerGuard viewer{folder.Path()};
};

using BankWriteList = std::vector<std::pair<int, int>>;

// With auto save ticked, stepping on stores point 60 and then the copy at 61. The register goes
// from 300 to 301, stored as 300 or 0x012C, so just the low byte differs. Auto text raises the
// number at the end of the label in the same way, from Fan 9 to Fan 10.
TEST_F(ModbusExpanded, PointPlusCopiesTheMappingWithTheNextRegisterAndName) {
    desktop.When(IDD_REMOTE_MODBUS_EXPANDED)
        .SetText(IDC_XP_POINT, "60")
        .Click(IDC_RMT_READ_POINT)
        .Select(IDC_RMT_TYPE, 3) // address and register open for a function
        .SetText(IDC_RMT_ADDRESS, "12")
        .SetText(IDC_RMT_NUMBER, "300")
        .Check(IDC_RMT_AUTO_SAVE)
        .Check(IDC_XP_AUTO_TEXT)
        .Click(IDC_RMT_POINT_PLUS)
        .Escape();
    desktop.AnswerMessageBox(IDOK, kDualCoreHint);
    CRemoteModbusExpandedPoints dialog(2);
    dialog.DoModal();
    EXPECT_EQ(Record(3, Rmt, 60), (std::vector<int>{12, 3, 0x2B, 0x01}));
    EXPECT_EQ(Record(3, Rmt, 61), (std::vector<int>{12, 3, 0x2C, 0x01}));
    RemoteLabelTable labels;
    ASSERT_TRUE(ReadRemoteLabels(ProjectFile(kDualCoreLabelsFile), labels));
    EXPECT_EQ(labels[10], "Fan 10");
    EXPECT_EQ(labels[215], "Float 51") << "the other labels stay";
    EXPECT_FALSE(TableWrites(0x75).empty()) << "the second core learns of the change";
}

TEST_F(ModbusExpanded, ClearingResFltZeroesFromItsFirstRecordToItsLastByte) {
    // These two bytes are guards on either side of the cleared area; a clear that starts too early
    // or runs too long would change one of them.
    Device().Bank(3).Write(30816, 9);    // RMT-255
    Device().Bank(3).Write(31860, 0x77); // the byte after RES_FLT-255
    g_factoryTestMode = 1;
    // The pause lets the blocks go out before Escape closes the dialog.
    desktop.When(IDD_REMOTE_MODBUS_EXPANDED).Click(IDC_XP_CLEAR_RESFLT).After(10000).Escape();
    desktop.AnswerMessageBox(IDOK, kDualCoreHint);
    CRemoteModbusExpandedPoints dialog(2);
    dialog.DoModal();
    const BankWriteList writes = BankWrites(3);
    // The area from 31000 to 31859 is 860 bytes: 53 blocks of 16 and a last one of 12. One more
    // write to the bank comes before them and one after, which is why the blocks are indexed from
    // 1 to 54.
    ASSERT_EQ(writes.size(), 1u + 54u + 1u);
    EXPECT_EQ(writes[1], (std::pair<int, int>{31000, 16}));
    EXPECT_EQ(writes[54], (std::pair<int, int>{31848, 12}));
    EXPECT_EQ(Device().Bank(3).Read(31860), 0x77);
    EXPECT_EQ(Device().Bank(3).Read(30816), 9);
}

TEST_F(ModbusExpanded, ARestoreKeepsWithinTheHeadersCountsAndTheLabels) {
    // The file carries all 205 records of both kinds, but the header's 12 limits the restore to
    // points 51 to 62 of each.
    std::string file = "[INICIO REMOTOS MODBUS DOBLE NUCLEO] > 3, 12 // active\r\n";
    for (int n = 51; n <= 255; ++n)
        file += Format("[REMOTE-%03d] - 0 0\r\n20\r\n3\r\n%d\r\n", n, 300 + n);
    for (int n = 51; n <= 255; ++n)
        file += Format("[RES_FLT-%03d]- 0 0\r\n21\r\n4\r\n%d\r\n", n, n);
    Write("REMOTE_MB_DUAL_CORE.INI", file + "[FIN]\r\n");
    Transfer(true);
    CRemoteModbusExpandedPoints dialog(2);
    dialog.DoModal();
    // Using at() makes a missing result an exception instead of an invalid access.
    ASSERT_TRUE(g_sectionTransfers.at(0).ok) << g_sectionTransfers[0].problems;
    const BankWriteList writes = BankWrites(3);
    ASSERT_EQ(writes.size(), 12u + 12u);
    // Records are four bytes apart, so the twelfth starts at 30000 + 11 * 4 = 30044.
    EXPECT_EQ(writes[11].first, 30044) << "RMT-62";
    EXPECT_EQ(writes.back().first, 31084) << "RES_FLT-62";
    EXPECT_EQ(Record(3, Rmt, 51), (std::vector<int>{20, 3, 0x5E, 0x01})) << "register 351";
    // Point 63 is in the file but beyond the count, so its memory stays as it was.
    EXPECT_EQ(Record(3, Rmt, 63), (std::vector<int>{0, 0, 0, 0}));
    RemoteLabelTable labels;
    ASSERT_TRUE(ReadRemoteLabels(ProjectFile(kDualCoreLabelsFile), labels));
    EXPECT_EQ(labels[9], "Fan 9");
}

TEST_F(ModbusExpanded, ASaveWritesEveryRecordItRead) {
    // One mapping is set and the rest stay zero, which shows both forms in the file. A stored
    // register of 0 is written as 1, because the file counts from one, while address and function
    // remain 0.
    Device().Bank(3).Write(30000, 12);
    Device().Bank(3).Write(30001, 3);
    Device().Bank(3).Write(30002, 0x2B);
    Device().Bank(3).Write(30003, 0x01);
    Transfer(false);
    CRemoteModbusExpandedPoints dialog(2);
    dialog.DoModal();
    ASSERT_TRUE(g_sectionTransfers.at(0).ok) << g_sectionTransfers[0].problems;
    const std::string file = Read("REMOTE_MB_DUAL_CORE.INI");
    EXPECT_TRUE(file.starts_with("[INICIO REMOTOS MODBUS DOBLE NUCLEO]\r\n[REMOTE-051] - 0 0\r\n12\r\n3\r\n300\r\n"
                                 "[REMOTE-052] - 0 0\r\n0\r\n0\r\n1\r\n"))
        << "a cleared point keeps its address 0";
    EXPECT_NE(file.find("[RES_FLT-051]- 0 0\r\n"), std::string::npos);
    // The end marker right after point 255 shows that the save ran through to the last record.
    EXPECT_TRUE(file.ends_with("[RES_FLT-255]- 0 0\r\n0\r\n0\r\n1\r\n[FIN]\r\n"));
}

// The list reads through the controller's Modbus mirror: RMT-51 polls register 300
// of slave 12, and COM1's state shows that poll; the first point 240 lists 236..255.
TEST_F(ModbusExpanded, TheLiveListShowsTheMirroredRegisterAndComOnesState) {
    Device().SetEeprom(6, 6); // COM1 the Modbus master
    Device().SetEeprom(11, 0);
    // The simulated slave also counts registers from zero, so 299 here is the register that the
    // row shows as HR-300.
    Bus().SetObject(12, 3, 299, 2.5f);
    for (int i = 0; i < 4; ++i)
        Device().Bank(3).Write(30000 + i, std::vector<std::uint8_t>{12, 3, 0x2B, 0x01}[static_cast<std::size_t>(i)]);
    std::string row0, status, range;
    desktop.When(IDD_REMOTE_MODBUS_EXPANDED)
        .After(2000)
        .Do(ReadText(IDC_XP_ROW_FIRST, row0))
        .Do(ReadText(IDC_MB_COM1_STATUS, status))
        .SetText(IDC_XP_FIRST, "240")
        .Click(IDC_RMT_READ_POINT)
        .After(300)
        .Do(ReadText(IDC_XP_LIST_RANGE, range))
        .Escape();
    desktop.AnswerMessageBox(IDOK, kDualCoreHint);
    CRemoteModbusExpandedPoints dialog(2);
    dialog.DoModal();
    EXPECT_EQ(row0, "RMT-51    \t12    \t\t_HR-300     \tOK    \t    \t2.50");
    EXPECT_EQ(status, "Idx.:\t\t51 [0]\tstMch:(2)\nAddr.:\t\t12\nFunc.code:\t3, Writes=0");
    // The list holds twenty points. Starting at 240 it would run to 259, so the start moves back
    // to 255 - 19 = 236 and the rows stay filled.
    EXPECT_TRUE(range.starts_with("RMT-236..255 [")) << range;
}

// The setup hint, whole (here mode 2's; mode 1's below).
TEST_F(ModbusExpanded, ModeTwoShowsTheDualCoreHint) {
    desktop.When(IDD_REMOTE_MODBUS_EXPANDED).Escape();
    // No expected text is given here, because the whole message is compared below; the other tests
    // match a part of it.
    desktop.AnswerMessageBox(IDOK);
    CRemoteModbusExpandedPoints dialog(2);
    dialog.DoModal();
    // Stops the test before the index below if no box was shown.
    ASSERT_EQ(desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(desktop.MessageBoxes()[0].text,
              "To be able to use the remote points of the dual core for modbus:\n\nSet COM1 as modbus master \nCOM2 as "
              "slave and in \nCOM3 select COM2 as master of RMT-51 to RMT-255.");
}

class ModbusExpandedNvram : public ModbusExpanded {
protected:
    ModbusExpandedNvram() : ModbusExpanded(Controller(false, 0x41)) {}
};

// The failing command is the read of bank 4. The script has no step that closes the dialog, so
// IDCANCEL must come from the dialog itself, and nothing may have been written by then.
TEST_F(ModbusExpandedNvram, AFailedListExchangeClosesTheDialog) {
    FailCommand("1E7104");
    desktop.AnswerMessageBox(IDOK, kNvramHint);
    CRemoteModbusExpandedPoints dialog(1);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(TableWrites(0x71).empty());
}

TEST_F(ModbusExpandedNvram, ModeOneShowsTheXpHint) {
    desktop.When(IDD_REMOTE_MODBUS_EXPANDED).Escape();
    desktop.AnswerMessageBox(IDOK);
    CRemoteModbusExpandedPoints dialog(1);
    dialog.DoModal();
    ASSERT_EQ(desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(desktop.MessageBoxes()[0].text,
              "To be able to use the XP remote points for modbus:\n\nSet COM1 as modbus master \nCOM2 as slave");
}

// The setup hint comes first and the notice second, so the answers are queued in that order.
// Unticking acts at once; no save button is pressed before Escape.
TEST_F(ModbusExpandedNvram, UntickingEnabledWritesZero) {
    desktop.When(IDD_REMOTE_MODBUS_EXPANDED).Check(IDC_XP_ENABLED, false).Escape();
    desktop.AnswerMessageBox(IDOK, kNvramHint);
    desktop.AnswerMessageBox(IDOK, "The remote XP points have been disabled.");
    CRemoteModbusExpandedPoints dialog(1);
    dialog.DoModal();
    EXPECT_EQ(Device().Eeprom(32120), 0);
}

class ModbusExpandedRefusals : public ModbusExpanded {
protected:
    ModbusExpandedRefusals() : ModbusExpanded(Controller(false, 0x01)) {}
};

// The controller has neither store, so modes 1 and 2 each give their own message. The last row
// asks for mode 2 on the same controller with 2.47 and gets the version message, which shows that
// the firmware is checked before the memory.
TEST_F(ModbusExpandedRefusals, EachModeNeedsItsMemoryAndTheFirmware) {
    const struct {
        int mode;
        float firmware;
        const char* message;
    } cases[] = {
        {2, 2.79f, "The control is not an TQ-dual core or the second core is not operative."},
        {1, 2.79f, "The control does not have the i2c bus expansion memory with 32K-NVRAM"},
        {0, 2.79f, "No XP or DC selected for remotes"},
        {2, 2.47f, "Version 2.48 or higher is required to access this feature."},
    };
    for (const auto& c : cases) {
        g_firmwareVersion = c.firmware;
        desktop.AnswerMessageBox(IDOK, c.message);
        CRemoteModbusExpandedPoints dialog(c.mode);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << c.mode;
    }
    // One box per case: a refused dialog does not show the setup hint as well.
    EXPECT_EQ(desktop.MessageBoxes().size(), 4u);
    EXPECT_TRUE(TableWrites(0x71).empty());
}

// Mode 0 selects no store, so the restore cannot start. It must still record one failed transfer
// and end without any dialog step, or the caller would wait for a result that does not come.
TEST_F(ModbusExpandedRefusals, AnUnattendedRestoreWithNoStoreIsReportedAndDoesNotWait) {
    Write("REMOTE_MB_DUAL_CORE.INI", "[INICIO REMOTOS MODBUS DOBLE NUCLEO]\r\n[FIN]\r\n");
    Transfer(true);
    desktop.AnswerMessageBox(IDOK, "No XP or DC selected for remotes");
    CRemoteModbusExpandedPoints dialog(0);
    dialog.DoModal();
    ASSERT_EQ(g_sectionTransfers.size(), 1u);
    EXPECT_FALSE(g_sectionTransfers[0].ok);
}

} // namespace
