// The Modbus RTU remote points: record formats, then CRemotoModbus against the
// simulated controller, with and without the format byte.

#include <gtest/gtest.h>

#include "remote/RemotoModbus.h"

#include <algorithm>

#include "link/LinkState.h"
#include "platform/io/Encoding.h"
#include "tests/remote/RemoteTestSupport.h"

namespace {

// --- record formats ---

TEST(ModbusRecords, TheRecordLineCarriesTheFormatOnlyInFormatMode) {
    // Two results must be kept apart: a value of 0 and 0 means that the line gives no format and
    // the record is still good, while nullopt means that a format was expected and cannot be used.
    // In a full line the format digit is at position 14 and the order digit at 16.
    struct Case {
        std::string line;
        bool formatMode;
        std::optional<ModbusFormat> format;
    } const cases[] = {
        {"[REMOTO 007]- 6 2\r\n", true, ModbusFormat{6, 2}},
        {"[REMOTO 007]- 6 2\n", true, ModbusFormat{6, 2}},
        {"[REMOTO 007]- 6 2\n", false, ModbusFormat{}},  // outside format mode both are 0
        {"[REMOTE 007]\n", true, ModbusFormat{}},        // the compiler's record line
        {"[REMOTO 007]+ 6 2\n", true, ModbusFormat{}},   // no "-" at 12
        {"[REMOTO 007]- 6\n", true, ModbusFormat{}},     // shorter than 16
        {"[REMOTO 007]- 8 0\n", true, std::nullopt},     // no such format
        {"[REMOTO 007]- 1 4\n", true, std::nullopt},     // no such order
        {"[REMOTO 007]- x 0\n", true, std::nullopt},
        {"[REMOTO 007]- 6 \n", true, std::nullopt},      // the order is missing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(FormatFromRecordLine(c.line, c.formatMode), c.format);
    }
    // The writer and FormatFromRecordLine have to agree on the layout. Point 7 is padded to three
    // digits so that the "-" falls at position 12, where the reader looks for it.
    EXPECT_EQ(ModbusSectionLines(7, {3, 3, 40001, {6, 2}}),
              (std::vector<std::string>{"[REMOTO 007]- 6 2", "3", "3", "40001"}));
}

TEST(ModbusRecords, TheSectionReaderTakesWhatTheFieldsWouldTake) {
    // Three outcomes are possible. A mapping is a usable record; no mapping with a reason is a
    // record to pass over and report; no mapping and no reason means that the lines are no record
    // at all, as with function 6 or the word "three". An unused point of zeros becomes 1, 0, 1,
    // within the ranges of the fields.
    struct Case {
        std::vector<std::string> values;
        std::optional<ModbusMapping> mapping;
        std::string refused; // the record is passed over
    } const cases[] = {
        {{"3\n", "3\n", "40001\n"}, ModbusMapping{3, 3, 40001, {}}, ""},
        {{"101\n", "5\n", "1\n"}, ModbusMapping{101, 5, 1, {}}, ""},
        {{"0\n", "0\n", "0\n"}, ModbusMapping{1, 0, 1, {}}, ""}, // the compiler's unused point
        {{"0\n", "3\n", "1\n"}, std::nullopt, "address 0"},      // address 1..255 for a used point
        {{"256\n", "3\n", "1\n"}, std::nullopt, "address 256"},
        {{"3\n", "3\n", "65536\n"}, std::nullopt, "register 65536"},
        {{"3\n", "3\n", "0\n"}, std::nullopt, "register 0"},
        {{"0\n", "0\n", "65536\n"}, std::nullopt, "register 65536"},
        {{"3\n", "6\n", "1\n"}, std::nullopt, ""}, // function index 0..5, not the code: no record
        {{"3\n", "102\n", "1\n"}, std::nullopt, ""},
        {{"3\n", "3\n", "4x\n"}, ModbusMapping{3, 3, 4, {}}, ""}, // read as "%u" reads it
        {{"three\n", "3\n", "1\n"}, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values[0] + c.values[1] + c.values[2]);
        const ModbusValues read = ModbusFromSectionLines(c.values);
        EXPECT_EQ(read.mapping, c.mapping);
        // Checked next to the mapping because nullopt alone does not tell a refused record from
        // lines that are no record.
        EXPECT_EQ(read.refused, c.refused);
    }
}

TEST(ModbusRecords, WritesReadsAndNames) {
    // After sub 0A come the point from zero (0000), slave 03, code 03 and the register from zero,
    // 9C40 = 40000. With the format byte the sub is 12 hexadecimal, 18 decimal, and 16 hexadecimal
    // = 22 follows, which is (6 - 1) * 4 + 2.
    EXPECT_EQ(ModbusWriteFrame(1, {3, 3, 40001, {6, 2}}, false), ">aa2E6F0A000003039C40cc\r");
    EXPECT_EQ(ModbusWriteFrame(7, {3, 3, 40001, {6, 2}}, true), ">aa2E6F12000603039C4016cc\r");
    EXPECT_EQ(ModbusWriteFrame(2, {101, 5, 999, {}}, false), ">aa2E6F0A000165660000cc\r")
        << "a TQ8 slave goes with code 102 and register 1";
    EXPECT_EQ(ModbusWriteFrame(3, {9, 0, 5, {}}, false), ">aa2E6F0A000200000004cc\r") << "disabled: address 0";
    EXPECT_EQ(ModbusReadFrame(4, true), ">aa1E6F120003cc\r");
    EXPECT_EQ(ModbusListFrame(4), ">aa1E6F0A0003cc\r");

    // The last five bytes of the reply are slave 03, code 03, register 0009 and format 0A. The
    // register is shown as 10, and 0A is (3 - 1) * 4 + 2, so format 3 with order 2.
    const std::optional<ModbusRecord> r = DecodeModbusReply(ReplyOf("0041A80000030300090A"), true);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->reg, 10);
    EXPECT_EQ(ModbusMappingFromRecord(*r, true), (ModbusMapping{3, 3, 10, {3, 2}}));
    // Outside format mode the byte is ignored even when the reply held one, and format and order
    // stay 0.
    EXPECT_EQ(ModbusMappingFromRecord(*r, false), (ModbusMapping{3, 3, 10, {}}));
    EXPECT_FALSE(DecodeModbusReply(ReplyOf("0041A8000003030009"), true)) << "sub 18 carries the format byte";
    EXPECT_EQ(FunctionIndexOfCode(102), 5);
    EXPECT_EQ(FunctionIndexOfCode(7), 0);
    EXPECT_EQ(ListedFunctionOfCode(7), 7);
    EXPECT_EQ(ListedFunctionOfCode(10), 0);
    EXPECT_STREQ(ModbusListName(7), "???");
    EXPECT_STREQ(ModbusListingName(5), "TQ8_ESCLAVO");
    EXPECT_STREQ(ModbusListName(0), "DISABLED  ");

    // The fields are status, value, slave, code, register and format byte. The same status 0x09 is
    // shown as "ov" for a register and as "Eru" for a TQ8 slave with code 102, so the label
    // depends on both status and code.
    ModbusRecord row{9, 21.0f, 3, 3, 12, 0};
    EXPECT_EQ(ModbusListRow(2, row), "2    \t3      \t\tRD_HLD_RG-012      \tov 0x09\t      \t21.00");
    row.code = 102;
    EXPECT_EQ(ModbusListRow(2, row), "2    \t3      \t\tTQ8_SLAVE  -012      \tEru 0x09\t      \t21.00");
    row = {0, 0, 3, 3, 12, 22};
    EXPECT_EQ(ModbusListingLine(2, row, "Flow", true), "RMT-2\t\t3\tRD_HLD_RG-12 \t[Flow]\tFLOAT32, Big-endian byte swap\n");
    EXPECT_EQ(ModbusListingLine(2, row, "Flow", false), "RMT-2\t\t3\tRD_HLD_RG-12 \t[Flow]\n");
}

// --- the dialog ---

class ModbusRemotes : public RemoteTest {
protected:
    // The default firmware, 2790, takes mappings through sub 10. Derived fixtures pass another
    // firmware or model code to put the same dialog on one side or the other of a version limit.
    explicit ModbusRemotes(SimLinkOptions options = ControllerAt(2790)) : RemoteTest(std::move(options)) {
        OpenPort();
        Identify();
    }
    // Sets the simulated point directly, so no write appears in the log. The register counts from
    // zero: 40000 here is 40001 in the dialog and the file. The function is the stored code, 102
    // for a TQ8 slave, not the list position 5.
    void Map(int n, int slave, int function, int reg0, int format = 0) {
        SimRemotePoint& p = Bus().Point(n);
        p.slave = slave;
        p.function = function;
        p.reg = reg0;
        p.format = format;
    }
    // Gives the bytes in the order in which a write carries them: slave, code, register high,
    // register low, format. Register 40001 therefore reads back as 0x9C, 0x40.
    std::vector<std::uint8_t> Mapping(int n) {
        const SimRemotePoint& p = Bus().Point(n);
        return {static_cast<std::uint8_t>(p.slave), static_cast<std::uint8_t>(p.function),
                static_cast<std::uint8_t>(p.reg >> 8), static_cast<std::uint8_t>(p.reg & 0xFF),
                static_cast<std::uint8_t>(p.format)};
    }
    // Relies on the ten row controls having consecutive identifiers. It must be called while the
    // dialog is open.
    std::vector<std::string> ListRows(CDialog& d) {
        std::vector<std::string> rows;
        for (int k = 0; k < 10; ++k)
            rows.push_back(d.GetDlgItemText(IDC_RMT_ROW_FIRST + k));
        return rows;
    }
    TextViewerGuard viewer{folder.Path()};
};

// A controller of kind 18 (model code 5) at a firmware.
class ModbusKind18At3119 : public ModbusRemotes {
protected:
    ModbusKind18At3119() : ModbusRemotes(ControllerAt(3119, 5)) {}
};
// One firmware step below ModbusKind18At3119 with the same model, so a difference between the two
// fixtures' results comes from the version alone.
class ModbusKind18At3118 : public ModbusRemotes {
protected:
    ModbusKind18At3118() : ModbusRemotes(ControllerAt(3118, 5)) {}
};

// A save followed by a restore of the same file. Point 7 is emptied in between; otherwise the last
// check would pass even if the restore wrote nothing.
TEST_F(ModbusKind18At3119, FormatModeReadsWritesSavesAndRestoresTheFormatByte) {
    Map(7, 3, 3, 40000, 22);
    Transfer(false);
    g_createDocumentation = 0;
    CRemotoModbus save;
    save.DoModal();
    ASSERT_TRUE(g_sectionTransfers.at(0).ok) << g_sectionTransfers[0].problems;
    const std::string file = Read("REMOTE_MODBUS.INI");
    EXPECT_TRUE(file.starts_with("[INICIO REMOTOS MODBUS]\r\n[REMOTO 001]- 0 0\r\n1\r\n0\r\n1\r\n")) << file;
    EXPECT_NE(file.find("[REMOTO 007]- 6 2\r\n3\r\n3\r\n40001\r\n"), std::string::npos) << file;
    // Sub 10 does not return the format byte, so one read through it would lose the 22 without an
    // error.
    EXPECT_TRUE(FramesOf("1E6F0A").empty()) << "every read with its format byte";

    Map(7, 0, 0, 0, 0);
    Transfer(true);
    CRemotoModbus restore;
    restore.DoModal();
    EXPECT_EQ(Mapping(7), (std::vector<std::uint8_t>{3, 3, 0x9C, 0x40, 22})) << "FLOAT32 with order 2 is byte 22";
    EXPECT_TRUE(FramesOf("2E6F0A").empty());
}

TEST_F(ModbusKind18At3119, TheCompilersFileRestoresUint16BigEndianAndItsUnusedPointsDisabled) {
    // Both points start with a mapping and format 22, so the zeros expected later can only come
    // from the restore, including the format byte that the file does not mention.
    Map(1, 9, 4, 99, 22);
    Map(2, 9, 4, 99, 22);
    std::string file = "[START REMOTES MODBUS] > 1 // active RMT\r\n[REMOTE 001]\r\n7\r\n3\r\n40\r\n";
    for (int n = 2; n <= 50; ++n)
        file += Format("[REMOTE %03d]\r\n0\r\n0\r\n0\r\n", n);
    Write("REMOTE_MODBUS.INI", file + "[FIN]\r\n");
    Transfer(true);
    CRemotoModbus dialog;
    dialog.DoModal();
    EXPECT_TRUE(g_sectionTransfers.at(0).ok) << g_sectionTransfers[0].problems;
    EXPECT_EQ(Mapping(1), (std::vector<std::uint8_t>{7, 3, 0, 39, 0})) << "no format part: UINT16, big-endian";
    EXPECT_EQ(Mapping(2), (std::vector<std::uint8_t>{0, 0, 0, 0, 0})) << "an unused point goes disabled";
    // One write for each of the 50 points, the 49 unused ones included: a restore clears old
    // mappings as well as setting new ones.
    EXPECT_EQ(FramesOf("2E6F12").size(), 50u);
}

// The lists must be usable as well as visible in this version. Format 2 with order 3 is sent as (2
// - 1) * 4 + 3 = 7, after register 100 as 0, 99.
TEST_F(ModbusKind18At3119, TheFormatListsAreEnabledAndAWriteCarriesTheByte) {
    desktop.When(IDD_REMOTO_MODBUS)
        .Do([](CDialog& d) {
            EXPECT_TRUE(d.GetDlgItem(IDC_MB_FORMAT)->IsWindowEnabled());
            EXPECT_TRUE(d.GetDlgItem(IDC_MB_ORDER)->IsWindowEnabled());
        })
        .SetText(IDC_RMT_POINT, "2")
        .Select(IDC_RMT_TYPE, 4)
        .SetText(IDC_RMT_ADDRESS, "9")
        .SetText(IDC_RMT_NUMBER, "100")
        .Select(IDC_MB_FORMAT, 2)
        .Select(IDC_MB_ORDER, 3)
        .Click(IDC_RMT_SAVE_CHANGES)
        .Escape();
    CRemotoModbus dialog;
    dialog.DoModal();
    EXPECT_EQ(Mapping(2), (std::vector<std::uint8_t>{9, 4, 0, 99, 7})) << "INT32 with order 3";
}

TEST_F(ModbusKind18At3118, WithoutFormatSupportEverythingGoesThroughSub10AndTheFileSaysUint16) {
    Map(7, 3, 3, 40000, 22);
    // The file holds a single record and then ends, so point 7 keeps its mapping through the
    // restore and can be checked in the save that follows. Its record line asks for format 6 and
    // order 2, which this firmware cannot store.
    Write("REMOTE_MODBUS.INI", "[INICIO REMOTOS MODBUS]\n[REMOTO 001]- 6 2\n5\n4\n8\n[FIN]\n");
    // The restore comes first, and the wait after it lets the work finish before the save starts.
    // The file exists by then, so the save asks before overwriting; the two answers below follow
    // the same order.
    desktop.When(IDD_REMOTO_MODBUS)
        .Do([](CDialog& d) {
            EXPECT_FALSE(d.GetDlgItem(IDC_MB_FORMAT)->IsWindowEnabled());
            EXPECT_FALSE(d.GetDlgItem(IDC_MB_ORDER)->IsWindowEnabled());
        })
        .Click(IDC_RMT_RESTORE_FROM_DISK)
        .After(kAfterWork)
        .Click(IDC_RMT_SAVE_TO_DISK)
        .After(kAfterWork)
        .Escape();
    desktop.AnswerMessageBox(IDYES, "Do you want to replace with data from disk ?");
    desktop.AnswerMessageBox(IDYES, "Overwrite existing file ?");
    CRemotoModbus dialog;
    dialog.DoModal();
    EXPECT_EQ(Mapping(1), (std::vector<std::uint8_t>{5, 4, 0, 7, 0})) << "the record line's format is not taken";
    EXPECT_TRUE(FramesOf("1E6F12").empty() && FramesOf("2E6F12").empty());
    const std::string file = Read("REMOTE_MODBUS.INI");
    // Point 7 still has byte 22 in the controller, but a read through sub 10 does not bring it, so
    // the file gets 0 0.
    EXPECT_NE(file.find("[REMOTO 007]- 0 0\r\n3\r\n3\r\n40001\r\n"), std::string::npos) << file;
}

// The first save, with address 99, only brings up the note. The second, with 101, is written with
// code 102 and register 0 from zero, so the 500 typed as number has no effect.
TEST_F(ModbusRemotes, ATq8SlaveGoesWithCode102AndRegister1AndOnlyAt100To103) {
    const char* note = "NOTE:\n\nThe addresses for slaves remotes should be 100, 101, 102 or 103 only.";
    desktop.When(IDD_REMOTO_MODBUS)
        .SetText(IDC_RMT_POINT, "3")
        .Select(IDC_RMT_TYPE, kModbusSlaveIndex)
        .SetText(IDC_RMT_NUMBER, "500")
        .SetText(IDC_RMT_ADDRESS, "99")
        .Click(IDC_RMT_SAVE_CHANGES)
        .SetText(IDC_RMT_ADDRESS, "101")
        .Click(IDC_RMT_SAVE_CHANGES)
        .Escape();
    desktop.AnswerMessageBox(IDOK, note);
    CRemotoModbus dialog;
    dialog.DoModal();
    const std::vector<WriteRecord> writes = RamWrites(10);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].data, (std::vector<std::uint8_t>{101, 102, 0, 0}));
}

class ModbusRemotesAt257 : public ModbusRemotes {
protected:
    ModbusRemotesAt257() : ModbusRemotes(ControllerAt(2570)) {}
};

TEST_F(ModbusRemotesAt257, ATq8SlaveNeedsFirmware258) {
    // After the warning a version window opens and has to be closed with OK before the remote
    // dialog goes on to Escape. The script follows the windows in that order.
    desktop.When(IDD_REMOTO_MODBUS)
        .Select(IDC_RMT_TYPE, kModbusSlaveIndex)
        .SetText(IDC_RMT_ADDRESS, "101")
        .Click(IDC_RMT_SAVE_CHANGES)
        .When(IDD_VERSION_ID)
        .Click(IDOK)
        .When(IDD_REMOTO_MODBUS)
        .Escape();
    desktop.AnswerMessageBox(IDOK, W("requieren la versión 2.58 ó mayor"));
    CRemotoModbus dialog;
    dialog.DoModal();
    EXPECT_TRUE(RamWrites(10).empty());
}

// Four cases in one list: a slave that answers, one that is off line, a TQ8 slave with an
// overridden value, and a point whose read gets no reply. An off-line slave still fills its row
// with an error and 0.00; a failed read of the controller ends the refresh.
TEST_F(ModbusRemotes, TheLiveListShowsOffLineSlavesAndStopsAtAFailedRead) {
    SimFieldDevice& slave = Bus().AddDevice(3);
    slave.objects[{3, 11}] = 21.0f;
    Bus().AddDevice(4, false);
    Map(1, 3, 3, 11);
    Map(2, 4, 3, 0);
    Bus().AddDevice(101);
    Map(3, 101, 102, 0);
    Bus().Override(3, 5.0f);
    // 0004 is RMT-5 counted from zero. The fault repeats, so further tries at this point fail as
    // well.
    link.Site().AddFault({.match = FaultMatch::Command, .text = "1E6F0A0004", .kind = FaultKind::Silence,
                          .repeat = true}); // RMT-5
    std::vector<std::string> rows;
    std::size_t framesThen = 0;
    desktop.When(IDD_REMOTO_MODBUS)
        .After(3000)
        .Do([&](CDialog& d) {
            rows = ListRows(d);
            framesThen = FramesOf("1E6F0A").size();
        })
        .After(5000)
        .Escape();
    CRemotoModbus dialog;
    dialog.DoModal();
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0], "1    \t3      \t\tRD_HLD_RG-012      \tOk  \t      \t21.00");
    EXPECT_EQ(rows[1], "2    \t4      \t\tRD_HLD_RG-001      \tErr 0xA0\t      \t0.00");
    EXPECT_EQ(rows[2], "3    \t101      \t\tTQ8_SLAVE  -001      \tEru 0x09\t      \t5.00");
    EXPECT_EQ(rows[4], "") << "RMT-5 never answered";
    // The count was taken 3000 ms after opening, and 5000 ms more pass before Exit; an equal
    // number shows that the refresh did not start again by itself.
    EXPECT_EQ(FramesOf("1E6F0A").size(), framesThen) << "the list rests until the dialog opens again";
    EXPECT_NE(CommPortHandle(), nullptr) << "Exit leaves the serial port open";
}

TEST_F(ModbusRemotes, AProjectSaveWritesTheFileAndTheSpanishListing) {
    Map(1, 3, 3, 11);
    Map(2, 101, 102, 0);
    Map(3, 7, 4, 4);
    g_controllerModelText = "Plant room";
    Transfer(false);
    g_createDocumentation = 1;
    CRemotoModbus save;
    save.DoModal();
    ASSERT_TRUE(g_sectionTransfers.at(0).ok) << g_sectionTransfers[0].problems;
    std::string expected = "[INICIO REMOTOS MODBUS]\r\n[REMOTO 001]- 0 0\r\n3\r\n3\r\n12\r\n"
                           "[REMOTO 002]- 0 0\r\n101\r\n5\r\n1\r\n[REMOTO 003]- 0 0\r\n7\r\n4\r\n5\r\n";
    // Points 4 to 50 have no mapping and are saved as 1, 0, 1, the form the section reader gives
    // an unused point. Point 2 above has 5 as its function, the list position for stored code 102.
    for (int n = 4; n <= 50; ++n)
        expected += Format("[REMOTO %03d]- 0 0\r\n1\r\n0\r\n1\r\n", n);
    const std::string saved = Read("REMOTE_MODBUS.INI");
    EXPECT_EQ(saved, expected + "[FIN]\r\n");

    // A code the list does not hold is a disabled point: saved as the disabled
    // point its restore writes, without a word; the listing shows the code as it is.
    // A slave's register other than 1 is saved and named: its restore writes 1.
    Map(3, 7, 8, 4);
    Map(2, 101, 102, 6);
    CRemotoModbus again;
    again.DoModal();
    ASSERT_TRUE(g_sectionTransfers.at(1).ok) << g_sectionTransfers[1].problems;
    // The bytes are slave 101, code 102, register 0x0006 and format 0. The file line says 7, but a
    // restore sends register 1 for this function, so the save succeeds and gives a warning.
    EXPECT_EQ(g_sectionTransfers[1].warnings, "RMT-2 holds bytes its lines cannot carry exactly (65 66 00 06 00)\n");
    std::string disabled = saved;
    // The expected second file is made from the first by changing the two records. Point 3 loses
    // slave and function but keeps its third line, 5. Both search texts must occur in the first
    // file, since replace throws at a position that was not found.
    for (const auto& [was, now] : {std::pair<std::string, std::string>{"003]- 0 0\r\n7\r\n4\r\n", "003]- 0 0\r\n1\r\n0\r\n"},
                                   {"101\r\n5\r\n1\r\n", "101\r\n5\r\n7\r\n"}})
        disabled.replace(disabled.find(was), was.size(), now);
    EXPECT_EQ(Read("REMOTE_MODBUS.INI"), disabled);

    const std::string rule(53, '=');
    const std::string listing = Read("REMOTOS_modbus.TXT");
    EXPECT_TRUE(listing.starts_with(rule + "\r\n  Nombre del controlador     [Plant room]\r\n" +
                                    W("  Dirección del controlador: [USB]\r\n") + rule + "\r\n\r\n" + rule +
                                    "\r\n  [PUNTOS REMOTOS MODBUS 1-50]\r\n" + rule +
                                    "\r\n\r\n  # \t\tDir.\tID\t\t[Nombre]\r\n----\t\t----\t----\t\t--------\r\n"
                                    "RMT-1\t\t3\tRD_HLD_RG-12 \t[    ]\r\n"
                                    "RMT-2\t\t101\tTQ8_ESCLAVO-7 \t[    ]\r\n"
                                    "RMT-3\t\t7\t?" "?" "?-5 \t[    ]\r\n"))
        << listing.substr(0, 500);
    EXPECT_TRUE(listing.ends_with("RMT-50\t\t1\tDESHABILIT-1 \t[    ]\r\n\r\n[FIN]\r\n\r\n"));
}

// The command point starts at 1 and one step makes it 2, so the value goes to ADF 179 + 2 = 181.
// The other writes of the run are filtered out before the comparison.
TEST_F(ModbusRemotes, TheValueOfAPointIsWrittenThroughAdf179PlusN) {
    desktop.When(IDD_REMOTO_MODBUS)
        .Click(IDC_RMT_COMMAND_NEXT)
        .SetText(IDC_RMT_COMMAND_VALUE, "12.5")
        .Click(IDC_RMT_WRITE)
        .Escape();
    CRemotoModbus dialog;
    dialog.DoModal();
    std::vector<int> objects;
    for (const WriteRecord& w : Writes())
        if (w.kind == WriteKind::Write && w.type == kSimADF) objects.push_back(w.number);
    EXPECT_EQ(objects, std::vector<int>{181});
    EXPECT_FLOAT_EQ(Bus().Point(2).value, 12.5f);
}

// Starts at the last but one point to show both behaviours. The first step moves to 50 with slave
// and function kept and register 99 raised to 100. The second has no point 51, so it raises the
// register on 50 to 101. The address button then raises the slave from 3 to 4 and leaves the
// register alone.
TEST_F(ModbusRemotes, PointPlusCarriesFunctionAndAddressWithTheNextRegister) {
    Map(49, 3, 4, 99);
    desktop.When(IDD_REMOTO_MODBUS)
        .SetText(IDC_RMT_POINT, "49")
        .Check(IDC_RMT_AUTO_SAVE)
        .Click(IDC_RMT_POINT_PLUS)
        .Click(IDC_RMT_POINT_PLUS)
        .Click(IDC_RMT_ADDRESS_PLUS)
        .Escape();
    CRemotoModbus dialog;
    dialog.DoModal();
    std::vector<std::pair<int, std::vector<std::uint8_t>>> writes;
    for (const WriteRecord& w : RamWrites(10))
        writes.emplace_back(w.address + 1, w.data);
    using MappingList = std::vector<std::pair<int, std::vector<std::uint8_t>>>;
    EXPECT_EQ(writes, (MappingList{{50, {3, 4, 0, 100}}, {50, {3, 4, 0, 101}}, {50, {4, 4, 0, 101}}}))
        << "nothing is written before the step; on RMT-50 the increment applies to RMT-50";
}

} // namespace
