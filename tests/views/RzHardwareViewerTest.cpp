// The RZ hardware viewer.

#include <gtest/gtest.h>

#include "views/RzHardwareViewer.h"

#include "link/ControllerFacts.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/ui/WaitCursor.h"
#include "tests/support/CurrentFolder.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// Opens the RZ hardware viewer and checks its four columns and the silent line. Each column
// numbers 24 points by their last digit only, so point 10 shows as 0 and point 24 as 4, and the
// dialog must send no frame.
TEST_F(ApiAndQuery, RzHardwareViewerShowsThePointNumbersAndReadsNothing) {
    desktop.When(IDD_RZ_HARDWARE_VIEWER)
        .Do([](CDialog& d) {
            for (int column = 0; column < 4; ++column)
                EXPECT_EQ(TextOf(d, IDC_RZHW_COLUMN_FIRST + column),
                          "1\n2\n3\n4\n5\n6\n7\n8\n9\n0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n0\n1\n2\n3\n4");
        })
        .Click(IDCANCEL);
    CRzHardwareViewer dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(link.Frames().empty());
}

} // namespace
