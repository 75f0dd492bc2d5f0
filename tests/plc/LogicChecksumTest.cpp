// "Checksum" and "DB chk" against tq8sim: a program restored from disk checks
// OK (also with a comment chain), one changed parameter shows the difference,
// the time stamp's fields, failed reads, "Search END auto" unticked; the
// gateway's database check with its marker, its questions and its patch report.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "plc/LogicFile.h"
#include "plc/ProgramWalk.h"
#include "tests/plc/PlcEditorTestSupport.h"

namespace {

// Fixture for the checksum command. It puts a program into the simulator, by a real restore or by
// setting blocks and words directly, and tells from the frames and message boxes what the command
// did.
class Checksum : public PlcEditor {
protected:
    // The options are passed on so that a derived fixture can choose a differently configured
    // simulator, which has to be settled before the base is built.
    explicit Checksum(SimLinkOptions options = {}) : PlcEditor(std::move(options)) {}
    void RunOffLine(const std::function<void(CLogic&)>& steps) {
        Run(
            [&](CLogic& e) {
                e.ToggleOnLine();
                // Frames count from here on; what the editor sent while opening and switching off
                // line is left out.
                MarkFrames();
                steps(e);
                e.ExitEditor();
            },
            false);
    }
    // The program goes in through the editor's own restore, so the checksum, end block and time
    // stamp in the controller are those that the editor computes and not values made up by the
    // test.
    void Restore(CLogic& e, const std::vector<LogicBlock>& program) {
        PutFileBytes(folder / "LOGIC.INI", SectionText(program));
        desktop.AnswerMessageBox(IDYES, "Do you want to replace");
        e.RestoreLogicFromDisk();
        // Marks again, so that the writes of the restore do not count when a test asks whether the
        // checksum command wrote something.
        MarkFrames();
    }
    // Stores the high byte first, as the controller's words are read: 300 = 0x012C becomes 0x01 at
    // `address` and 0x2C after it.
    void PutWord(int address, int value) {
        link.Device().SetEeprom(address, static_cast<std::uint8_t>(value >> 8));
        link.Device().SetEeprom(address + 1, static_cast<std::uint8_t>(value));
    }
    // Whether a frame whose command begins with `prefix` went out since MarkFrames.
    bool Sent(const std::string& prefix) const {
        const std::vector<std::string> frames = link.Frames();
        // The command starts at index 3, after ">FF". A prefix may be as long as needed: "1E71"
        // matches a command and table, "1E690000" also the start of an address.
        for (std::size_t i = mark_; i < frames.size(); ++i)
            if (frames[i].compare(3, prefix.size(), prefix) == 0) return true;
        return false;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const MessageBoxRecord& box : desktop.MessageBoxes())
            texts.push_back(box.text);
        return texts;
    }
    // AND, ADD, a jump to block 5, the comment's chain, OR and the end.
    static std::vector<LogicBlock> Program(const std::string& comment) {
        // The jump stands in block 3 with p2 = 0 and so lands on 3 + 0 + 2 = 5.
        std::vector<LogicBlock> program = {Block({kTypeAnd, kObjBI, 0, kObjBI, 1, 0, 0, 0, 0, 3}),
                                           Block({kTypeAdd, kObjADF, 1, kObjADF, 2, 0, 0, 0, 0, 5}),
                                           Block({kTypeJump, 0, 0})};
        // How many blocks the chain takes depends on the comment, so tests take the end block from
        // `program.size()` and not from a fixed number.
        for (const LogicBlock& block : CommentChainBlocks(comment))
            program.push_back(block);
        program.push_back(Block({kTypeOr, kObjBI, 2, 0, 0, 0, 0, 0, 0, 4}));
        program.push_back(Block({kTypeEnd}));
        return program;
    }
};

TEST_F(Checksum, ARestoredProgramChecksOkAlsoWithACommentChain) {
    for (const std::string comment : {"", "Boiler room sequence"}) {
        SCOPED_TRACE(comment);
        const std::vector<LogicBlock> program = Program(comment);
        std::string shown;
        RunOffLine([&](CLogic& e) {
            Restore(e, program);
            const std::string restored = e.GetDlgItemText(IDC_LOGIC_SEARCH_STATUS);
            // Scripted only after the restore, whose own question must be answered first.
            desktop.AnswerMessageBox(IDOK, "Checksum OK");
            // Another block is shown first, so that block 1 at the end is the work of the command
            // and not just where the editor already stood.
            Show(e, 3);
            e.ShowProgramChecksum();
            shown = e.GetDlgItemText(IDC_LOGIC_SEARCH_STATUS);
            EXPECT_EQ(shown, restored) << "the restore's own check line";
            EXPECT_EQ(e.m_blockNumber, 1u);
            // The flag steers the walk to the stored end. It must be cleared afterwards, or the
            // next walk would be taken for a checksum walk.
            EXPECT_EQ(e.m_walkToStoredEnd, 0);
            EXPECT_EQ(e.m_onLine, 1) << "Auto is ticked";
        });
        EXPECT_NE(shown.find(Format("-[1-%zu], Time stamp:[", program.size())), std::string::npos) << shown;
        EXPECT_EQ(Texts().back(), "Checksum OK");
    }
}

TEST_F(Checksum, OneChangedParameterShowsTheDifference) {
    const std::vector<LogicBlock> program = Program("Boiler room sequence");
    RunOffLine([&](CLogic& e) {
        Restore(e, program);
        // Index 1 is block 2. Its p9 goes from 5 to 6, which raises the sum over the program by
        // exactly 1.
        LogicBlock changed = program[1];
        ++changed.p9;
        // Changed directly in the simulator, so the stored checksum still belongs to the old
        // program.
        SetBlock(0, 2, changed);
        desktop.AnswerMessageBox(IDOK, "Checksum mismatch !");
        e.ShowProgramChecksum();
        const int stored = ProgramChecksum(program, 0);
        // The value read is the stored one plus 1, kept to 16 bits, so 0xFFFF would wrap to
        // 0x0000. The lower part of the message repeats the check line shown in the editor.
        EXPECT_EQ(Texts().back(),
                  Format("Checksum mismatch !\n\nRead checksum: [0x%04X]\n\nStored checksum:\n%s",
                         (stored + 1) & 0xFFFF, e.GetDlgItemText(IDC_LOGIC_SEARCH_STATUS).c_str()));
    });
    EXPECT_FALSE(Sent("2E")) << "the command writes nothing";
}

TEST_F(Checksum, TheTimeStampFieldsAsStored) {
    const std::vector<LogicBlock> program = {Block({kTypeAnd}), Block({kTypeEnd})};
    SetBlock(0, 1, program[0]);
    SetBlock(0, 2, program[1]);
    SetBlock(0, 3, Block({kTypeOr})); // after the stored end
    PutWord(ChecksumWordAddress(0), ProgramChecksum(program, 0));
    // The walk ends at the stored end block, so the OR in block 3 does not enter the sum. If it
    // did, the checksum would not match.
    PutWord(EndBlockWordAddress(0), 2);
    // The date word is year << 9, month << 5 and day: 44, 5 and 1 give 0x58A1.
    PutWord(TimeStampWordAddress(0), 44 << 9 | 5 << 5 | 1);
    // The time word follows two bytes later as hour << 11, minute << 5 and half the seconds: 13,
    // 25 and 14 give 0x6B2E and are shown as 13:25:28.
    PutWord(TimeStampWordAddress(0) + 2, 13 << 11 | 25 << 5 | 14);
    desktop.AnswerMessageBox(IDOK, "Checksum OK");
    RunOffLine([&](CLogic& e) {
        e.ShowProgramChecksum();
        EXPECT_EQ(e.GetDlgItemText(IDC_LOGIC_SEARCH_STATUS),
                  Format("PLC1: Checksum:[0x%04X]-[1-2], Time stamp:[44/05/01]-[13:25:28]",
                         ProgramChecksum(program, 0)));
    });
}

TEST_F(Checksum, FailedReadsEndTheCommandWithTheReadError) {
    const struct {
        const char* name;
        const char* command;
        // Whether the block walk had started when the read failed.
        bool walked;
    } cases[] = {
        {"table 0x71", "1E71", false},
        {"a block of the walk", "1E69000001", true},
    };
    SetBlock(0, 3, Block({kTypeEnd}));
    // The stored end lies behind the failing block, so the walk has to pass block 2.
    PutWord(EndBlockWordAddress(0), 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        link.Site().AddFault({.match = FaultMatch::Command,
                              .text = c.command,
                              .kind = FaultKind::NReply,
                              .code = "10",
                              .repeat = true});
        desktop.AnswerMessageBox(IDOK, "Error reading from device");
        RunOffLine([&](CLogic& e) {
            e.ShowProgramChecksum();
            EXPECT_EQ(e.m_walkToStoredEnd, 0);
            EXPECT_EQ(e.m_blockNumber, 1u);
            // The Modify button is disabled while the editor is on line, which shows that the
            // command switched back even after an error.
            EXPECT_TRUE(e.GetDlgItem(IDC_LOGIC_MODIFY)->IsWindowEnabled() == FALSE) << "back on line";
        });
        EXPECT_EQ(Texts().back(), "Error reading from device");
        EXPECT_EQ(Sent("1E690000"), c.walked);
        // The fault repeats for as long as it is registered, so it would also hit the next row,
        // which needs the table reads to work.
        link.Site().Faults().Clear();
    }
}

TEST_F(Checksum, UntickedSearchEndAutoOnlyShowsBlock1) {
    RunOffLine([&](CLogic& e) {
        e.m_searchEndAuto = 0;
        // Carries the unticked box to the dialog, so the control and the member agree when the
        // command runs.
        e.UpdateData(FALSE);
        Show(e, 9);
        e.ShowProgramChecksum();
        EXPECT_EQ(e.m_blockNumber, 1u);
        EXPECT_EQ(e.m_walkToStoredEnd, 0) << "the next walk is no checksum walk";
    });
    // Neither the stored words nor a block are read, and no box appears: without the tick the
    // command goes no further than showing block 1.
    EXPECT_FALSE(Sent("1E71"));
    EXPECT_FALSE(Sent("1E690000"));
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

// --- the gateway's database check ---

constexpr const char* kNotPatched = "has not been patched";
// Which of the two questions appears depends on the marker byte at 0x62: with 0 the first one,
// with 1 this one.
constexpr const char* kPatched = "The system is patched";

// Fixture for the check of the gateway's database. The constructor stores a program in PLC-1 that
// mixes transfers the report must list with ones it must leave out; PLC-2 stays empty.
class DatabaseCheck : public Checksum {
protected:
    // `Options` is static because it is called for the base's constructor argument, before the
    // object itself exists.
    DatabaseCheck() : Checksum(Options()) {
        g_gtw7Standalone = 1;
        ::setenv("VISUAL", "true", 1); // the patch report is shown to nobody
        // OUT_ASSIGNs of the gateway's own database: kind and whole index packed
        const auto assign = [](int from, int to) {
            // Operands are stored counting from 0, so AI-1500 is 1499. That does not fit a byte,
            // and packing moves the part above the low byte into the kind.
            LogicBlock b = Block({kTypeOutAssign, kObjAI, from - 1, kObjAO, to - 1});
            PackBlockOperands(b);
            return b;
        };
        // This transfer is not listed in the report, while those of blocks 3 and 5 are.
        SetBlock(0, 1, assign(1500, 1200)); // both channels
        SetBlock(0, 3, assign(1024, 1200));
        SetBlock(0, 5, assign(100, 1300));
        // The first transfer equals the one in block 1 and is not listed, so only the second,
        // AI-1600 to AO-256, brings block 7 into the report.
        LogicBlock dual = assign(1500, 1200);
        dual.p5 = PackOperandKind(1600, kObjAI);
        // The low byte of the index counted from 0: 1599 = 0x63F gives 0x3F here, and the rest is
        // packed into the kind in p5.
        dual.p6 = (1600 - 1) & 0xFF;
        dual.p7 = PackOperandKind(256, kObjAO);
        dual.p8 = (256 - 1) & 0xFF;
        dual.p9 = kDualAssignMark;
        SetBlock(0, 7, dual); // only its second transfer: rows without a separator
        // The same transfer as in block 5, but disabled: it must not show up in the report.
        LogicBlock disabled = assign(100, 1300);
        disabled.type = DisabledType(kTypeOutAssign);
        SetBlock(0, 8, disabled);
        SetBlock(0, 9, Block({kTypeEnd}));
    }
    // The variable belongs to the whole process, so it is removed before other tests run.
    ~DatabaseCheck() override { ::unsetenv("VISUAL"); }
    static SimLinkOptions Options() {
        SimLinkOptions options;
        options.controller.gatewayDatabase = true;
        return options;
    }
    // Keeps only writes to table 0x6B, where the marker lies, so that other writes do not disturb
    // the count.
    std::vector<WriteRecord> MarkerWrites() {
        std::vector<WriteRecord> found;
        for (const WriteRecord& w : link.Device().Writes())
            if (w.kind == WriteKind::TableWrite && w.table == 0x6B) found.push_back(w);
        return found;
    }
    // Name row of a first transfer. The X fields stand at the columns that `Band` overwrites; the
    // row of a second transfer differs by its "# 2".
    static constexpr const char* kFirst =
        "|    XXXXXX-XXX                                                                          XXXXXX-XXX       |\n";
    static constexpr const char* kSecond =
        "|    XXXXXX-XXX                           (       # 2        )                           XXXXXX-XXX       |\n";
    // A transfer's rows as the patch report takes them: no labels in this cache.
    static std::string Band(std::string nameRow, const std::string& source, const std::string& dest) {
        // Twelve characters are replaced by twelve, three spaces and the name padded to nine, so
        // the right border keeps its column. "AI-1024" has seven characters and gets two spaces
        // behind it. A name longer than nine would shift the row.
        nameRow.replace(5, 12, Format("   %-9s", source.c_str()));
        nameRow.replace(89, 12, Format("   %-9s", dest.c_str()));
        const std::string blank = "|" + std::string(105, ' ') + "|\n";
        return nameRow +
               "+--------] [-------------------------------------------------------------------------------( R )"
               "----------+\n" +
               blank + blank + blank;
    }
    // The expected text is built with "\n" while the file on disk has CR LF. The input must not
    // contain a CR already, or it would come out doubled.
    static std::string WithCrLf(std::string text) {
        std::string out;
        for (char c : text)
            out += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return out;
    }
};

TEST_F(DatabaseCheck, TheFirstCheckAsksAndSetsTheMarkerOnlyOnYes) {
    // A no must leave no trace: the marker stays 0, no block is read and no report is created.
    desktop.AnswerMessageBox(IDNO, kNotPatched);
    RunOffLine([](CLogic& e) { e.CheckDatabasePatch(); });
    EXPECT_TRUE(MarkerWrites().empty());
    EXPECT_EQ(link.Device().Eeprom(0x62), 0);
    EXPECT_FALSE(Sent("1E690000"));
    EXPECT_FALSE(std::filesystem::exists(folder / "OUT_ASSGN_PATCH.TXT"));

    desktop.AnswerMessageBox(IDYES, kNotPatched);
    // Two assignments write AO-1200: the report finds possible errors.
    desktop.AnswerMessageBox(IDOK, "Possible errors found !!!");
    desktop.AnswerMessageBox(IDOK, "Change to PLC-2 and run the same DB check test");
    RunOffLine([](CLogic& e) {
        e.CheckDatabasePatch();
        EXPECT_EQ(e.m_patchReport, 0);
        // The walk is limited to block 9, where the program's end stands.
        EXPECT_EQ(e.m_searchLimit, 9);
    });
    EXPECT_TRUE(std::ranges::any_of(desktop.MessageBoxes(), [](const MessageBoxRecord& box) {
        return box.text.starts_with("Possible errors found !!!");
    }));
    // Asserted, because the next lines read the first entry.
    ASSERT_EQ(MarkerWrites().size(), 1u);
    EXPECT_EQ(MarkerWrites()[0].address, 0x62);
    // The marker is a single byte with the value 1, and it is written only after the yes.
    EXPECT_EQ(MarkerWrites()[0].data, std::vector<std::uint8_t>{1});
    // Each flagged transfer's band under one separator, also a second transfer alone.
    EXPECT_EQ(FileBytes(folder / "OUT_ASSGN_PATCH.TXT"),
              WithCrLf(PatchReportHeading(0) + PatchSeparatorLine(3) + Band(kFirst, "AI-1024", "AO-1200") +
                       PatchSeparatorLine(5) + Band(kFirst, "AI-100", "AO-1300") + PatchSeparatorLine(7) +
                       Band(kSecond, "AI-1600", "AO-256")));

    desktop.AnswerMessageBox(IDNO, kPatched);
    RunOffLine([](CLogic& e) { e.CheckDatabasePatch(); });
    desktop.AnswerMessageBox(IDYES, kPatched);
    desktop.AnswerMessageBox(IDOK, "Change to PLC-1 and run the same DB check test");
    // The marker holds for both PLCs: PLC-2 was never checked, yet it gets the question for a
    // patched system.
    g_activePlc = 1;
    RunOffLine([](CLogic& e) { e.CheckDatabasePatch(); });
    EXPECT_EQ(MarkerWrites().size(), 1u) << "written once";
    // PLC-2 has no assignments, so its report is the heading alone and no box about possible
    // errors is scripted.
    EXPECT_EQ(FileBytes(folder / "OUT_ASSGN_PATCH2.TXT"), WithCrLf(PatchReportHeading(1)));
}

TEST_F(DatabaseCheck, APatchReportThatCannotBeCreatedReadsNoBlock) {
    // With the marker already set, the command asks the second question and has no marker to
    // write.
    link.Device().SetEeprom(0x62, 1);
    // A folder that does not exist makes creating the report fail. That is tried before the first
    // block is read, so the failure costs no walk.
    g_ProyectoTq8 = folder.Path() + "/missing/";
    desktop.AnswerMessageBox(IDYES, kPatched);
    desktop.AnswerMessageBox(IDOK, "Error opening OUT_ASSGN_PATCH file .");
    RunOffLine([](CLogic& e) {
        Show(e, 4);
        e.CheckDatabasePatch();
        // Block 4 is still shown and the editor is still off line, as before the command.
        EXPECT_EQ(e.m_blockNumber, 4u);
        EXPECT_TRUE(e.GetDlgItem(IDC_LOGIC_MODIFY)->IsWindowEnabled());
    });
    EXPECT_FALSE(Sent("1E690000"));
    EXPECT_EQ(Texts().size(), 2u) << "no request to change the PLC";
}

// On a controller the same EEPROM byte is a power-on option: nothing is read or written.
TEST_F(DatabaseCheck, NothingWithoutTheGatewaysDatabase) {
    RunOffLine([&](CLogic& e) {
        // Only the editor's tick is taken away; the simulator still has the gateway's database. It
        // is therefore the tick that stops the command.
        e.m_gtw7Database = 0;
        e.UpdateData(FALSE);
        // Marked again so that only frames sent by the command itself are counted.
        MarkFrames();
        e.CheckDatabasePatch();
        EXPECT_TRUE(LogicFrames("1E").empty());
    });
    EXPECT_FALSE(Sent("1E6B"));
    EXPECT_TRUE(MarkerWrites().empty());
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

} // namespace
