// The wireless links: the live record's values, the setup's corrections and
// frame, WIRELESS.INI under either header as tables; the live view and the setup
// against tq8sim (the RF warning once, the arrows' ends, the statistics clear,
// inactive links written with group 0, a refused file, a project save and restore).

#include <gtest/gtest.h>

#include "config/Wireless.h"
#include "config/WirelessSetup.h"

#include "device/SectionCodec.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/WirelessTemplates.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

constexpr int kRfSwitch = 31;

TEST(WirelessRecord, ValuesAsTheLiveViewShowsThem) {
    // active 1, group 3, address 17, timer 90, Rx# 0x0102, no link 5, 72 °F, 22.5 °C,
    // 45 %, mode 1, fan 2, keyboard 0x0A, SP 22, 50 %HR, T1 7, PB 2, unocc. 18, 3.1 V, 9 %
    const std::string reply = "A0103115A01020005" "48" "41B40000" "2D01020A" "1632070212" "1F09" "cc\r";
    const std::vector<std::string> values = WirelessRecordValues(4, reply);
    ASSERT_EQ(values.size(), WirelessRecordLabels().size());
    const std::vector<std::string> expected = {
        "4",  "1", "3", "17", "90 seg.", "258", "5 seg.", "72", "22.5", "45", "1", "2", "0A",
        W("22 °C"), "50 %HR", "7 seg.", W("2 °C"), W("18 °C"), "3.1 vdc", "9 %"};
    EXPECT_EQ(values, expected);
}

TEST(WirelessSetupFrames, InactiveLinksGoWithGroup0AndBadRecordValuesShow0) {
    WirelessLinks links{};
    links[0] = {1, 3, 17};
    links[1] = {0, 5, 18}; // not active: its group is not sent
    links[9] = {1, 10, 199};
    EXPECT_EQ(WirelessSetupFrame(links), ">aa2E7001000003110012" + std::string(28, '0') + "0AC7cc\r");
    EXPECT_EQ(WirelessLinkTimerFrame(250), ">aa2E70110000FAcc\r");
    const std::tuple<int, int, int, int, int, int> cases[] = {
        {1, 10, 199, 1, 10, 199}, {5, 11, 200, 1, 0, 0}, {0, 12, 250, 0, 0, 0}};
    for (auto [active, group, address, a, g, d] : cases) {
        const WirelessLink l = WirelessLinkFromRecord(active, group, address);
        EXPECT_EQ(std::tie(l.active, l.group, l.address), std::tie(a, g, d));
    }
}

class WirelessFile : public ::testing::Test {
protected:
    TempFolder folder;
    std::string path = folder / "WIRELESS.INI";

    static std::string Values() {
        std::string text;
        for (int k = 1; k <= 10; ++k)
            text += Format("%d\r\n%d\r\n%d\r\n", k % 2, k, 100 + k);
        return text;
    }
};

TEST_F(WirelessFile, EitherHeaderIsTakenAndABadValueRefusesTheFile) {
    const std::string values = Values();
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    struct Case {
        const char* what;
        std::string text;
        bool taken;
    } cases[] = {
        {"ours", "[INICIO INALAMBRICOS]\r\n" + values + "[FIN]\r\n", true},
        {"the compiler's", "[START WIRELESS]\n" + replaced(values, "1\r\n1\r\n101", "7\r\n1\r\n101") + "[FIN]\n",
         true},
        {"group 11", "[START WIRELESS]\r\n" + replaced(values, "\r\n10\r\n110", "\r\n11\r\n110") + "[FIN]\r\n", false},
        {"address 200", "[START WIRELESS]\r\n" + replaced(values, "110", "200") + "[FIN]\r\n", false},
        {"negative", "[START WIRELESS]\r\n-1\r\n" + values.substr(3), false},
        {"29 values", "[START WIRELESS]\r\n" + values.substr(0, values.rfind("110")) + "[FIN]\r\n", false},
    };
    for (const Case& c : cases) {
        PutFileBytes(path, c.text);
        const DecodedSection links = ReadSection(kWirelessCodec, path);
        EXPECT_EQ(links.fault.empty(), c.taken) << c.what << ": " << links.fault;
        if (c.taken) {
            ASSERT_EQ(links.records.size(), 10u);
            EXPECT_EQ(links.records[0].bytes, (SectionBytes{1, 1, 101}));
            EXPECT_EQ(links.records[9].bytes, (SectionBytes{0, 0, 110}))
                << "not active: written with group 0";
        }
    }
}

// A link is saved as the setup shows it; one that is not active, or erased (its
// group none of 1..10), as its restore writes it back.
TEST(WirelessRecords, AnUnusedLinkIsSavedAsItsRestoreWritesIt) {
    struct Case {
        SectionBytes record;
        std::vector<std::string> lines;
        RecordTrip trip;
    };
    const Case cases[] = {
        {{1, 3, 17}, {"1", "3", "17"}, RecordTrip::Exact},
        {{0, 5, 18}, {"0", "0", "18"}, RecordTrip::Unused},
        {{0xFF, 0xFF, 0xFF}, {"0", "0", "0"}, RecordTrip::Unused},
        {{0, 0, 0}, {"0", "0", "0"}, RecordTrip::Exact},
        {{1, 10, 200}, {"1", "10", "0"}, RecordTrip::Inexact},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SavedLines(kWirelessCodec, 0, c.record), c.lines);
        EXPECT_EQ(TripOf(kWirelessCodec, 0, c.record), c.trip);
    }
}

class WirelessDialogs : public ViewTest {
protected:
    WirelessDialogs() {
        RegisterCelmoraTemplates();
        ResetWirelessState();
        Device().SetEeprom(kRfSwitch, 1);
    }
    ~WirelessDialogs() override { ResetWirelessState(); }
    void SetLinks(const std::vector<std::uint8_t>& groupsAndAddresses) {
        std::vector<std::uint8_t> bytes = groupsAndAddresses;
        bytes.resize(20, 0);
        Device().SetRecord(kTableWireless, 1, 0, bytes);
    }
    std::vector<std::uint8_t> SetupWritten() {
        std::vector<std::uint8_t> last;
        for (const WriteRecord& w : TableWrites(kTableWireless))
            if (w.sub == 1) last = w.data;
        return last;
    }
};

TEST_F(WirelessDialogs, TheLiveViewWarnsOnceStaysWithinItsLinksAndClears) {
    Device().SetEeprom(kRfSwitch, 0);
    SetLinks({4, 33});
    desktop.AnswerMessageBox(IDOK, "RF MODULE DISABLED");
    desktop.When(IDD_WIRELESS)
        .Do([](CDialog& d) {
            const std::string values = TextOf(d, IDC_WLS_VALUES);
            EXPECT_TRUE(values.starts_with("1\n1\n4\n33\n90 seg.\n")) << values;
            EXPECT_EQ(TextOf(d, IDC_WLS_HEARTBEAT), "|");
        })
        .Click(IDC_WLS_PREVIOUS)
        .After(1100)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_WLS_NUMBER), "1");
            EXPECT_EQ(TextOf(d, IDC_WLS_HEARTBEAT), "--");
        })
        .Click(IDC_WLS_NEXT)
        .Click(IDC_WLS_CLEAR)
        .After(3100)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_WLS_NUMBER), "2");
            EXPECT_TRUE(TextOf(d, IDC_WLS_VALUES).starts_with("2\n0\n0\n0\n")) << TextOf(d, IDC_WLS_VALUES);
        })
        .Escape();
    CWireless live;
    live.DoModal();
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u); // though the switch was read on every other refresh
    EXPECT_EQ(FramesOf("2E701400").size(), 1u);
    EXPECT_EQ(FramesOf("2E70140001").size(), 1u); // link 2, no data
}

TEST_F(WirelessDialogs, AFailedRecordReadEndsTheLiveView) {
    FailCommand("1E7013");
    CWireless live;
    EXPECT_EQ(live.DoModal(), IDCANCEL);
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

TEST_F(WirelessDialogs, AnInactiveLinkIsWrittenWithGroup0) {
    SetLinks({12, 250, 3, 17}); // link 1 out of range, link 2 active
    desktop.When(IDD_WIRELESS_SETUP)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_WLSS_GROUP), "0");
            EXPECT_EQ(TextOf(d, IDC_WLSS_ADDRESS), "0");
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_WLSS_ACTIVE + 1), 1u);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_WLSS_ENABLE), 1u);
        })
        .Check(IDC_WLSS_ACTIVE + 1, false)
        .SetText(IDC_WLSS_ADDRESS + 1, "44")
        .Check(IDC_WLSS_ACTIVE + 9)
        .SetText(IDC_WLSS_GROUP + 9, "10")
        .Check(IDC_WLSS_ENABLE, false)
        .Click(IDC_WLSS_SAVE);
    CWirelessSetup setup;
    EXPECT_EQ(setup.DoModal(), IDCANCEL);
    std::vector<std::uint8_t> expected(20, 0);
    expected[3] = 44;
    expected[18] = 10;
    EXPECT_EQ(SetupWritten(), expected);
    EXPECT_EQ(Device().Eeprom(kRfSwitch), 0);
}

TEST_F(WirelessDialogs, ARefusedFileWritesNothing) {
    Write("WIRELESS.INI", "[INICIO INALAMBRICOS]\r\n1\r\n11\r\n1\r\n");
    desktop.AnswerMessageBox(IDYES, "replace with data from disk");
    desktop.AnswerMessageBox(IDOK, "Error reading WIRELESS.INI");
    desktop.When(IDD_WIRELESS_SETUP).Click(IDC_WLSS_RESTORE_DISK).Escape();
    CWirelessSetup setup;
    setup.DoModal();
    EXPECT_TRUE(TableWrites(kTableWireless).empty());
}

TEST_F(WirelessDialogs, AProjectSaveTakesTheControllerAndARestoreWritesTheFile) {
    SetLinks({3, 17, 0, 9});
    Transfer(false);
    CWirelessSetup save;
    save.DoModal();
    std::string file = "[INICIO INALAMBRICOS]\r\n1\r\n3\r\n17\r\n0\r\n0\r\n9\r\n";
    for (int k = 3; k <= 10; ++k)
        file += "0\r\n0\r\n0\r\n";
    EXPECT_EQ(Read("WIRELESS.INI"), file + "[FIN]\r\n");
    EXPECT_TRUE(save.TransferResult().ok);

    Write("WIRELESS.INI",
          "[START WIRELESS]\r\n" + std::string("1\r\n2\r\n30\r\n") + file.substr(file.find("0\r\n0\r\n9")) + "[FIN]\r\n");
    Transfer(true);
    CWirelessSetup restore;
    restore.DoModal();
    EXPECT_TRUE(restore.TransferResult().ok);
    std::vector<std::uint8_t> expected(20, 0);
    expected[0] = 2, expected[1] = 30, expected[3] = 9;
    EXPECT_EQ(SetupWritten(), expected);
}

TEST_F(WirelessDialogs, ASaveAfterAFailedReadKeepsThePreviousFile) {
    Write("WIRELESS.INI", "old\r\n");
    Transfer(false);
    FailCommand("1E70130005");
    CWirelessSetup save;
    save.DoModal();
    EXPECT_EQ(Read("WIRELESS.INI"), "old\r\n");
    EXPECT_FALSE(save.TransferResult().ok);
}

} // namespace
