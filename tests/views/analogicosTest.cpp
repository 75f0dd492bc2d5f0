// The analog input and output viewer against the simulated controller, on virtual time.

#include <gtest/gtest.h>

#include "views/analogicos.h"

#include "device/FactoryTest.h"
#include "link/Tables.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

TEST_F(Viewers, AnalogPagesReadOneObjectPerTickWithLabelsOfTheLanguage) {
    Device().Point(kSimAI, 30).value = 21.5f;
    Device().Point(kSimAI, 39).value = -4.0f;
    Device().Point(kSimAO, 0).value = 3.25f;
    const struct {
        int language;
        const char* input;
        const char* output;
    } cases[] = {{1, "AI-31", "AO-1"}, {0, "EA-31", "SA-1"}, {3, "AE-31", "AA-1"}, {5, "AI-31", "AU-1"}};
    for (const auto& c : cases) {
        g_language = c.language;
        desktop.When(IDD_ANALOGICOS)
            .Click(IDC_ANALOG_NEXT)
            .Click(IDC_ANALOG_NEXT)
            .Click(IDC_ANALOG_NEXT)
            .Click(IDC_ANALOG_NEXT) // the last page stays
            .After(3000)            // 21 ticks of 100 ms and their reads: one whole cycle
            .Do([&c](CDialog& d) {
                EXPECT_EQ(TextOf(d, IDC_AI_LABEL_FIRST), c.input);
                EXPECT_EQ(TextOf(d, IDC_AI_VALUE_FIRST), "21.50");
                EXPECT_EQ(TextOf(d, IDC_AI_VALUE_FIRST + 9), "-4.00");
                EXPECT_EQ(TextOf(d, IDC_AO_LABEL_FIRST), c.output);
                EXPECT_EQ(TextOf(d, IDC_AO_VALUE_FIRST), "3.25");
                EXPECT_TRUE(TextOf(d, IDC_ANALOG_STATUS).starts_with("Updating "));
            })
            .Escape();
        Canalogicos dialog;
        dialog.DoModal();
    }
    // Each run read the last page and the outputs, one object per tick.
    for (int i = 0; i < 10; ++i) {
        EXPECT_GE(FramesOf(Format("11%02X", 30 + i)).size(), 4u) << "AI-" << 31 + i;
        EXPECT_GE(FramesOf(Format("13%02X", i)).size(), 4u) << "AO-" << i + 1;
    }
    EXPECT_TRUE(FramesOf("1100").empty()) << "the page moved before the first tick";
    const std::size_t ticks = FramesOf("11").size() + FramesOf("13").size();
    // The line answers at once: a read adds little to its 100 ms tick.
    EXPECT_LE(ticks, 4u * (3000u / 100u + 1u)) << "no more than one read per tick";
}

TEST_F(Viewers, TheAnalogViewerEndsAfterSixFailedReadsInARowButNotInFactoryTestStep7) {
    FailCommand("11"); // every analog input
    Canalogicos dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK) << "ended by itself";
    EXPECT_EQ(FramesOf("11").size(), 6u);

    g_factoryTestStep = 7;
    desktop.When(IDD_ANALOGICOS).After(5000).Escape();
    Canalogicos tolerant;
    EXPECT_EQ(tolerant.DoModal(), IDCANCEL);
    EXPECT_GT(FramesOf("11").size(), 12u) << "it keeps polling at the period it had";
}

} // namespace
