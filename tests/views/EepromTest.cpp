// The memory programmer: banks, paging and frames as pure functions, then the
// dialog against simulated controllers with different memories fitted.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "device/DeviceTexts.h"
#include "device/PasswordsStore.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/LinkTemplates.h"
#include "resources/celmora/NavigationTemplates.h"
#include "shell/FeatureTexts.h"
#include "shell/Navigation.h"
#include "tests/views/ViewsTestSupport.h"
#include "views/Eeprom.h"
#include "views/MemoryBanks.h"

namespace {

// --- banks ---

TEST(MemoryBanks, PagingWrapsAtEachBanksSize) {
    // The default set has just the 32 KB base, which is the case the other two sets are compared
    // with.
    const FittedMemories plain;
    FittedMemories nvramOn32k;
    nvramOn32k.nvram32k = true;
    FittedMemories nvramOn64k = nvramOn32k;
    nvramOn64k.base64k = true;
    // One page step in each direction from the same start. back and forward are the page starts
    // expected after it, in bytes.
    struct Case {
        int bank;
        FittedMemories fitted;
        int start;
        int step;
        int back;
        int forward;
    };
    // A step past either end wraps by the size of the bank. In the 32 KB base, 0 - 64 gives 32768
    // - 64 = 32704 and 32704 + 64 gives 0; in the 8 KB bank, 0 - 1024 gives 8192 - 1024 = 7168.
    const Case cases[] = {
        {kBankBase32k, plain, 0, 0x40, 32704, 0x40},  {kBankBase32k, plain, 32704, 0x40, 32640, 0},
        {kBank8k, plain, 0, 0x400, 7168, 0x400},      {kBank8k, plain, 8128, 0x40, 8064, 0},
        {kBank1A, plain, 0, 0x1000, 61440, 0x1000},   {kBank1A, plain, 65472, 0x40, 65408, 0},
        {kBank2A, nvramOn32k, 0, 0x40, 32704, 0x40}, // the 32 KB NVRAM on a 32 KB base halves the banks
        {kBank2A, nvramOn32k, 32704, 0x40, 32640, 0}, {kBankBase64k, nvramOn64k, 0, 0x400, 64512, 0x400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bank " << c.bank << " from " << c.start << " by " << c.step);
        EXPECT_EQ(PageBack(c.start, c.step, c.bank, c.fitted), c.back);
        EXPECT_EQ(PageForward(c.start, c.step, c.bank, c.fitted), c.forward);
    }
    // Stepping by one byte does not wrap. The 32 KB base runs on to 32768, one past its end, while
    // the other banks stop at their last byte: 8191, 65535, or 32767 where the NVRAM halves them.
    // With a 64 KB base, bank 1B has its full size again and goes on to 32768.
    EXPECT_EQ(NextByteAddress(32767, kBankBase32k, plain), 32768u) << "the read refuses it";
    EXPECT_EQ(NextByteAddress(8191, kBank8k, plain), 8191u);
    EXPECT_EQ(NextByteAddress(65535, kBank1B, plain), 65535u);
    EXPECT_EQ(NextByteAddress(32767, kBank1B, nvramOn32k), 32767u);
    EXPECT_EQ(NextByteAddress(32767, kBank1B, nvramOn64k), 32768u);
}

TEST(MemoryBanks, FramesDescriptionsAndTheInstalledMemoryByte) {
    // A read frame is 1E, the table, the sub number and a four-digit address. The 32 KB base uses
    // table 6B, the others here table 71 with the bank as sub number. The letters aa and cc are
    // places filled in when the frame is finished for a bus address.
    EXPECT_EQ(BankReadFrame(kBankBase32k, 0x1000), ">aa1E6B001000cc\r");
    EXPECT_EQ(BankReadFrame(kBank2B, 0x8000), ">aa1E71048000cc\r");
    EXPECT_EQ(BankReadFrame(kBankBase64k, 0xFFF0), ">aa1E7100FFF0cc\r");
    // Writes to table 6B carry the address and the byte: 1234 is 04D2, followed by 5A. Writes to
    // table 71 put a count between the two, 01 for one byte and 02 for a signature pair.
    EXPECT_EQ(BankByteWriteFrame(kBankBase32k, 1234, 0x5A), ">aa2E6B0004D25Acc\r");
    EXPECT_EQ(BankByteWriteFrame(kBank8k, 0x100, 0xA4), ">aa2E7105010001A4cc\r");
    EXPECT_EQ(SignatureWriteFrame(0, 0xFFFE, 0xA5, 0x64), ">aa2E7100FFFE02A564cc\r");

    // A page is 64 bytes, so its last address is the start plus 63: 64 + 63 = 127, or 0x007F. The
    // first flag names the gateway instead of the TQ8, the second names the 32K NVRAM instead of
    // the EEPROM.
    EXPECT_EQ(BankDescription(kBankBase32k, 64, true, false),
              "Serial EEPROM base 32 KB in GTW7\n0x0040 - 0x007F\n(64 - 127) decimal");
    EXPECT_EQ(BankDescription(kBank2B, 0x8000, false, true),
              "32K NVRAM  in eXPansion 2B\n0x8000 - 0x803F\n(32768 - 32831) decimal");
    EXPECT_EQ(BankDescription(kBank2B, 0, false, false),
              "128K EEPROM upper 64K_ID4 in eXPansion 2B\n0x0000 - 0x003F\n(0 - 63) decimal");
    EXPECT_EQ(BankDescription(kBankBase64k, 0xFFC0, false, false),
              "Serial EEPROM base 64 KB in TQ8\n0xFFC0 - 0xFFFF\n(65472 - 65535) decimal");
    // Banks run from 0 to 6, so 7 is the first number without a description.
    EXPECT_EQ(BankDescription(7, 0, false, false), "Uknown EEPROM configuration.");

    FittedMemories f;
    EXPECT_EQ(InstalledMemoryByte(f), 0x01);
    // Each memory adds its own bit to the base's 0x01: the 64 KB base 0x02, 1B 0x08 and the 8 KB
    // NVRAM 0x80, together 0x8B.
    f.base64k = f.bank1B = f.nvram8k = true;
    EXPECT_EQ(InstalledMemoryByte(f), 0x8B);
    // Starts again from the base alone: 0x01 + 0x04 for 1A + 0x10 for 2A + 0x20 for 2B + 0x40 for
    // the 32 KB NVRAM = 0x75.
    f = {};
    f.bank1A = f.bank2A = f.bank2B = f.nvram32k = true;
    EXPECT_EQ(InstalledMemoryByte(f), 0x75);

    // The access bytes belong to the base memory, whichever its size. Byte 85 still counts and 86
    // does not, and the same address in an expansion bank is ordinary data.
    EXPECT_TRUE(IsAccessByte(kBankBase32k, 60));
    EXPECT_TRUE(IsAccessByte(kBankBase64k, 85));
    EXPECT_FALSE(IsAccessByte(kBankBase32k, 86));
    EXPECT_FALSE(IsAccessByte(kBank1A, 60));
}

// --- the dialog ---

class Eeprom : public ViewTest {
protected:
    // fitted is the installed-memory byte of the simulated controller, 0x01 for the base alone,
    // and firmware is its version in thousandths.
    explicit Eeprom(std::uint8_t fitted = 0x01, int firmware = 2790)
        : ViewTest(SimLinkOptions{.controller = Config(fitted, firmware)}) {
        RegisterLinkTemplates();
        // The dialog goes by this global, so it has to agree with the simulated controller: 2790
        // gives 2.79.
        g_firmwareVersion = static_cast<float>(firmware) / 1000.0f;
        g_gtw7Standalone = 0;
    }
    // Static because the constructor calls it while building its base class, before the object
    // itself exists.
    static ControllerConfig Config(std::uint8_t fitted, int firmware) {
        ControllerConfig config;
        config.fittedMemories = fitted;
        config.firmware = firmware;
        return config;
    }
    // The installed-memory byte writes the detection made.
    std::size_t InstalledByteWrites() const { return FramesOf("2E6B00002C").size(); }
    static bool Enabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    // Gives 1 or 0 per box, in the order used by DetectionCase::boxes, so that a whole row can be
    // compared at once.
    static std::vector<int> Boxes(CDialog& d) {
        std::vector<int> boxes;
        for (int id : {IDC_EE_INSTALLED_BASE, IDC_EE_INSTALLED_1A, IDC_EE_INSTALLED_1B, IDC_EE_INSTALLED_2A,
                       IDC_EE_INSTALLED_2B, IDC_EE_NV_32K, IDC_EE_NV_8K, IDC_EE_INSTALLED_BASE_64K})
            boxes.push_back(d.IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0);
        return boxes;
    }
    // The radio ids follow one another from IDC_EE_BANK_FIRST in bank order, which is why the bank
    // number can be added to the first id.
    static std::vector<int> BankRadios(CDialog& d) {
        std::vector<int> enabled;
        for (int bank = 0; bank < kMemoryBanks; ++bank)
            enabled.push_back(Enabled(d, IDC_EE_BANK_FIRST + bank) ? 1 : 0);
        return enabled;
    }
    // Returns the first bank whose radio is checked, or -1 when none is.
    static int Bank(CDialog& d) {
        for (int bank = 0; bank < kMemoryBanks; ++bank)
            if (d.IsDlgButtonChecked(IDC_EE_BANK_FIRST + bank) == BST_CHECKED) return bank;
        return -1;
    }
};

// One set of fitted memories with the state the dialog must show for it. installed differs from
// fitted where the firmware is too old for a memory to be detected.
struct DetectionCase {
    const char* what;
    std::uint8_t fitted;
    int firmware;
    std::vector<int> boxes;  // base, 1A, 1B, 2A, 2B, NV-32K, NV-8K, 64K base
    std::vector<int> radios; // banks 0..6 enabled
    int bank;                // selected after opening
    std::uint8_t installed;  // EEPROM 44 afterwards
};

class Detection : public Eeprom, public testing::WithParamInterface<DetectionCase> {
protected:
    // The test parameter can be read in the constructor because GoogleTest sets it before it
    // creates the fixture.
    Detection() : Eeprom(GetParam().fitted, GetParam().firmware) {}
};

TEST_P(Detection, FindsTheFittedBanksAndKeepsByte44) {
    const DetectionCase& c = GetParam();
    // The expectations run as a step of the script, while the dialog is open. After DoModal its
    // controls can no longer be asked.
    desktop.When(IDD_EEPROM)
        .Do([&c](CDialog& d) {
            EXPECT_EQ(Boxes(d), c.boxes);
            EXPECT_EQ(BankRadios(d), c.radios);
            EXPECT_EQ(Bank(d), c.bank);
            // The label shows the byte as it was read, before any correction. With the 64 KB base
            // on firmware 2.73 it says 0x03 although byte 44 ends up as 0x01.
            EXPECT_EQ(TextOf(d, IDC_EE_INSTALLED_ID),
                      W(Format("ID memorias instaladas: [0x%02X]", c.fitted)));
        })
        .Escape();
    CEeprom dialog;
    dialog.DoModal();
    // Both the value and the number of writes are checked, since a needless rewrite of the same
    // value would not show in the value alone.
    EXPECT_EQ(Device().Eeprom(kEepromInstalledMemory), c.installed);
    EXPECT_EQ(InstalledByteWrites(), c.installed == c.fitted ? 0u : 1u) << "written only when it changes";
}

// In the mixed case 0xDD is 0x01 + 0x04 + 0x08 + 0x10 + 0x40 + 0x80: base, 1A, 1B, 2A and both
// NVRAMs. With a 64 KB base the radio of the 32 KB base is disabled and bank 6 is selected
// instead.
INSTANTIATE_TEST_SUITE_P(
    Memories, Detection,
    testing::Values(
        DetectionCase{"base only", 0x01, 2790, {1, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0}, 0, 0x01},
        DetectionCase{"64 KB base", 0x03, 2790, {1, 0, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 1}, 6, 0x03},
        // Below 2.74 the 64 KB base is never seen, and byte 44 follows.
        DetectionCase{
            "64 KB base, old firmware", 0x03, 2730, {1, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0}, 0, 0x01},
        // The 32 KB NVRAM answers 0x8000 with the bytes of 0: the second signature; it is
        // viewed through the 2B radio.
        DetectionCase{"expansions and both NVRAMs",
                      0xDD,
                      2790,
                      {1, 1, 1, 1, 0, 1, 1, 0},
                      {1, 1, 1, 1, 1, 1, 0},
                      0,
                      0xDD},
        DetectionCase{"2B", 0x21, 2790, {1, 0, 0, 0, 1, 0, 0, 0}, {1, 0, 0, 0, 1, 0, 0}, 0, 0x21},
        DetectionCase{"8 KB NVRAM, old firmware",
                      0x81,
                      2730,
                      {1, 0, 0, 0, 0, 0, 0, 0},
                      {1, 0, 0, 0, 0, 0, 0},
                      0,
                      0x01}),
    [](const testing::TestParamInfo<DetectionCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "64 KB base"
        // becomes "64_KB_base". The results must stay different from each other. The cast is
        // needed because isalnum is undefined for negative char values.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

class EepromWith1A : public Eeprom {
protected:
    // 0x05 is the base, 0x01, plus bank 1A, 0x04.
    EepromWith1A() : Eeprom(0x05) {}
};

TEST_F(EepromWith1A, AStaleInstalledByteIsUpdatedUnlessASignatureReadFails) {
    // Overwrites the right value 0x05, so that the detection has something to correct.
    Device().SetEeprom(kEepromInstalledMemory, 0x01);
    FailCommand("1E7101"); // 1A's signature cannot be read
    desktop.When(IDD_EEPROM)
        .Do([this](CDialog&) {
            // With one signature unread the detection cannot tell whether 1A is fitted, so byte 44
            // must stay as it is. The fault is then cleared, and Update repeats the detection with
            // all reads answered.
            EXPECT_EQ(InstalledByteWrites(), 0u);
            link.Site().With([](SimSite& site) { site.Faults().Clear(); });
        })
        .Click(IDC_EE_UPDATE)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_EE_INSTALLED_ID), W("ID memorias instaladas: [0x01]"));
        })
        .Escape();
    CEeprom dialog;
    dialog.DoModal();
    EXPECT_EQ(Device().Eeprom(kEepromInstalledMemory), 0x05);
    // The one write comes from the second detection. The first, incomplete one added none.
    EXPECT_EQ(InstalledByteWrites(), 1u);
}

TEST_F(EepromWith1A, CallersRunItSilentlyToUpdateByte44) {
    Device().SetEeprom(kEepromInstalledMemory, 0x01);
    CEeprom dialog;
    // Must be set before DoModal, since the detection runs while the dialog opens. No script is
    // queued: the dialog has to end without a click or a key.
    dialog.m_closeAfterDetection = 1;
    EXPECT_EQ(dialog.DoModal(), IDOK) << "closes by itself";
    EXPECT_EQ(Device().Eeprom(kEepromInstalledMemory), 0x05);
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

TEST_F(EepromWith1A, MarkingABankWritesItsSignaturesInOrder) {
    // Without its two signature bytes the bank is taken as not fitted, so its box starts clear and
    // can be ticked.
    Device().Bank(1).Write(0, 0xFF); // the part lost its signature
    Device().Bank(1).Write(1, 0xFF);
    // The recorded writes are cleared once the dialog is open, so the list below holds just what
    // the tick caused.
    desktop.When(IDD_EEPROM)
        .Do([](CDialog& d) { EXPECT_EQ(d.IsDlgButtonChecked(IDC_EE_INSTALLED_1A), BST_UNCHECKED); })
        .Do([this](CDialog&) { Device().ClearWrites(); })
        .Click(IDC_EE_INSTALLED_1A)
        .Do([](CDialog& d) { EXPECT_EQ(d.IsDlgButtonChecked(IDC_EE_INSTALLED_1A), BST_CHECKED); })
        .Escape();
    CEeprom dialog;
    dialog.DoModal();
    // Each write becomes "sub:address:bytes". For 1A the mark at 0x8000 comes before the one at 0:
    // on a part that answers 0x8000 with the bytes of 0, the later write is the one that remains,
    // and that tells such a part from a full bank.
    std::vector<std::string> marks;
    for (const WriteRecord& w : TableWrites(kTableExtMemory))
        marks.push_back(Format("%d:%04X:%02X%02X", w.sub, w.address, w.data.at(0), w.data.at(1)));
    EXPECT_EQ(marks, (std::vector<std::string>{"1:8000:0155", "1:0000:11AA", "2:0000:22AA"}))
        << "1A, then 1B";
}

TEST_F(Eeprom, PagesStepJumpAndWrapByBank) {
    // Known bytes at the start of the last 1 KB show that the page's contents follow the jump, not
    // just its row labels.
    for (int i = 0; i < 8; ++i)
        Device().SetEeprom(0x7C00 + i, static_cast<std::uint8_t>(0xA0 + i));
    desktop.When(IDD_EEPROM)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_EE_DESCRIPTION),
                      "Serial EEPROM base 32 KB in TQ8\n0x0000 - 0x003F\n(0 - 63) decimal");
            // A row holds 16 bytes, so the fourth row, index 3, starts at 0x30.
            EXPECT_EQ(TextOf(d, IDC_EE_ROW_ADDRESS_FIRST + 3), "0030");
        })
        .Click(IDC_EE_FORWARD_64)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_EE_ROW_ADDRESS_FIRST), "0040"); })
        .Click(IDC_EE_BACK_1K) // 64 is below 1024: to 32768 - 1024
        .Do([](CDialog& d) {
            // 0x40 - 0x400 is below zero and wraps by the size of the bank: 64 - 1024 + 32768 =
            // 31744, which is 0x7C00.
            EXPECT_EQ(TextOf(d, IDC_EE_ROW_ADDRESS_FIRST), "7C00");
            EXPECT_EQ(TextOf(d, IDC_EE_HALF_ROW_FIRST), "A0 A1 A2 A3\tA4 A5 A6 A7");
        })
        .Click(IDC_EE_PAGE_C000) // the base has no 0xC000
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_EE_ROW_ADDRESS_FIRST), "0000"); })
        .Click(IDC_EE_PAGE_4000)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_EE_ROW_ADDRESS_FIRST + 1), "4010"); })
        .SetText(IDC_EE_ADDRESS, "1234")
        .Click(IDC_EE_VIEW_SEGMENT)
        .Do([](CDialog& d) {
            // The page holding a byte starts at the multiple of 64 below it: 1234 is 0x04D2, and
            // its page starts at 1216, or 0x04C0. The status line gives the exact byte.
            EXPECT_EQ(TextOf(d, IDC_EE_ROW_ADDRESS_FIRST), "04C0");
            EXPECT_EQ(TextOf(d, IDC_EE_STATUS), "[0] : 0x04D2 = 0xFF");
        })
        .Escape();
    CEeprom dialog;
    dialog.DoModal();
}

TEST_F(Eeprom, BytesAreWrittenAndReadBackAtADecimalAddress) {
    // Address and data are typed in decimal and reported in hexadecimal: 1234 is 0x04D2 and 90 is
    // 0x5A.
    desktop.When(IDD_EEPROM)
        .SetText(IDC_EE_ADDRESS, "1234")
        .SetText(IDC_EE_DATA, "90")
        .Click(IDC_EE_WRITE)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_EE_STATUS), "[0] : 0x04D2 = 0x5A"); })
        .Click(IDC_EE_ADDRESS_UP)
        .Do([](CDialog& d) {
            // Stepping the address also reads the new byte. Nothing was stored at 1235, so it
            // shows 255.
            EXPECT_EQ(TextOf(d, IDC_EE_ADDRESS), "1235");
            EXPECT_EQ(TextOf(d, IDC_EE_DATA), "255");
        })
        .SetText(IDC_EE_ADDRESS, "32767")
        .Click(IDC_EE_ADDRESS_UP) // past the base: refused by the read
        .Click(IDC_EE_WRITE)
        .Click(IDC_EE_VIEW_SEGMENT)
        .SetText(IDC_EE_ADDRESS, "65536")
        .Click(IDC_EE_READ)
        .Escape();
    // One refusal each for the step up, the write and the segment view, since the address stays at
    // 32768 after the step.
    for (int i = 0; i < 3; ++i)
        desktop.AnswerMessageBox(IDOK, W("Verificar dirección, es mayor a 32767 (0x7FFF)."));
    // 65536 is outside the 16-bit address range and gets a message of its own, whatever bank is
    // selected.
    desktop.AnswerMessageBox(IDOK, "between 0 and 65535");
    CEeprom dialog;
    dialog.DoModal();
    EXPECT_EQ(Device().Eeprom(1234), 90);
    const auto writes = TableWrites(kTableEeprom);
    // Just the first write reached the controller. The one at 32768 was refused before a frame was
    // sent.
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].frame, FinishedAt(255, ">aa2E6B0004D25Acc\r"));
}

class EepromWith8k : public Eeprom {
protected:
    // 0x81 is the base, 0x01, plus the 8 KB NVRAM, 0x80.
    EepromWith8k() : Eeprom(0x81) {}
};

TEST_F(EepromWith8k, TheSmallNvramPagesWithinItsSizeAndTakesCountedWrites) {
    // One page of 1 KB back from 0 is 8192 - 1024 = 7168, or 0x1C00. The jump to 0x8000 lies
    // outside the 8 KB and lands on 0, and stepping up from 8191 stays there.
    desktop.When(IDD_EEPROM)
        .Click(IDC_EE_BANK_FIRST + kBank8k)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_EE_DESCRIPTION), "8K NVRAM in QHVAC\n0x0000 - 0x003F\n(0 - 63) decimal");
            EXPECT_EQ(TextOf(d, IDC_EE_HALF_ROW_FIRST), "A4 08 FF FF\tFF FF FF FF") << "its signature";
        })
        .Click(IDC_EE_BACK_1K)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_EE_ROW_ADDRESS_FIRST), "1C00"); })
        .Click(IDC_EE_PAGE_8000)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_EE_ROW_ADDRESS_FIRST), "0000"); })
        .SetText(IDC_EE_ADDRESS, "8191")
        .Click(IDC_EE_ADDRESS_UP)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_EE_ADDRESS), "8191"); })
        .SetText(IDC_EE_DATA, "7")
        .Click(IDC_EE_WRITE)
        .Escape();
    CEeprom dialog;
    dialog.DoModal();
    // The 8 KB NVRAM is reached under sub number 5 of table 71. Its write carries a count: 8191 is
    // 1FFF, then 01 byte, then 07.
    EXPECT_EQ(Device().Bank(5).Read(8191), 7);
    const auto writes = TableWrites(kTableExtMemory);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].frame, FinishedAt(255, ">aa2E71051FFF0107cc\r"));
}

TEST_F(Eeprom, TheAccessBytesNeedTheProgrammerLevel) {
    ::mkdir((link.HelvaneFolder() + "/TQ8").c_str(), 0755);
    // The password has to be stored before the dialog asks for it, and saving needs the folder
    // made above.
    LevelPasswords settings;
    settings.Set("programmer", "prog", LevelPasswords::kFewestIterations);
    ASSERT_TRUE(settings.Save(LevelPasswords::DefaultPath()));
    // Indexes the literal so that its two zeros are written as well: bytes 60 to 65 hold "secret",
    // 66 and 67 hold 0.
    for (int i = 0; i < 8; ++i)
        Device().SetEeprom(60 + i, static_cast<std::uint8_t>("secret\0\0"[i]));
    desktop.When(IDD_EEPROM)
        .Do([](CDialog& d) {
            // Half row 7 covers bytes 56 to 63. The mask starts at byte 60, in the middle of it,
            // and leaves the first four bytes readable.
            EXPECT_EQ(TextOf(d, IDC_EE_HALF_ROW_FIRST + 7), "FF FF FF FF\t** ** ** **") << "bytes 56..63";
        })
        .SetText(IDC_EE_ADDRESS, "60")
        .Click(IDC_EE_READ);
    // The read opens the password dialog on top of the programmer, so the script switches between
    // the two in the order they become active. Cancelling must end in the level message.
    desktop.When(IDD_PASSWORD).Click(IDCANCEL);
    desktop.AnswerMessageBox(IDOK, Tr6(kProgrammerLevelText));
    desktop.When(IDD_EEPROM)
        .Do([](CDialog& d) {
            // A refused read must not show the value anywhere: the status line has ** and the data
            // box stays empty.
            EXPECT_EQ(TextOf(d, IDC_EE_STATUS), "[0] : 0x003C = **");
            EXPECT_EQ(TextOf(d, IDC_EE_DATA), "");
        })
        .SetText(IDC_EE_DATA, "65")
        .Click(IDC_EE_WRITE);
    desktop.When(IDD_PASSWORD).SetText(IDC_PASSWORD_TEXT, "nope").Click(IDC_PASSWORD_OK);
    desktop.AnswerMessageBox(IDOK, Tr6(kProgrammerLevelText));
    desktop.When(IDD_EEPROM).Do([this](CDialog&) {
        EXPECT_EQ(Device().Eeprom(60), 's') << "nothing written";
    });
    // This time the right password is given. The level then lasts while the dialog is open, so the
    // write further down has no password dialog queued.
    desktop.When(IDD_EEPROM).Click(IDC_EE_READ);
    desktop.When(IDD_PASSWORD).SetText(IDC_PASSWORD_TEXT, "prog").Click(IDC_PASSWORD_OK);
    desktop.When(IDD_EEPROM)
        .Do([](CDialog& d) {
            // The same bytes now appear unmasked: 73 65 63 72 are the letters "secr". Writing 83
            // then turns the first one into a capital S.
            EXPECT_EQ(TextOf(d, IDC_EE_STATUS), "[0] : 0x003C = 0x73");
            EXPECT_EQ(TextOf(d, IDC_EE_HALF_ROW_FIRST + 7), "FF FF FF FF\t73 65 63 72");
        })
        .SetText(IDC_EE_DATA, "83")
        .Click(IDC_EE_WRITE)
        .Escape();
    CEeprom dialog;
    dialog.DoModal();
    EXPECT_EQ(Device().Eeprom(60), 'S');
    // Confirms that the write tried with the wrong password sent no frame.
    EXPECT_EQ(TableWrites(kTableEeprom).size(), 1u);
}

TEST_F(Eeprom, TheBaseEepromTestWritesEveryPatternAndPutsTheBytesBack) {
    // Sixteen different bytes, 0, 7, 14 and so on up to 105, so that a byte put back in the wrong
    // place would be noticed.
    for (int i = 0; i < 16; ++i)
        Device().SetEeprom(1000 + i, static_cast<std::uint8_t>(i * 7));
    // Three runs in one opening: a good memory, one with a worn cell, and one whose first read
    // fails. The last must stop before writing, because without that read it has no bytes to put
    // back.
    desktop.When(IDD_EEPROM)
        .Click(IDC_EE_TEST)
        .Do([this](CDialog&) {
            Device().Bank(0).SetStuckBits(1005, 0x01); // a worn cell: bit 0 stays set
        })
        .Click(IDC_EE_TEST)
        .Do([this](CDialog&) { FailCommand("1E6B0003E8"); })
        .Click(IDC_EE_TEST)
        .Escape();
    desktop.AnswerMessageBox(IDOK, "Base EEPROM test OK");
    // Patterns with bit 0 clear: 20 of 0..39, 0xAA, 20 of 216..255; the kept byte 35 is odd.
    desktop.AnswerMessageBox(IDOK, "41 errors during Base EEPROM test");
    desktop.AnswerMessageBox(IDOK, "### Failure reading Base EEPROM ###");
    CEeprom dialog;
    dialog.DoModal();
    // Byte 1005 comes back right despite the worn cell, because its value, 5 * 7 = 35, has bit 0
    // set anyway.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Device().Eeprom(1000 + i), i * 7) << i;
    const auto writes = TableWrites(kTableExtMemory);
    // A run writes 0..39, then 0x55 and 0xAA, then 216..255: 40 + 2 + 40 = 82 patterns, and the
    // kept bytes as the 83rd write. The failed third run adds none.
    ASSERT_EQ(writes.size(), 2u * 83u) << "82 patterns and the kept bytes, twice";
    EXPECT_EQ(writes[40].data, std::vector<std::uint8_t>(16, 0x55));
    EXPECT_EQ(writes[41].data, std::vector<std::uint8_t>(16, 0xAA));
    // The last write of the first run goes to the tested address again, 1000 or 03E8. It is the
    // one that restores the contents.
    EXPECT_EQ(writes[82].frame.substr(0, 13), ">FF2E710003E8");
}

TEST_F(Eeprom, TheConfigurationPanelOpensItAfterItsWarning) {
    RegisterNavigationTemplates();
    // Clicking the button brings the warning first and the memory dialog after it. The panel is
    // still open underneath when that closes, so it needs a Cancel of its own.
    desktop.When(IDD_NAV_CONFIGURATION).Click(1025);
    desktop.AnswerMessageBox(IDOK, Tr6(kMemoryWarningText));
    desktop.When(IDD_EEPROM).Escape();
    desktop.When(IDD_NAV_CONFIGURATION).Click(IDCANCEL);
    CyConfiguracion panel;
    panel.DoModal();
    const auto& opened = desktop.OpenedDialogs();
    EXPECT_EQ(std::count(opened.begin(), opened.end(), IDD_EEPROM), 1);
}

// --- the gateway's own database ---

class EepromAtGateway : public Eeprom {
protected:
    // Adds a second controller with its own database at bus address 254, next to the one the base
    // fixture simulates.
    EepromAtGateway() {
        ControllerConfig config;
        config.busAddress = 254;
        config.gatewayDatabase = true;
        config.firmware = 3170;
        gateway_ = &link.Site().AddBusController(config);
        gateway_->SetEeprom(8, 0x5A);  // SPI off
        gateway_->SetEeprom(67, 0x81); // ctX on
        gateway_->SetEeprom(69, 0x00); // lcd off
        gateway_->SetEeprom(72, 0x05); // ioX off
        // Set here because the base constructor, which has already run, set it to 0.
        g_gtw7Standalone = 1;
    }
    // Refers to the controller held by the simulated site, so that the tests can look at its
    // memory directly.
    Controller* gateway_ = nullptr;
};

TEST_F(EepromAtGateway, TheBusEnablesAreReadAndWrittenAtTheGateway) {
    desktop.When(IDD_EEPROM)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_EE_SPI_FIRST), BST_CHECKED);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_EE_LCD_FIRST), BST_CHECKED);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_EE_CTX_FIRST + 1), BST_CHECKED);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_EE_IOX_FIRST), BST_CHECKED);
            EXPECT_TRUE(TextOf(d, IDC_EE_DESCRIPTION).starts_with("Serial EEPROM base 32 KB in GTW7\n"));
            EXPECT_FALSE(Enabled(d, IDC_EE_BANK_FIRST + kBank2B));
            // While the dialog is open the global bus address is the gateway's, which sends each
            // frame of the dialog there.
            EXPECT_EQ(g_busAddress, 254);
        })
        .Click(IDC_EE_SPI_FIRST + 1)
        .Click(IDC_EE_IOX_FIRST + 1)
        .Do([this](CDialog&) { FailCommand("2E6B"); })
        .Click(IDC_EE_LCD_FIRST + 1)
        .Escape();
    // One answer per click: the SPI and ioX changes are saved, and the lcd change meets the fault
    // set just before it.
    desktop.AnswerMessageBox(IDOK, "Changes saved");
    desktop.AnswerMessageBox(IDOK, "Changes saved");
    desktop.AnswerMessageBox(IDOK, "Error writing to device");
    {
        // The inner block destroys the dialog before the checks, so that whatever it restores on
        // closing is already in place.
        CEeprom dialog;
        dialog.DoModal();
    }
    // The SPI enable is a whole byte, 0x5A for off and 0x00 for on. The ioX enable is just the top
    // bit: 0x05 becomes 0x85, with the lower bits kept.
    EXPECT_EQ(gateway_->Eeprom(8), 0x00);
    EXPECT_EQ(gateway_->Eeprom(67), 0x81);
    EXPECT_EQ(gateway_->Eeprom(72), 0x85);
    // Frames to 254 are as many as all frames together, so not one went to another address.
    EXPECT_EQ(FramesTo(254).size(), link.Frames().size()) << "nothing for the controller";
    EXPECT_EQ(g_busAddress, 255) << "the controller's address back when it closes";
    EXPECT_EQ(g_gtw7DatabaseMode, 1);
}

TEST_F(EepromAtGateway, EnablesThatCouldNotBeReadAreNotWrittenBack) {
    FailCommand(Format("1E6B00%04X", 67)); // bytes 67..82: the lcd, ctX and ioX enables
    // An enable shares its byte with other settings. Had the unread ioX byte been taken as 0,
    // switching it on would have stored 0x80 and lost the 0x05.
    desktop.When(IDD_EEPROM).Click(IDC_EE_IOX_FIRST + 1).Escape();
    desktop.AnswerMessageBox(IDOK, "Error writing to device");
    CEeprom dialog;
    dialog.DoModal();
    EXPECT_EQ(gateway_->Eeprom(67), 0x81) << "its other bits kept";
    EXPECT_EQ(gateway_->Eeprom(69), 0x00);
    EXPECT_EQ(gateway_->Eeprom(72), 0x05);
    EXPECT_EQ(gateway_->Eeprom(8), 0x5A) << "the SPI enable was read: written as shown";
}

} // namespace
