// The gateway's IP settings: the block frames as a table; the dialog against
// tq8sim (the publish handshake and its five tries 2 s apart, the write with its
// DNS block first and the re-read after the restart, the failures that stop a
// write, the DHCP rules, the defaults); the e-mail gate and the e-mail dialogs'
// defaults from their settings file.

#include <gtest/gtest.h>

#include "config/EmailSetup.h"
#include "config/IPajustes.h"

#include "config/MemorySharingMap.h"
#include "platform/io/Paths.h"
#include "platform/ui/WindowState.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/GatewayIpTemplates.h"
#include "resources/celmora/MemorySharingTemplates.h"
#include "resources/celmora/ShellTemplates.h"
#include "state/Identity.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// The client flag is 5 so that the write test can show a nonzero flag leaving as 1. The address
// groups all differ, so a group sent in the wrong place changes the frame.
const GatewayIpSettings kSettings = {.dhcpClient = 5,
                                     .dhcpServer = 0,
                                     .address = {10, 0, 0, 7},
                                     .mask = {255, 255, 0, 0},
                                     .gateway = {10, 0, 0, 1},
                                     .dns1 = {1, 1, 1, 1},
                                     .dns2 = {9, 9, 9, 9}};

TEST(GatewayIpFrames, PublishBlockAndDnsAsTheGatewayTakesThem) {
    // Publishing is a one-byte write of 01 to 7FBC, the same place where the settings block is
    // read and written. The DNS block at 7FCC follows exactly 16 bytes later.
    EXPECT_EQ(IpPublishFrame(), ">aa2E71007FBC0101cc\r");
    EXPECT_EQ(IpBlockReadFrame(), ">aa1E71007FBCcc\r");
    EXPECT_EQ(IpDnsReadFrame(), ">aa1E71007FCCcc\r");
    // The apply command, the client flag as 1, the server flag, 0, then the addresses.
    EXPECT_EQ(IpBlockWriteFrame(kSettings), ">aa2E71007FBC10" "02010000" "0A000007" "FFFF0000" "0A000001" "cc\r");
    // Two DNS addresses fill only 8 of the 16 bytes, and zeros make up the rest.
    EXPECT_EQ(IpDnsWriteFrame(kSettings), ">aa2E71007FCC10" "01010101" "09090909" "0000000000000000" "cc\r");

    GatewayIpSettings read;
    // The two decoders each fill their own part of one structure, so both must run before the
    // comparison. The first byte of the block is not taken as a flag. The second, FF, becomes a
    // client flag of 1, and the address bytes are plain hex, such as 64 for 100.
    DecodeIpBlock("A" "00FF0000" "C0A80164" "FFFFFF00" "C0A80101" "cc\r", read);
    DecodeIpDns("A" "08080808" "08080404" "0000000000000000" "cc\r", read);
    const GatewayIpSettings expected = {.dhcpClient = 1,
                                        .dhcpServer = 0,
                                        .address = {192, 168, 1, 100},
                                        .mask = {255, 255, 255, 0},
                                        .gateway = {192, 168, 1, 1},
                                        .dns1 = {8, 8, 8, 8},
                                        .dns2 = {8, 8, 4, 4}};
    EXPECT_EQ(read, expected);
}

TEST(EmailDefaults, KeysFromTheSettingsTextAndNothingBuiltIn) {
    // The text mixes both kinds of line end and has a line without '=', which must not disturb the
    // keys around it. A key that is absent, here the sender, gives an empty string.
    const EmailDefaults d = ParseEmailDefaults("server=smtp.example.net\r\nuser=plant\npassword=a=b\nnoise\nport=25\n");
    EXPECT_EQ(d.server, "smtp.example.net");
    EXPECT_EQ(d.user, "plant");
    EXPECT_EQ(d.password, "a=b") << "only the first '=' separates";
    EXPECT_EQ(d.sender, "");
    EXPECT_EQ(ParseEmailDefaults("").password, "");
}

// The read's loop handles window messages: scripted steps meant for after it wait this long.
constexpr int kReadOver = 12000;

// publishReads sets how long the simulated gateway keeps a publish request pending. With 2, the
// second try finds it served; with 0, it is never served. The firmware number is in thousandths,
// so 3070 stands for 3.07.
SimLinkOptions Gateway(int publishReads = 2, int firmware = 3070) {
    SimLinkOptions options;
    options.controller.ipPublishReads = publishReads;
    options.controller.firmware = firmware;
    options.controller.ipAddress = {192, 168, 1, 100};
    return options;
}

class IpSettings : public ViewTest {
protected:
    explicit IpSettings(SimLinkOptions options = Gateway()) : ViewTest(std::move(options)) {
        RegisterCelmoraTemplates();
        // The version is derived from the simulated controller's own configuration, so the two
        // agree unless a test changes the global afterwards.
        g_firmwareVersion = static_cast<float>(Device().Config().firmware) / 1000.0f;
    }
    static std::string Octets(CDialog& d, int group) {
        std::string text;
        for (int i = 0; i < 4; ++i)
            text += (i ? "." : "") + TextOf(d, IpOctetId(group, i));
        return text;
    }
    static bool Enabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    std::vector<std::int64_t> BlockReadTimes() const {
        std::vector<std::int64_t> times;
        // The pattern matches only reads of the settings block. Writes to the same place begin
        // with 2E, and DNS reads carry 7FCC. The times are in milliseconds, in the order sent.
        for (const LineEvent& e : link.Events())
            if (e.kind == LineEvent::Write && e.bytes.find("1E71007FBC") != std::string::npos)
                times.push_back(e.atMs);
        return times;
    }
};

TEST_F(IpSettings, TheFirstReadWaitsForThePublishedSettingsAndOffersTheWrite) {
    desktop.When(IDD_IP_AJUSTES)
        .Do([](CDialog& d) { EXPECT_FALSE(Enabled(d, IDC_IP_WRITE)) << "nothing read yet"; })
        .After(kReadOver)
        .Do([](CDialog& d) {
            EXPECT_EQ(Octets(d, kIpAddress), "192.168.1.100");
            EXPECT_EQ(Octets(d, kIpMask), "255.255.255.0");
            EXPECT_EQ(Octets(d, kIpDns2), "8.8.8.8");
            EXPECT_EQ(TextOf(d, IDC_IP_STATUS), "Flag TQ8-NET: [0x00]");
            EXPECT_TRUE(Enabled(d, IDC_IP_WRITE));
            EXPECT_TRUE(Enabled(d, IpOctetId(kIpAddress, 0))) << "DHCP client off";
        })
        .Escape();
    CIPajustes dialog;
    dialog.DoModal();
    EXPECT_EQ(FramesOf("2E71007FBC0101").size(), 1u);
    // The first read, then one try 2 s after the request that still finds it pending,
    // a second that finds it served, and the read that takes the block.
    const std::vector<std::int64_t> reads = BlockReadTimes();
    // This has to be a fatal assertion, since the next line indexes the list.
    ASSERT_EQ(reads.size(), 4u);
    // Entry 0 is the first read and entry 1 the try that finds the request pending, so the gap to
    // entry 2 is the pause between two tries.
    EXPECT_GE(reads[2] - reads[1], 2000);
}

TEST_F(IpSettings, AWriteSendsTheDnsFirstAppliesAndReadsAgainOnSerial) {
    desktop.AnswerMessageBox(IDYES, "If you change the GTW7 IP address it will be automatically reset");
    desktop.AnswerMessageBox(IDOK, "GTW7 will reset, wait 10 seconds.");
    // The read has to be over before the boxes are edited, and the second wait covers the restart
    // and the read that follows it. Only the last octet of the address and the first of DNS 1
    // change.
    desktop.When(IDD_IP_AJUSTES)
        .After(kReadOver)
        .SetText(IpOctetId(kIpAddress, 3), "77")
        .SetText(IpOctetId(kIpDns1, 0), "4")
        .Check(IDC_IP_DHCP_SERVER)
        .Click(IDC_IP_WRITE)
        .After(kReadOver)
        .Do([](CDialog& d) { EXPECT_EQ(Octets(d, kIpAddress), "192.168.1.77") << "read again after the restart"; })
        .Escape();
    CIPajustes dialog;
    dialog.DoModal();
    EXPECT_EQ(Device().Config().ipAddress, (std::array<std::uint8_t, 4>{192, 168, 1, 77}));
    EXPECT_EQ(Device().Eeprom(kIpDnsAddress), 4);
    const auto writes = TableWrites(kTableExtMemory);
    // writes[0] is the publish request from opening the dialog, so the write itself starts at
    // index 1. The DNS block must precede the settings block, because the latter carries the apply
    // command that leads to the restart.
    ASSERT_GE(writes.size(), 3u);
    EXPECT_EQ(writes[1].address, kIpDnsAddress);
    EXPECT_EQ(writes[2].address, kIpBlockAddress);
    EXPECT_EQ(writes[2].data[0], kIpApplyCommand);
    EXPECT_EQ(writes[2].data[2], 1) << "the server flag as ticked";
    EXPECT_EQ(FramesOf("2E71007FBC0101").size(), 2u) << "the settings published again after the restart";
}

TEST_F(IpSettings, DhcpClientDisablesTheAddressesAndDefaultsStayInTheDialog) {
    desktop.When(IDD_IP_AJUSTES)
        .After(kReadOver)
        .Check(IDC_IP_DHCP_CLIENT)
        .Do([](CDialog& d) {
            // One octet stands for each group here. The check after the box is cleared uses
            // another octet, so the enabling is not tied to a single position.
            for (int g : {kIpAddress, kIpMask, kIpGateway, kIpDns1, kIpDns2})
                EXPECT_FALSE(Enabled(d, IpOctetId(g, 2))) << g;
        })
        .Check(IDC_IP_DHCP_CLIENT, false)
        .Do([](CDialog& d) { EXPECT_TRUE(Enabled(d, IpOctetId(kIpDns2, 3))); })
        .Click(IDC_IP_DEFAULTS)
        .Do([](CDialog& d) {
            EXPECT_EQ(Octets(d, kIpAddress), "192.168.1.51");
            EXPECT_EQ(Octets(d, kIpGateway), "192.168.1.254");
            EXPECT_EQ(Octets(d, kIpDns1), "192.168.1.254");
            EXPECT_EQ(Octets(d, kIpDns2), "0.0.0.0");
            // The defaults tick the DHCP client as well, so the address boxes are filled in but
            // stay disabled.
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_IP_DHCP_CLIENT), BST_CHECKED);
            EXPECT_FALSE(Enabled(d, IpOctetId(kIpAddress, 0)));
        })
        .Escape();
    CIPajustes dialog;
    dialog.DoModal();
    // The single write is the publish request made on opening. Neither the ticks nor the defaults
    // reach the gateway without a click on Write.
    EXPECT_TRUE(TableWrites(kTableExtMemory).size() == 1u) << "the publish request only";
}

class SilentGateway : public IpSettings {
protected:
    SilentGateway() : IpSettings(Gateway(0)) {}
};

TEST_F(SilentGateway, AGatewayThatNeverPublishesGivesUpAfterFiveTriesAndOffersNoWrite) {
    desktop.AnswerMessageBox(IDOK, "Error reading IP data (5X)");
    desktop.When(IDD_IP_AJUSTES)
        .After(kReadOver)
        .Do([](CDialog& d) {
            EXPECT_FALSE(Enabled(d, IDC_IP_WRITE));
            // The tries are counted from 0, so the fifth and last one shows 4.
            EXPECT_EQ(TextOf(d, IDC_IP_STATUS), "Wait, reading GTW7 4...");
        })
        .Escape();
    CIPajustes dialog;
    dialog.DoModal();
    const std::vector<std::int64_t> reads = BlockReadTimes();
    ASSERT_EQ(reads.size(), 6u) << "the first read and five tries";
    // Five pauses of 2 s each make at least 10000 ms between the first and the last read.
    EXPECT_GE(reads.back() - reads.front(), 10000);
}

TEST_F(IpSettings, FailedWritesStopBeforeTheRestart) {
    struct Case {
        const char* failing; // the write refused
        const char* message;
        std::size_t applyFrames; // apply commands sent
    };
    // Refusing the DNS write stops everything before the apply command, hence 0 frames. The second
    // pattern includes the length 10 and the command 02, so the publish request to the same place,
    // which continues with 0101, still succeeds. The refused apply frame was sent and counts as 1.
    const Case cases[] = {{"2E71007FCC", "Error writing to device", 0},
                          {"2E71007FBC1002", "Error writing IP flags.", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        // The injector is replaced for each case. Otherwise the DNS fault of the first case would
        // also stop the second before its apply command.
        link.Site().With([](SimSite& s) {
            s.Faults() = FaultInjector();
            return 0;
        });
        FailCommand(c.failing);
        desktop.AnswerMessageBox(IDYES, "Are you sure you want to continue?");
        desktop.AnswerMessageBox(IDOK, c.message);
        std::int64_t clicked = 0;
        std::int64_t done = 0;
        // The steps write to clicked and done by reference, which works because DoModal runs them
        // while both variables are still in scope.
        desktop.When(IDD_IP_AJUSTES)
            .After(kReadOver)
            .Do([&](CDialog&) { clicked = MonotonicMs(); })
            .Click(IDC_IP_WRITE)
            .Do([&](CDialog&) { done = MonotonicMs(); })
            .Escape();
        // The count is taken before the dialog opens, so that only the frames of this case enter
        // the difference.
        const std::size_t appliedBefore = FramesOf("2E71007FBC1002").size();
        CIPajustes dialog;
        dialog.DoModal();
        // The limit is well under the 10 seconds announced for a restart, so a failure path that
        // still waited would exceed it.
        EXPECT_LT(done - clicked, 5000) << "no wait for a restart that never comes";
        for (const MessageBoxRecord& box : desktop.MessageBoxes())
            EXPECT_EQ(box.text.find("GTW7 will reset"), std::string::npos);
        EXPECT_EQ(FramesOf("2E71007FBC1002").size() - appliedBefore, c.applyFrames);
    }
}

// --- the e-mail gate and dialogs ---

TEST_F(IpSettings, TheEmailGateRefusesWithoutTheEmailSegmentAndReopensTheMemoryMap) {
    for (int i = 0; i < kMemoryMapBytes; ++i) // a map written by the program: trends everywhere
        Device().SetEeprom(kMemoryMapAddress + i, i == 0 ? kMapWritten : 0);
    desktop.AnswerMessageBox(IDOK, "e-mail not slected in memory configuration.");
    // The gate opens the memory dialog after its message, and the queued Escape closes it
    // unchanged. The gate still returns false, so the caller does not go on to the e-mail setup.
    desktop.When(IDD_MEMORY_SHARING).Escape();
    EXPECT_FALSE(CheckEmailMemory());
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u);
}

TEST_F(IpSettings, TheEmailGateRefusesOldFirmwareWhateverTheGateSays) {
    // Only the global changes and the controller stays at 3070, so the refusal must come from the
    // global.
    g_firmwareVersion = 2.73f; // the gate itself finds 3.07 on the controller and passes
    EXPECT_FALSE(CheckEmailMemory());
    EXPECT_TRUE(FramesOf("1E71007DFA").empty()) << "the memory map is not read";
}

TEST_F(IpSettings, EmailDialogsStartAsSpecifiedAndTakeTheirDefaultsFromTheSettingsFile) {
    const std::string settings = MapWindowsPath(kEmailDefaultsFile);
    // The path is cut at its last slash to give the folder, which must exist before the file can
    // be written into it.
    CreateFolder(settings.substr(0, settings.rfind('/')));
    PutFileBytes(settings, "server=smtp.example.net\r\nuser=plant\r\npassword=s3cret\r\nto=ops@example.net\r\n");
    // The file has no port line, so 587 is the dialog's own default. The server box stays empty
    // until Defaults is clicked. A port of 70000 is above 65535, so the first Save leaves the
    // dialog open, and the second, with 25, closes it with IDOK.
    desktop.When(IDD_EMAIL_SERVER)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_EMS_SERVER), "");
            for (const ControlTemplate& c : d.State()->dialogTemplate->controls)
                if (c.id == IDC_EMS_PASSWORD) EXPECT_NE(c.style & ES_PASSWORD, 0u) << "the password is masked";
        })
        .Click(IDC_EMS_DEFAULTS)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_EMS_SERVER), "smtp.example.net");
            EXPECT_EQ(TextOf(d, IDC_EMS_PORT), "587");
        })
        .SetText(IDC_EMS_PORT, "70000")
        .Click(IDC_EMS_SAVE) // refused by the port's range
        .SetText(IDC_EMS_PORT, "25")
        .Click(IDC_EMS_SAVE);
    desktop.AnswerMessageBox(IDOK, "65535");
    CemailServer server;
    EXPECT_EQ(server.DoModal(), IDOK);
    EXPECT_EQ(server.m_password, "s3cret");
    EXPECT_EQ(server.m_mode, 1);
    // No message may repeat the password, including the one that refuses the port.
    for (const MessageBoxRecord& box : desktop.MessageBoxes())
        EXPECT_EQ(box.text.find("s3cret"), std::string::npos);

    // The fields open with short placeholder texts, and Defaults replaces them. The recipient
    // comes from the file, while the copy field becomes empty because the file has no key for it.
    desktop.When(IDD_EMAIL_SETUP)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_EML_NUMBER), "e-mail 3");
            EXPECT_EQ(TextOf(d, IDC_EML_TO), "x");
            EXPECT_EQ(TextOf(d, IDC_EML_BODY), "b");
        })
        .Click(IDC_EML_DEFAULTS)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_EML_TO), "ops@example.net");
            EXPECT_EQ(TextOf(d, IDC_EML_CC), "");
            EXPECT_EQ(TextOf(d, IDC_EML_TRIGGER), "1");
        })
        .Escape();
    CEmailSetup mail(3);
    mail.DoModal();
    EXPECT_TRUE(link.Frames().empty()) << "the e-mail dialogs send nothing";
}

} // namespace
