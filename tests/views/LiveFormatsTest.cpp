// The texts of the live viewers' rows.

#include <gtest/gtest.h>

#include "views/LiveFormats.h"
#include "device/FactoryTest.h"
#include "link/Tables.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// Pins the bit rows: the lowest bit stands leftmost, so 0x90 reads 0000-1001, labels count from 1,
// and the row from 248 ends in x because its last place would be 256.
TEST(LiveFormats, BitGroupsAndResBitRows) {
    EXPECT_EQ(BitGroupText(0x01), "1000-0000");
    EXPECT_EQ(BitGroupText(0x90), "0000-1001");
    EXPECT_EQ(BitGroupText(0x01, 4), "1000");
    EXPECT_EQ(ResBitRowText(64, 0xF0), "RES_BIT  [065..068 - 069..072]\t\t0000-1111");
    EXPECT_EQ(ResBitRowText(248, 0xFF), "RES_BIT  [249..252 - 253..255]\t\t1111-111x");
}

} // namespace
