// An output's status record as the controller sends it.

#include <gtest/gtest.h>

#include "views/OutputStatus.h"

#include <bit>
#include <cmath>
#include <set>

#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/ConfigTemplates.h"
#include "resources/celmora/MaintenanceTemplates.h"
#include "resources/celmora/PanelPictures.h"
#include "resources/celmora/PanelTemplates.h"
#include "resources/celmora/ShellTemplates.h"
#include "state/Identity.h"
#include "state/Settings.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

TEST(PriorityRows, TheStatusByteComesFirstAndTheStateSecond) {
    // The record follows the leading 'A' as hex pairs: C5 is the status and 01 the state. The two
    // characters before the carriage return are the checksum's place and take no part in the
    // record.
    const std::optional<OutputStatus> read = DecodeOutputStatus("AC501xx\r");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->status, 0xC5);
    EXPECT_EQ(read->state, 1);
    // With the state byte left out, the trailing xx moves up to its position. It must not be taken
    // for a state, so the result is empty.
    EXPECT_FALSE(DecodeOutputStatus("AC5xx\r").has_value()); // no state byte
}

} // namespace
