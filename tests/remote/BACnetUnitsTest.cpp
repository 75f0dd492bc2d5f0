// The BACnet units of the analog inputs and outputs against the simulated controller.

#include <gtest/gtest.h>

#include "remote/BACnetUnits.h"

#include "tests/remote/RemoteTestSupport.h"

namespace {

TEST(BacnetUnitRecords, BlocksAndEdits) {
    const std::array<UnitBlock, 4>& blocks = UnitBlocks();
    // The fifty bytes are split into blocks of at most 16, so the fourth starts at 32286 + 48 =
    // 32334 and holds the remaining two.
    EXPECT_EQ(blocks[0].address, 32286);
    EXPECT_EQ(blocks[3].address, 32334);
    EXPECT_EQ(blocks[3].count, 2);
    EXPECT_EQ(UnitEditId(0), 2625);
    // The edit ids are not evenly spaced: index 0 is 2625, while the checked ids from index 2 on
    // equal 2627 + index. A single offset would miss the first field.
    EXPECT_EQ(UnitEditId(2), 2629);
    EXPECT_EQ(UnitEditId(39), 2666);
    EXPECT_EQ(UnitEditId(40), 2667);
    EXPECT_EQ(UnitEditId(49), 2676);
    std::array<int, kBacnetUnits> units{};
    // Indices 48 and 49 are the two units of the last block. Its frame carries the address 7E4E,
    // the count 02 and then 95 and 62 as 5F and 3E.
    units[48] = 95;
    units[49] = 62;
    EXPECT_EQ(UnitBlockWriteFrame(blocks[3], units), ">aa2E71007E4E025F3Ecc\r");
}

class BacnetUnits : public RemoteTest {
protected:
    // Each unit holds its index plus one, so a shifted field or a swapped block shows up as a
    // wrong number.
    BacnetUnits() {
        OpenPort();
        for (int i = 0; i < kBacnetUnits; ++i)
            Device().SetEeprom(32286 + i, static_cast<std::uint8_t>(i + 1));
    }
    std::vector<WriteRecord> UnitWrites() {
        std::vector<WriteRecord> found;
        for (const WriteRecord& w : Writes())
            if (w.kind == WriteKind::TableWrite && w.table == 0x71) found.push_back(w);
        return found;
    }
};

TEST_F(BacnetUnits, TheFiftyUnitsAreReadAtOpeningAndClearChangesNothingUntilOk) {
    desktop.When(IDD_BACNET_UNITS)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(UnitEditId(0)), "1");
            EXPECT_EQ(d.GetDlgItemText(UnitEditId(39)), "40");
            EXPECT_EQ(d.GetDlgItemText(UnitEditId(49)), "50");
        })
        .Click(IDC_UNITS_CLEAR)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(UnitEditId(17)), "95"); })
        .Click(IDCANCEL);
    CBACnetUnits cancelled;
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_TRUE(UnitWrites().empty());

    // Index 40 lies in the third block, so the fourth must still carry 95 twice, and the final
    // loop finds 62 at that one address only.
    desktop.When(IDD_BACNET_UNITS).Click(IDC_UNITS_CLEAR).SetText(UnitEditId(40), "62").Click(IDOK);
    CBACnetUnits written;
    EXPECT_EQ(written.DoModal(), IDOK);
    const std::vector<WriteRecord> writes = UnitWrites();
    ASSERT_EQ(writes.size(), 4u);
    EXPECT_EQ(writes[3].address, 32334);
    EXPECT_EQ(writes[3].data, (std::vector<std::uint8_t>{95, 95}));
    for (int i = 0; i < kBacnetUnits; ++i)
        EXPECT_EQ(Device().Eeprom(32286 + i), i == 40 ? 62 : 95) << i;
}

// 256 no longer fits the single byte a unit occupies. The refused OK leaves the dialog open, which
// is why the script needs Cancel and DoModal returns IDCANCEL.
TEST_F(BacnetUnits, AUnitAbove255IsRefusedByItsField) {
    desktop.When(IDD_BACNET_UNITS).SetText(UnitEditId(5), "256").Click(IDOK).Click(IDCANCEL);
    desktop.AnswerMessageBox(IDOK, "0 and 255");
    CBACnetUnits dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(UnitWrites().empty());
}

TEST_F(BacnetUnits, ABlockThatCouldNotBeReadIsShownEmptyAndNotWrittenBack) {
    // 7E2E is 32302, or 32286 + 16, so indices 16 to 31 stay empty while index 32, in the next
    // block, still shows 33.
    FailCommand("1E6B007E2E"); // the block of AI-17..32
    desktop.When(IDD_BACNET_UNITS)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(UnitEditId(16)), "");
            EXPECT_EQ(d.GetDlgItemText(UnitEditId(32)), "33");
        })
        .Click(IDOK);
    desktop.AnswerMessageBox(IDOK, "AI-17..AI-32");
    CBACnetUnits dialog;
    dialog.DoModal();
    // Three writes remain, and 32302 is not among them: writing the empty fields back would
    // overwrite units that were never read.
    const std::vector<WriteRecord> writes = UnitWrites();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].address, 32286);
    EXPECT_EQ(writes[1].address, 32318);
    EXPECT_EQ(writes[2].address, 32334);
}

} // namespace
