// The walks over the gateway's whole remote-point database against the simulated
// gateway: "Save to disk", "Restore from disk", the clear and the report.

#include <gtest/gtest.h>

#include "remote/RemotesGTW7.h"

#include <sstream>

#include "remote/GatewayRemotesIni.h"
#include "resources/celmora/GatewayRemotesTemplates.h"
#include "tests/remote/RemoteTestSupport.h"
#include "tests/support/TextViewerGuard.h"

namespace {

// Four 16-bit words, low byte first, hold com1Min, com1Max, com2Min and com2Max, each less one.
// The tests take a bank write at this address for range words and one at another address for a
// format byte.
constexpr int kRangeWords = 10; // EEPROM 10..17
// Virtual ms after a button before Exit: past the longest walk here, since a
// walk takes one pending action between points.
constexpr int kWalkEnd = 20 * 60 * 1000;
constexpr int kCom1ProtocolByte = 33;
constexpr int kCom2ProtocolByte = 40;

// The gateway's own database answers at 254 on the line, beside the controller.
class GatewayFiles : public RemoteTest {
protected:
    // The gateway stands on the line before a test body runs, so SetRanges, SetProtocols and
    // SetPoint can change its memory directly. A test that sets no ranges works on COM1 1..250 and
    // COM2 1001..1250, as the restore test's range bytes show.
    GatewayFiles() {
        OpenPort();
        ControllerConfig config;
        config.busAddress = g_gtw7BusAddress;
        config.gatewayDatabase = true;
        config.firmware = 3153;
        gateway_ = &link.Site().AddBusController(config);
        // Eight waits of 1,200,000 ms give 9,600,000 ms. The refused-files test opens the dialog
        // six times and needs 7,200,000 ms of that for its waits alone.
        desktop.SetVirtualTimeLimit(8 * kWalkEnd); // a test may open the dialog several times
    }

    Controller& Gateway() { return *gateway_; }
    SimGatewayDatabase& Db() { return gateway_->GatewayDatabase(); }
    // Stores the limits zero-based, low byte first. For com2Min 1001 the word is 1000 = 0x03E8, so
    // EEPROM 14 takes 0xE8 and EEPROM 15 takes 0x03. Call it before the dialog opens, since the
    // opening reads these words.
    void SetRanges(const GatewayRanges& r) {
        const int words[] = {r.com1Min - 1, r.com1Max - 1, r.com2Min - 1, r.com2Max - 1};
        for (int i = 0; i < 4; ++i) {
            Gateway().SetEeprom(kRangeWords + 2 * i, static_cast<std::uint8_t>(words[i] & 0xFF));
            Gateway().SetEeprom(kRangeWords + 2 * i + 1, static_cast<std::uint8_t>(words[i] >> 8));
        }
    }
    void SetProtocols(int com1, int com2) {
        Gateway().SetEeprom(kCom1ProtocolByte, static_cast<std::uint8_t>(com1));
        Gateway().SetEeprom(kCom2ProtocolByte, static_cast<std::uint8_t>(com2));
    }
    // A record as the gateway keeps it, in the short form (or the long one for
    // numbers above 65,536).
    void SetPoint(int point, int address, int storedType, int number) {
        // Numbers are one-based on screen and zero-based in the record, so 65536 becomes 0xFFFF
        // and still fits the short form, while 65537 becomes 0x10000 and needs the long one.
        const int n = number - 1;
        std::vector<std::uint8_t>& r = Db().points[static_cast<std::size_t>(point - 1)].record;
        if (n <= 0xFFFF) {
            r = {static_cast<std::uint8_t>(address), static_cast<std::uint8_t>(storedType),
                 static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)};
        } else {
            // Six high bits plus the sixteen low ones give 22 bits. For 4194303, n is 0x3FFFFE:
            // the low bytes are FF FE, the high byte is 3F and its complement C0 closes the record
            // as the check byte. Bit 0x80 in the type marks this form.
            const auto high = static_cast<std::uint8_t>((n >> 16) & 0x3F);
            r = {static_cast<std::uint8_t>(address), static_cast<std::uint8_t>(storedType | 0x80),
                 static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n), high,
                 static_cast<std::uint8_t>(high ^ 0xFF)};
        }
    }
    // The record writes (sub 4) the gateway took, as point: data bytes in hexadecimal.
    std::vector<std::string> RecordWrites() {
        // Keeps the order in which the gateway took the writes and drops no repeats, so a
        // comparison with a list also checks the order of the walk and that no point was written
        // twice.
        std::vector<std::string> found;
        for (const WriteRecord& w : Gateway().Writes()) {
            if (w.kind != WriteKind::TableWrite || w.table != 0x6F || w.sub != 4) continue;
            std::string bytes;
            for (std::uint8_t b : w.data)
                bytes += Format("%02X", b);
            // The write carries the point zero-based; adding one gives the number the dialog
            // shows, so address 1000 is listed as "1001:".
            found.push_back(Format("%d:", w.address + 1) + bytes);
        }
        return found;
    }
    // The dialog opened, `button` pressed, then Exit.
    void Press(int button) {
        // The script has to be queued before DoModal, which returns only after the scripted
        // Escape. Answers for message boxes must be queued before Press is called for the same
        // reason.
        desktop.When(IDD_REMOTES_GTW7).Click(button).After(kWalkEnd).Escape();
        CRemotesGTW7 dialog;
        dialog.DoModal();
    }
    // Matches the read of one point's record by its zero-based number: point 1002 is 1001 =
    // 0x03E9, so the text is "1E6F0403E9". With repeat set, a second try at the same point meets
    // the same silence.
    void SilenceOnRecordRead(int point) {
        link.Site().AddFault({.match = FaultMatch::Command,
                              .text = Format("1E6F04%04X", point - 1),
                              .kind = FaultKind::Silence,
                              .repeat = true});
    }

    // Table writes the gateway took to bank 0 of table 0x71 (range words and format bytes).
    std::vector<WriteRecord> BankWrites() {
        std::vector<WriteRecord> found;
        for (const WriteRecord& w : Gateway().Writes())
            if (w.kind == WriteKind::TableWrite && w.table == 0x71) found.push_back(w);
        return found;
    }

    TextViewerGuard viewer{folder.Path()};

private:
    // Points to the controller the simulated site handed back by reference; the fixture does not
    // delete it.
    Controller* gateway_ = nullptr;
};

// COM1 under BACnet/MSTP, COM2 under the Optomux/N2 master.
const char* const kSavedFile = "[REMOTE_GTW7]\r\n"
                               "m_com1Min=1\r\nm_com1Max=3\r\nm_com2Min=1001\r\nm_com2Max=1002\r\n"
                               "[REMOTE_GTW7-COM1]\r\n"
                               "Remote-1\r\n12\r\n2\r\n65537\r\n"
                               "Remote-2\r\n0\r\n0\r\n1\r\n"
                               "Remote-3\r\n5\r\n8\r\n4194303\r\n"
                               "[REMOTE_GTW7-COM2]\r\n"
                               "Remote-1001\r\n254\r\n9\r\n7\r\n"
                               "Remote-1002\r\n100\r\n8\r\n3\r\n"
                               "[END]\r\n";

// A round trip over both ports. Point 2 is given no record and must come out as address 0, type 0,
// number 1, because the stored zero is shown plus one. On COM2 the stored types 103 and 102 appear
// in the file as list positions 9 and 8, and the restore has to turn them back.
TEST_F(GatewayFiles, SaveWritesEveryPointAsShownAndRestoreWritesThemBackInTheirForms) {
    SetRanges({1, 3, 1001, 1002});
    SetProtocols(kGtwBacnetMstp, kGtwOptomuxMaster);
    SetPoint(1, 12, 2, 65537);
    SetPoint(3, 5, 8, 4194303);
    SetPoint(1001, 254, 103, 7);
    SetPoint(1002, 100, 102, 3);
    Press(IDC_GR_SAVE_TO_DISK);
    EXPECT_EQ(Read(kGatewayIniFile), kSavedFile);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(desktop.MessageBoxes().empty()) << BoxTexts().front();

    // Drops what the gateway took during the save's run, so that RecordWrites holds the restore's
    // writes alone.
    Gateway().ClearWrites();
    desktop.AnswerMessageBox(IDYES, "Are you sure you want to restore all the disk points to the GTW7?");
    Press(IDC_GR_RESTORE_FROM_DISK);
    // Point 1 shows the long form: 0C is slave 12, 82 is type 2 with the long-form bit, 0000 and
    // 01 make 0x010000 = 65537 - 1, and FE is the complement of 01. Point 1001 is short: FE is
    // 254, 67 is 103, 0006 is number 7.
    EXPECT_EQ(RecordWrites(), (std::vector<std::string>{"1:0C82000001FE", "2:00000000", "3:0588FFFE3FC0",
                                                        "1001:FE670006", "1002:64660002"}));
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u);
}

// The gateway's points are left unset here, so a save that went through would give contents other
// than kSavedFile. Finding the old text unchanged therefore proves that the file was not replaced.
TEST_F(GatewayFiles, AFailedReadStopsTheSaveAndKeepsThePreviousFile) {
    SetRanges({1, 3, 1001, 1002});
    Write(kGatewayIniFile, kSavedFile);
    // The fault sits on the last of the five points, so the previous file must survive even after
    // four good reads.
    SilenceOnRecordRead(1002);
    desktop.AnswerMessageBox(IDYES, "Overwrite existing file ?");
    desktop.AnswerMessageBox(IDOK, "Remote-1002 could not be read from the controller");
    Press(IDC_GR_SAVE_TO_DISK);
    EXPECT_EQ(Read(kGatewayIniFile), kSavedFile);
    EXPECT_EQ(BoxTexts().back(), "Remote-1002 could not be read from the controller: " +
                                     ProjectFile(kGatewayIniFile) + " was left as it was.");
}

TEST_F(GatewayFiles, RestoreKeepsTheGatewaysSizeAndPlacesRecordsByPosition) {
    // The file's ranges (COM1 1..2) differ from the gateway's (1..250); its first
    // record carries the number 7 and is still point 1's.
    Write(kGatewayIniFile, "[REMOTE_GTW7]\r\nm_com1Min=1\r\nm_com1Max=2\r\nm_com2Min=1001\r\nm_com2Max=1002\r\n"
                           "[REMOTE_GTW7-COM1]\r\nRemote-7\r\n3\r\n1\r\n10\r\nRemote-2\r\n4\r\n5\r\n11\r\n"
                           "[REMOTE_GTW7-COM2]\r\nRemote-1001\r\n9\r\n3\r\n40001\r\nRemote-1002\r\n9\r\n4\r\n2\r\n"
                           "[END]\r\n");
    desktop.AnswerMessageBox(IDYES, "Are you sure you want to restore");
    std::string com1Max;
    // Press is not used because the COM1 maximum has to be read from the dialog after the walk and
    // before Exit closes it.
    desktop.When(IDD_REMOTES_GTW7).Click(IDC_GR_RESTORE_FROM_DISK)
        .After(kWalkEnd)
        .Do(ReadText(IDC_GR_COM1_MAX, com1Max))
        .Escape();
    CRemotesGTW7 dialog;
    dialog.DoModal();
    EXPECT_EQ(com1Max, "2");
    EXPECT_EQ(RecordWrites(),
              (std::vector<std::string>{"1:03010009", "2:0405000A", "1001:09039C40", "1002:09040001"}));
    // The format bytes of the Modbus points go as 0: the file holds none.
    std::vector<std::pair<int, std::vector<std::uint8_t>>> formats;
    for (const WriteRecord& w : BankWrites())
        if (w.address != kRangeWords) formats.push_back({w.address, w.data});
    // Points 1001 and 1002 have neighbouring addresses. The two COM1 points send no format byte,
    // so the list holds two entries for four restored records.
    EXPECT_EQ(formats, (std::vector<std::pair<int, std::vector<std::uint8_t>>>{{30630, {0}}, {30631, {0}}}));
    // The gateway's range words are only those the opening wrote back as read.
    std::vector<std::vector<std::uint8_t>> rangeWrites;
    for (const WriteRecord& w : BankWrites())
        if (w.address == kRangeWords) rangeWrites.push_back(w.data);
    // Read as words less one, the bytes give 1, 250, 1001 and 1250 (0x04E1 + 1), the gateway's own
    // ranges. The dialog showed the file's maximum of 2, yet that value was not stored.
    EXPECT_EQ(rangeWrites, (std::vector<std::vector<std::uint8_t>>{{0, 0, 249, 0, 0xE8, 3, 0xE1, 4}}));
}

TEST_F(GatewayFiles, RestoreRefusesFilesItCannotPlace) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> boxes;      // after the question
        std::vector<std::string> written;
    };
    const std::string head = "[REMOTE_GTW7]\r\nm_com1Min=1\r\nm_com1Max=2\r\nm_com2Min=1001\r\nm_com2Max=1002\r\n"
                             "[REMOTE_GTW7-COM1]\r\n";
    // Each case changes one thing in a file that would otherwise fit COM1 1..2 and COM2
    // 1001..1002. The first five are turned down whole, with nothing written. In the last, the
    // file's structure is sound but two values are out of range, so those two points are skipped
    // and COM2's two are still written.
    const Case cases[] = {
        {"COM1 up to 1001",
         "[REMOTE_GTW7]\r\nm_com1Min=1\r\nm_com1Max=1001\r\nm_com2Min=1001\r\nm_com2Max=1002\r\n[END]\r\n",
         {"Ranges stored in file are not consistent, aborting restore"},
         {}},
        // A file that is not whole is refused before its first record is written.
        {"COM1's second record without its \"Remote-\" line",
         head + "Remote-1\r\n3\r\n1\r\n10\r\n4\r\n5\r\n11\r\n[REMOTE_GTW7-COM2]\r\nRemote-1001\r\n9\r\n3\r\n1\r\n"
                "Remote-1002\r\n9\r\n3\r\n2\r\n[END]\r\n",
         {"File is not consistent, aborting restore"},
         {}},
        {"COM1's last value no number",
         head + "Remote-1\r\n3\r\n1\r\n10\r\nRemote-2\r\n4\r\n5\r\neleven\r\n[REMOTE_GTW7-COM2]\r\n"
                "Remote-1001\r\n9\r\n3\r\n1\r\nRemote-1002\r\n9\r\n3\r\n2\r\n[END]\r\n",
         {"File is not consistent, aborting restore"},
         {}},
        {"a record more than COM2's range, where the end belongs",
         head + "Remote-1\r\n3\r\n1\r\n10\r\nRemote-2\r\n4\r\n5\r\n11\r\n[REMOTE_GTW7-COM2]\r\n"
                "Remote-1001\r\n9\r\n3\r\n1\r\nRemote-1002\r\n9\r\n3\r\n2\r\nRemote-1003\r\n9\r\n3\r\n3\r\n[END]\r\n",
         {"File is not consistent, aborting restore"},
         {}},
        {"a line too long",
         head + "Remote-1\r\n3\r\n1\r\n" + std::string(300, '1') + "\r\nRemote-2\r\n4\r\n5\r\n11\r\n"
                "[REMOTE_GTW7-COM2]\r\nRemote-1001\r\n9\r\n3\r\n1\r\nRemote-1002\r\n9\r\n3\r\n2\r\n[END]\r\n",
         {"File is not consistent, aborting restore"},
         {}},
        {"a BACnet type past the list and a slave address past 254",
         head + "Remote-1\r\n3\r\n12\r\n10\r\nRemote-2\r\n400\r\n5\r\n11\r\n[REMOTE_GTW7-COM2]\r\nRemote-1001\r\n9\r\n3\r\n1\r\n"
                "Remote-1002\r\n9\r\n3\r\n2\r\n[END]\r\n",
         {"Please enter an integer between 0 and 254.", "2 remote points were not written; the first: Remote-1."},
         {"1001:09030000", "1002:09030001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Gateway().ClearWrites();
        // The desktop keeps its boxes from case to case, so the count taken here marks where this
        // case's boxes begin.
        const std::size_t before = BoxTexts().size();
        Write(kGatewayIniFile, c.file);
        desktop.AnswerMessageBox(IDYES, "Are you sure you want to restore");
        for (const std::string& box : c.boxes)
            desktop.AnswerMessageBox(IDOK, box);
        Press(IDC_GR_RESTORE_FROM_DISK);
        std::vector<std::string> texts = BoxTexts();
        // The erase below removes the earlier boxes and the question, before + 1 entries; with
        // fewer entries it would run past the end, hence ASSERT and not EXPECT.
        ASSERT_GT(texts.size(), before);
        texts.erase(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(before) + 1); // the question
        EXPECT_EQ(texts, c.boxes);
        EXPECT_EQ(RecordWrites(), c.written);
    }
}

// COM1 has 100 points and COM2 has 1000, so 1100 writes are expected. Entry 100, the 101st, is
// already point 1001: the walk jumps over the unused numbers 101 to 1000.
TEST_F(GatewayFiles, ClearWritesEveryPointEmptyAndNamesThoseAPortWithoutMasterRefuses) {
    SetRanges({1, 100, 1001, 2000});
    SetProtocols(kGtwOptomuxMaster, kGtwModbusMaster);
    desktop.AnswerMessageBox(IDYES, "Are you sure you want to delete all remote points from GTW7?");
    Press(IDC_GR_CLEAR);
    const std::vector<std::string> writes = RecordWrites();
    ASSERT_EQ(writes.size(), 1100u);
    EXPECT_EQ(writes.front(), "1:00000000");
    EXPECT_EQ(writes[100], "1001:00000000");
    EXPECT_EQ(writes.back(), "2000:00000000");

    // COM2 without master protocol: each of its points says so, none is written.
    Gateway().ClearWrites();
    const std::size_t before = BoxTexts().size();
    SetRanges({1, 100, 1001, 1003});
    SetProtocols(kGtwBacnetMstp, kGtwAsciiTerminal);
    desktop.AnswerMessageBox(IDYES, "Are you sure you want to delete all remote points from GTW7?");
    // One box for each of the points 1001 to 1003. With the question before them and the summary
    // after them that makes the five boxes counted at the end, while COM1's 100 points are still
    // written.
    for (int i = 0; i < 3; ++i)
        desktop.AnswerMessageBox(IDOK, "Select a master protocol");
    desktop.AnswerMessageBox(IDOK, "3 remote points were not written; the first: Remote-1001.");
    Press(IDC_GR_CLEAR);
    EXPECT_EQ(RecordWrites().size(), 100u);
    EXPECT_EQ(BoxTexts().size(), before + 5);
}

// --- the report ---

class GatewayReport : public GatewayFiles {
protected:
    // Runs after the GatewayFiles constructor, which has already set gateway_. The ranges are wide
    // enough for both reports below, 900 to 1100 and 1100 to 1200, to name existing points.
    GatewayReport() {
        SetRanges({1, 1000, 1001, 2000});
        SetProtocols(kGtwBacnetMstp, kGtwModbusMaster);
    }
    // Start, end and the statistics box are set before the click that starts the walk, and the
    // file is read after the dialog has closed. The rows expected by the tests are those with the
    // box unchecked.
    std::string Report(int start, int end) {
        desktop.When(IDD_REMOTES_GTW7)
            .SetText(IDC_GR_REPORT_START, std::to_string(start))
            .SetText(IDC_GR_REPORT_END, std::to_string(end))
            .Check(IDC_GR_ADD_STATISTICS, false)
            .Click(IDC_GR_REPORT)
            .After(kWalkEnd)
            .Escape();
        CRemotesGTW7 dialog;
        dialog.DoModal();
        return Read(kGatewayReportFile);
    }
};

// Points 900 to 1100 exist on both sides, yet both headings say "rmt-0 to 0" and no row follows.
// The file is still written to its end mark and opened in the viewer.
TEST_F(GatewayReport, ARangeAcrossBothPortsReportsNoPoint) {
    EXPECT_EQ(Report(900, 1100), "[REMOTE_GTW7 Report COM1 rmt-0 to 0] -- Protocol: BACnet/MSTP\r\n" +
                                     std::string(56, '-') +
                                     "\r\n[REMOTE_GTW7 Report COM2 rmt-0 to 0] -- Protocol: Master modbus/RTU\r\n" +
                                     std::string(56, '-') + "\r\n[END]");
    EXPECT_EQ(viewer.Opened(), ProjectFile(kGatewayReportFile));
}

TEST_F(GatewayReport, AnEndBelowTheStartIsSwappedAndAPointNotReadSaysSo) {
    SetPoint(1100, 7, 3, 40001);
    // Port 2, slave 7, type 3 and the zero-based register 40000, which is what point 1100 maps
    // with number 40001; the row's 21.500 comes from here.
    Db().SetObject(2, 7, 3, 40000, 21.5f);
    SilenceOnRecordRead(1150);
    const std::string report = Report(1200, 1100);
    std::vector<std::string> rows;
    std::istringstream in(report);
    for (std::string row; std::getline(in, row);)
        rows.push_back(row);
    // Two lines for COM1's heading, two for COM2's, 101 points from 1100 to 1200 inclusive, and
    // the end mark. Point p is at index 4 + (p - 1100), so 1150 is row 54. getline splits at the
    // line feed and leaves the carriage return in the row.
    ASSERT_EQ(rows.size(), 2u + 2 + 101 + 1);
    EXPECT_EQ(rows[2], "[REMOTE_GTW7 Report COM2 rmt-1100 to 1200] -- Protocol: Master modbus/RTU\r");
    EXPECT_EQ(rows[4], "Remote-1100: address:   7, type: HR-40001,\tcurrent value: 21.500,\tstatus: 0 (0x00) "
                       "(Ok),\ttimeOut:   0,\t\r");
    EXPECT_EQ(rows[5], "Remote-1101: ** Disabled **\r");
    EXPECT_EQ(rows[4 + 50], "Remote-1150:\t(not read)\r");
    EXPECT_EQ(rows.back(), "[END]");
    EXPECT_EQ(viewer.Opened(), ProjectFile(kGatewayReportFile));
}

} // namespace
