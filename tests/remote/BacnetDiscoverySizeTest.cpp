// The BACnet discovery ranges: sums, presets, checks and frames as tables; the
// dialog against tq8sim on a serial line (what it reads, writes and refuses, the
// project restore) and over IP with the gateway's NVRAM.

#include <gtest/gtest.h>

#include "remote/BacnetDiscoverySize.h"

#include "device/GatewayBacnetId.h"
#include "link/IpLink.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/ShellTemplates.h"
#include "sim/SimServer.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/Settings.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/remote/RemoteTestSupport.h"
#include "tests/support/StateGroups.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

DiscoveryRanges Ranges(std::array<int, kBacnetDiscoveryClasses> ends) {
    DiscoveryRanges ranges;
    ranges.start.fill(1);
    ranges.end = ends;
    return ranges;
}

TEST(BacnetDiscoveryRules, SumsAndThePresetsTheyStandFor) {
    const DiscoveryRanges fullStandard = PresetRanges(2);
    DiscoveryRanges rmtTo255 = fullStandard;
    rmtTo255.end[10] = 255;
    DiscoveryRanges startAt3 = Ranges({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    startAt3.start[4] = 3;
    startAt3.end[4] = 7; // counted as given: the check refuses it later
    struct Case {
        const char* name;
        DiscoveryRanges ranges;
        int objects;
        int preset;
    };
    const Case cases[] = {
        {"every class 1..1: the device object alone", Ranges({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), 0, 4},
        {"Small", PresetRanges(0), 36, 0},
        {"Medium", PresetRanges(1), 76, 1},
        {"Full standard", fullStandard, 811, 2},
        {"Full dual core", PresetRanges(3), 1231, 3},
        {"Manual/Script", PresetRanges(4), 202, 4},
        {"Full standard with RMT to 255", rmtTo255, 1016, 4},
        {"a range 3..7", startAt3, 5, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DiscoveryObjectSum(c.ranges), c.objects) << c.name;
        EXPECT_EQ(PresetForSum(DiscoveryObjectSum(c.ranges)), c.preset) << c.name;
    }
}

TEST(BacnetDiscoveryRules, TheChecksRefuseInTheirOrder) {
    const auto check = [](std::size_t cls, bool start, int value) {
        DiscoveryRanges r = PresetRanges(2);
        (start ? r.start : r.end)[cls] = value;
        return CheckDiscoveryRanges(r);
    };
    EXPECT_FALSE(CheckDiscoveryRanges(PresetRanges(3)).has_value());
    DiscoveryRanges both = PresetRanges(2);
    both.start[10] = 2;
    both.end[0] = 41;
    EXPECT_EQ(CheckDiscoveryRanges(both)->kind, RangeRefusal::StartNotOne) << "before any end";
    EXPECT_EQ(check(3, false, 0)->kind, RangeRefusal::EndBelowOne);
    const std::tuple<std::size_t, int, const char*> tooLarge[] = {
        {0, 41, "AI must be <= 40"},    {2, 11, "AO must be <= 10"},  {3, 61, "BO must be <= 60"},
        {6, 101, "ADB must be <= 100"}, {9, 17, "TMR must be <= 16"}, {10, 256, "RMT_PT must be <= 255"}};
    for (auto [cls, end, text] : tooLarge) {
        const std::optional<RangeRefusal> refusal = check(cls, false, end);
        ASSERT_TRUE(refusal.has_value()) << text;
        EXPECT_EQ(refusal->kind, RangeRefusal::EndTooLarge);
        EXPECT_STREQ(DiscoveryClasses()[static_cast<std::size_t>(refusal->cls)].tooLarge, text);
    }
    DiscoveryRanges bits = PresetRanges(2);
    bits.end[7] = 256; // RES_BIT
    bits.end[8] = 256; // RES_FLT
    EXPECT_EQ(CheckDiscoveryRanges(bits)->cls, 8) << "RES_FLT is named before RES_BIT";
}

TEST(BacnetDiscoveryRules, FramesKeepTheirCountsAndTheRestoreTakesTheCompiledMaxima) {
    const std::array<std::string, 2> full = DiscoveryRangeFrames(2, PresetRanges(2));
    // 812 points: 0x032C, low byte first; counts 16 and 10 before 17 and 11 bytes.
    EXPECT_EQ(full[0], ">aa2E71007DD5"
                       "10"
                       "02"
                       "2C03"
                       "0128"
                       "0128"
                       "010A"
                       "013C"
                       "0164"
                       "0164"
                       "0000"
                       "cc\r");
    EXPECT_EQ(full[1], ">aa2E71007DE4"
                       "0A"
                       "0164"
                       "01FF"
                       "0128"
                       "0110"
                       "0132"
                       "00"
                       "cc\r");
    EXPECT_EQ(BtlSwitchFrame(true), ">aa2E71007DF50101cc\r");
    EXPECT_EQ(BtlSwitchFrame(false), ">aa2E71007DF501FFcc\r");
    EXPECT_EQ(ControllerBacnetIdFrame(777), ">aa2E71007EC302"
                                            "0903"
                                            "0000"
                                            "cc\r");
    EXPECT_EQ(BacnetIdOverIpFrame(2, 777), ">aa2E71000038"
                                           "03"
                                           "02090300"
                                           "cc\r");

    std::array<int, kLabelTypes> maxima{};
    maxima.fill(1);
    maxima[kObjAI] = 45; // above its largest end: held to 40
    maxima[kObjBO] = 12;
    maxima[kObjADB] = 0; // below 1: held to 1
    maxima[kObjResFlt] = 255;
    maxima[kObjRemote] = 30;
    maxima[kObjKByte] = 200; // no discovery class
    const DiscoveryRanges compiled = RangesFromCompile(maxima);
    EXPECT_EQ(compiled.end, (std::array<int, kBacnetDiscoveryClasses>{40, 1, 1, 12, 1, 1, 1, 1, 255, 1, 30}));
    EXPECT_EQ(compiled.start, PresetRanges(0).start);
    EXPECT_FALSE(CheckDiscoveryRanges(compiled).has_value());
}

// --- the dialog on a serial line ---

constexpr int kRanges = 32213;

class BacnetDiscovery : public RemoteTest {
protected:
    explicit BacnetDiscovery(int firmware = 3200) : RemoteTest(ControllerAt(firmware)) { OpenPort(); }

    Bytes Eeprom(int address, int count) {
        Bytes bytes;
        for (int i = 0; i < count; ++i)
            bytes.push_back(Device().Eeprom(address + i));
        return bytes;
    }
    // The counted writes the controller took, as (address, bytes taken).
    std::vector<std::pair<int, Bytes>> Saved() {
        std::vector<std::pair<int, Bytes>> saved;
        for (const WriteRecord& w : TableWrites(kTableExtMemory))
            saved.emplace_back(w.address, w.data);
        return saved;
    }
    int Run() {
        CBacnetDiscoverySize dialog;
        return static_cast<int>(dialog.DoModal());
    }
};

TEST_F(BacnetDiscovery, OpensOnTheStoredRangesAndOkWritesThePresetTheSumGives) {
    desktop.When(IDD_BACNET_DISCOVERY)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_BD_POINTS), "77 points");
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_BD_PRESET + 1), BST_CHECKED);
            EXPECT_EQ(TextOf(d, IDC_BD_RMT_END), "50");
            EXPECT_FALSE(d.GetDlgItem(IDC_BD_ADF_END)->IsWindowEnabled()) << "ADF 1..1 publishes nothing";
            EXPECT_TRUE(d.GetDlgItem(IDC_BD_AI_START)->IsWindowEnabled());
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_BD_NON_LISTED), BST_UNCHECKED);
            // No instance stored (0xFFFF): the last digit of the IP.
            EXPECT_EQ(TextOf(d, IDC_BD_ID_LINE), "Using serial, BACnetID: 65535");
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_BD_SOURCE), BST_CHECKED);
            EXPECT_FALSE(d.GetDlgItem(IDC_BD_SOURCE + 2)->IsWindowEnabled());
        })
        .Click(IDC_BD_PRESET + 2)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_BD_POINTS), "812 points");
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_BD_PRESET + 2), BST_CHECKED);
            EXPECT_TRUE(d.GetDlgItem(IDC_BD_ADF_END)->IsWindowEnabled());
        })
        .SetText(IDC_BD_RMT_END, "255")
        .Click(IDC_BD_RECALC)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_BD_POINTS), "1017 points");
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_BD_PRESET + 4), BST_CHECKED);
        })
        .Click(IDOK);
    EXPECT_EQ(Run(), IDOK);
    EXPECT_TRUE(desktop.MessageBoxes().empty());
    // 1017 = 0x03F9; the first write's trailing 0 at 32228 is ADB's start again after the second.
    EXPECT_EQ(Eeprom(kRanges, 25), (Bytes{4, 0xF9, 0x03, 1,   40, 1,   40, 1,  10, 1,  60, 1,  100,
                                          1, 100,  1,    100, 1,  255, 1,  40, 1,  16, 1,  255}));
    EXPECT_EQ(FramesOf("2E71007DD5").size(), 1u);
    EXPECT_EQ(FramesOf("2E71007DE4").size(), 1u);
}

TEST_F(BacnetDiscovery, EveryLanguageCaptionsTheDialogInItsOwnCharacters) {
    const int language = g_language;
    std::vector<std::string> texts;
    for (int lang = 0; lang < 6; ++lang) {
        g_language = lang;
        desktop.When(IDD_BACNET_DISCOVERY).Do(CollectDialogTexts(texts, IDD_BACNET_DISCOVERY)).Click(IDCANCEL);
        Run();
    }
    g_language = language;
    for (const std::string& text : texts)
        EXPECT_FALSE(HoldsUtf8(text)) << text;
    EXPECT_NE(std::find(texts.begin(), texts.end(), W("Geräteinstanz")), texts.end());
}

TEST_F(BacnetDiscovery, RefusedRangesWriteNothingAndCancelWritesNothing) {
    struct Case {
        int control;
        const char* value;
        const char* message;
    };
    const Case cases[] = {
        {IDC_BD_TMR_START, "2", "START must be 1"},
        {IDC_BD_AI_END, "41", "AI must be <= 40"},
        {IDC_BD_BO_END, "61", "BO must be <= 60"},
        {IDC_BD_RMT_END, "256", "between 1 and 255"}, // the field's own range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        desktop.When(IDD_BACNET_DISCOVERY)
            .Click(IDC_BD_PRESET + 3)
            .SetText(c.control, c.value)
            .Click(IDOK)
            .Do([&c](CDialog& d) { EXPECT_EQ(TextOf(d, c.control), c.value) << "left as typed"; })
            .Click(IDCANCEL);
        desktop.AnswerMessageBox(IDOK, c.message);
        EXPECT_EQ(Run(), IDCANCEL);
    }
    EXPECT_TRUE(Saved().empty());
    EXPECT_EQ(Eeprom(kRanges, 3), (Bytes{1, 77, 0}));
}

TEST_F(BacnetDiscovery, AFailedReadSaysWhereAndLeavesThoseFieldsAsTheyWere) {
    struct Case {
        const char* failing;
        const char* message;
        const char* rmtEnd;
        const char* points;
    };
    // The fields start as Small under the Medium preset.
    const Case cases[] = {
        {"1E6B007DD5", "Error reading EEPROM at CBacnetDiscoverySize::OnBnClickedRecalc()", "50",
         "77 points"},
        {"1E6B007DE4", "Error reading EEPROM at CBacnetDiscoverySize::OnBnClickedRecalc()", "10",
         "37 points"},
        {"1E6B007DF5", "Error reading EEPROM at XEE_BACNET_BOUND_TO_DISCOVERY", "50", "77 points"},
        {"1E6B007EC3", "Error reading EEPROM at XEE_SYS_BACnet__ID_IP", "50", "77 points"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        link.Site().With([](SimSite& s) {
            s.Faults() = FaultInjector();
            return 0;
        });
        FailCommand(c.failing);
        desktop.AnswerMessageBox(IDOK, c.message);
        desktop.When(IDD_BACNET_DISCOVERY)
            .Do([&c](CDialog& d) {
                EXPECT_EQ(TextOf(d, IDC_BD_RMT_END), c.rmtEnd);
                EXPECT_EQ(TextOf(d, IDC_BD_POINTS), c.points);
            })
            .Click(IDCANCEL);
        Run();
    }
    EXPECT_EQ(desktop.MessageBoxes().size(), 4u);
    EXPECT_TRUE(Saved().empty());
}

TEST_F(BacnetDiscovery, TheBtlSwitchIsWrittenAtOnceWithItsNotice) {
    desktop.AnswerMessageBox(IDOK, "are not BTL compliant");
    desktop.AnswerMessageBox(IDOK, "BACnet objects are BTL compliant.");
    desktop.AnswerMessageBox(IDOK, "Error saving XEEPROM XEE_BACNET_BOUND_TO_DISCOVERY");
    desktop.When(IDD_BACNET_DISCOVERY)
        .Click(IDC_BD_NON_LISTED)
        .Do([this](CDialog&) { EXPECT_EQ(Device().Eeprom(32245), 1); })
        .Click(IDC_BD_NON_LISTED)
        .Do([this](CDialog&) {
            EXPECT_EQ(Device().Eeprom(32245), 255);
            FailCommand("2E71007DF5");
        })
        .Click(IDC_BD_NON_LISTED)
        .Click(IDCANCEL);
    Run();
    const std::vector<MessageBoxRecord> boxes = desktop.MessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONWARNING);
    EXPECT_EQ(boxes[1].type & MB_ICONMASK, MB_ICONINFORMATION);
    EXPECT_EQ(boxes[2].type & MB_ICONMASK, MB_ICONERROR);
    for (const auto& [address, bytes] : Saved())
        EXPECT_EQ(address, 32245) << "only the switch, no ranges";
}

// Before 3.03 the firmware gate tells its notice and the ID is saved all the same.
class BacnetDiscoveryOldFirmware : public BacnetDiscovery {
protected:
    BacnetDiscoveryOldFirmware() : BacnetDiscovery(2900) {}
};

TEST_F(BacnetDiscoveryOldFirmware, SaveIdWritesTheControllerAfterTheNoticeAndReadsItBack) {
    desktop.When(IDD_BACNET_DISCOVERY)
        .SetText(IDC_BD_INSTANCE, "777")
        .Click(IDC_BD_SAVE_ID)
        .When(IDD_VERSION_ID)
        .Do([](CDialog& d) { EXPECT_NE(TextOf(d, IDC_VERSION_TEXT).find("3.03"), std::string::npos); })
        .Click(IDOK)
        .When(IDD_BACNET_DISCOVERY)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_BD_ID_LINE), "Using serial, BACnetID: 777");
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_BD_SOURCE + 2), BST_CHECKED) << "an instance stored in the TQ";
        })
        .Click(IDCANCEL);
    Run();
    EXPECT_EQ(Saved(), (std::vector<std::pair<int, Bytes>>{{32451, {0x09, 0x03}}}))
        << "the two counted bytes";
    EXPECT_TRUE(FramesTo(g_gtw7BusAddress).empty()) << "no gateway on a serial link";
}

// --- in a project restore ---

TEST_F(BacnetDiscovery, ARestoreWritesTheCompiledRangesAndCloses) {
    Transfer(true);
    g_firstCompileBusAddress = 255;
    g_labelTypeMaxNumber.fill(1);
    g_labelTypeMaxNumber[kObjAI] = 12;
    g_labelTypeMaxNumber[kObjBI] = 50; // held to 40
    g_labelTypeMaxNumber[kObjRemote] = 3;
    EXPECT_EQ(Run(), IDOK);
    EXPECT_TRUE(desktop.MessageBoxes().empty());
    // 12 + 40 + 3 objects and the device: 56; preset 4.
    EXPECT_EQ(Saved(), (std::vector<std::pair<int, Bytes>>{
                           {32213, {4, 56, 0, 1, 12, 1, 40, 1, 1, 1, 1, 1, 1, 1, 1, 0}},
                           {32228, {1, 1, 1, 1, 1, 1, 1, 1, 1, 3}}}));
    ASSERT_EQ(g_sectionTransfers.size(), 1u);
    EXPECT_TRUE(g_sectionTransfers[0].ok);
    EXPECT_TRUE(g_sectionTransfers[0].restore);

    // The preset follows the sum like after any recalculation.
    Device().ClearWrites();
    const DiscoveryRanges medium = PresetRanges(1);
    for (std::size_t i = 0; i < kBacnetDiscoveryClasses; ++i)
        g_labelTypeMaxNumber[static_cast<std::size_t>(DiscoveryClasses()[i].objectType)] = medium.end[i];
    Run();
    EXPECT_EQ(Eeprom(kRanges, 3), (Bytes{1, 77, 0}));
}

TEST_F(BacnetDiscovery, ARestoreWithoutACompileInThisRunReadsTheControllerAndWritesNothing) {
    Transfer(true);
    CommandLine();
    ASSERT_EQ(g_firstCompileBusAddress, -1);
    EXPECT_EQ(Run(), IDOK);
    EXPECT_TRUE(Saved().empty());
    EXPECT_EQ(FramesOf("1E6B007DD5").size(), 1u);
    ASSERT_EQ(g_sectionTransfers.size(), 1u);
    EXPECT_TRUE(g_sectionTransfers[0].ok);
    EXPECT_NE(desktop.Console().find("\n=>Loading BACnet discovery...\n"), std::string::npos);
}

TEST_F(BacnetDiscovery, ARestoreWhoseWriteFailsSaysSoInItsRecordOnly) {
    Transfer(true);
    g_firstCompileBusAddress = 255;
    FailCommand("2E71007DE4");
    Run();
    EXPECT_TRUE(desktop.MessageBoxes().empty());
    ASSERT_EQ(g_sectionTransfers.size(), 1u);
    EXPECT_FALSE(g_sectionTransfers[0].ok);
    EXPECT_NE(g_sectionTransfers[0].problems.find("not written"), std::string::npos);
}

// --- over IP: the gateway's NVRAM at 254 ---

class BacnetDiscoveryOverIp : public DialogTest {
protected:
    // The link kind, relay address and firmware version the tests set, given back
    // once the IP link thread has stopped.
    KeptStateGroups keptLink_{g_connection, g_identity};
    BacnetDiscoveryOverIp() {
        RegisterCelmoraTemplates();
        server.Start({.emulator = false, .http = true});
        g_useIp = 1;
        g_ipAddressText = "127.0.0.1:" + std::to_string(server.HttpPort());
        g_firmwareVersion = 3.20f;
    }
    ~BacnetDiscoveryOverIp() override {
        StopIpLinkThread(); // the thread ends before the clock it sleeps on goes
    }
    template <class F> decltype(auto) OnGateway(F&& f) {
        return server.Site().With([&](SimSite& s) { return f(s.Device(SimDevice::Gateway)); });
    }
    Bytes GatewayBytes(int address, int count) {
        return OnGateway([&](Controller& gateway) {
            Bytes bytes;
            for (int i = 0; i < count; ++i)
                bytes.push_back(gateway.Eeprom(address + i));
            return bytes;
        });
    }
    // The identity word of the gateway, high byte first.
    void SetSignature(int word) {
        OnGateway([&](Controller& gateway) {
            gateway.SetEeprom(0, static_cast<std::uint8_t>(word >> 8));
            gateway.SetEeprom(1, static_cast<std::uint8_t>(word & 0xFF));
            return 0;
        });
    }

    SimLink link{{.logs = true}};
    SimServer server;
    FastClock fast{5};
    ScopedClock fastClock{fast};
    TransferStateGuard transfer;
};

TEST_F(BacnetDiscoveryOverIp, TheInstanceComesFromTheGatewayAndTheAddressAndModeAreGivenBack) {
    ASSERT_TRUE(StartIpLinkPastProtectedPage(link));
    // The gateway's own database with ranges of its own, for the run in database mode.
    OnGateway([](Controller& gateway) {
        const std::uint8_t medium[] = {1, 77, 0, 1, 8, 1, 8, 1, 2, 1, 8, 1, 1,
                                       1, 1,  1, 1, 1, 1, 1, 1, 1, 1, 1, 50};
        for (int i = 0; i < 25; ++i)
            gateway.SetEeprom(kRanges + i, medium[i]);
        return 0;
    });
    for (int modeBefore : {0, 1}) {
        SCOPED_TRACE(modeBefore);
        g_gtw7DatabaseMode = modeBefore;
        const int addressBefore = g_busAddress;
        const float firmwareBefore = g_firmwareVersion;
        int modeMeanwhile = -1;
        desktop.When(IDD_BACNET_DISCOVERY)
            .Do([&](CDialog& d) {
                modeMeanwhile = g_gtw7DatabaseMode;
                EXPECT_EQ(g_busAddress, addressBefore);
                // In database mode the controller's words are the gateway's own: no instance there.
                EXPECT_EQ(TextOf(d, IDC_BD_ID_LINE),
                          modeBefore ? "Using IP(NV), BACnetID: 65535" : "Using IP(NV), BACnetID: 12345");
                EXPECT_TRUE(d.GetDlgItem(IDC_BD_SOURCE + 2)->IsWindowEnabled());
                EXPECT_EQ(d.IsDlgButtonChecked(IDC_BD_SOURCE + (modeBefore ? 2 : 1)), BST_CHECKED);
            })
            .SetText(IDC_BD_INSTANCE, "777")
            .Click(IDC_BD_SOURCE + 2) // a source radio saves at once
            .Click(IDCANCEL);
        CBacnetDiscoverySize dialog;
        dialog.DoModal();
        EXPECT_EQ(modeMeanwhile, modeBefore);
        EXPECT_EQ(g_gtw7DatabaseMode, modeBefore);
        EXPECT_EQ(g_busAddress, addressBefore);
        EXPECT_EQ(g_firmwareVersion, firmwareBefore);
    }
    EXPECT_EQ(GatewayBytes(56, 4), (Bytes{2, 0x09, 0x03, 0xFF})) << "the three counted bytes only";
    const Bytes instance = server.Site().With([](SimSite& s) {
        Controller& bridge = s.Device(SimDevice::Bridge);
        return Bytes{bridge.Eeprom(32451), bridge.Eeprom(32452)};
    });
    EXPECT_EQ(instance, (Bytes{0x09, 0x03})) << "the controller behind the gateway, outside database mode";
}

TEST_F(BacnetDiscoveryOverIp, TheSignatureSaysWhereTheInstanceIsKept) {
    ASSERT_TRUE(StartIpLinkPastProtectedPage(link));
    struct Case {
        int signature;
        const char* line;
        bool radios;
    };
    const Case cases[] = {{0xA55A, "Using IP(NV), BACnetID: 12345", true},
                          {0x1234, "Using IP(QP), BACnetID: 65535", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SetSignature(c.signature);
        desktop.When(IDD_BACNET_DISCOVERY)
            .Do([&c](CDialog& d) {
                EXPECT_EQ(TextOf(d, IDC_BD_ID_LINE), c.line);
                EXPECT_EQ(d.GetDlgItem(IDC_BD_SOURCE)->IsWindowEnabled(), c.radios);
            })
            .Click(IDCANCEL);
        CBacnetDiscoverySize dialog;
        dialog.DoModal();
        EXPECT_EQ(g_gtw7DatabaseMode, 0);
    }
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

} // namespace
