// A program's templates and pictures registered on their registry's first use:
// once, before anything is read, with registrations made since keeping their
// place after it, and no thread reading a half-filled registry.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/ui/Bitmaps.h"
#include "platform/ui/DeferredRegistration.h"
#include "platform/ui/DialogTemplate.h"

namespace {

// Registers templates and a bitmap through deferred steps and checks when those steps run. A
// lookup runs pending steps in order until one supplies the id, a direct registration lets the
// pending step go first, and a lookup from a second thread waits for a running step. The
// registries outlive a test, so each one unregisters its ids at the end.
constexpr int kTemplateId = 9701;
constexpr int kPictureId = 9702;

TEST(DeferredRegistration, ALookRunsTheStepsOnlyUntilOneHasTheTemplate) {
    std::vector<int> ran;
    // The steps refer to the local vector, so all of them must have run before the test returns;
    // the lookup of an unknown id further down makes sure of it.
    RegisterDialogTemplatesOnFirstUse({
        [&ran] {
            ran.push_back(1);
            RegisterDialogTemplate({.id = kTemplateId, .title = "first"});
        },
        [&ran] {
            ran.push_back(2);
            RegisterDialogTemplate({.id = kTemplateId + 1, .title = "second"});
        },
        [&ran] {
            ran.push_back(3);
            RegisterDialogTemplate({.id = kTemplateId + 2, .title = "third"});
        },
    });
    EXPECT_TRUE(ran.empty());
    // The second step supplies this id, so the first two run and the third stays pending.
    ASSERT_NE(FindDialogTemplate(kTemplateId + 1), nullptr);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(FindDialogTemplate(kTemplateId)->title, "first");
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    // An id no step has runs them all, once.
    EXPECT_EQ(FindDialogTemplate(kTemplateId + 3), nullptr);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(FindDialogTemplate(kTemplateId + 3), nullptr);
    EXPECT_EQ(ran.size(), 3u);
    for (int id = kTemplateId; id <= kTemplateId + 2; ++id)
        UnregisterDialogTemplate(id);
}

TEST(DeferredRegistration, ARegistrationBeforeTheFirstLookComesAfterTheDeferredSteps) {
    int runs = 0;
    RegisterDialogTemplatesOnFirstUse({[&runs] {
        ++runs;
        RegisterDialogTemplate({.id = kTemplateId, .title = "deferred"});
        RegisterDialogTemplate({.id = kTemplateId + 1, .title = "deferred"});
    }});
    EXPECT_EQ(runs, 0);
    // Runs the deferred step first and then replaces its entry for the same id. The step's own
    // registrations do not start it again, so the count stays at 1.
    RegisterDialogTemplate({.id = kTemplateId + 1, .title = "own"});
    EXPECT_EQ(runs, 1);
    ASSERT_NE(FindDialogTemplate(kTemplateId), nullptr);
    EXPECT_EQ(FindDialogTemplate(kTemplateId)->title, "deferred");
    EXPECT_EQ(FindDialogTemplate(kTemplateId + 1)->title, "own");
    EXPECT_EQ(runs, 1);
    UnregisterDialogTemplate(kTemplateId);
    UnregisterDialogTemplate(kTemplateId + 1);
}

TEST(DeferredRegistration, AThreadLookingDuringTheRegistrationWaitsForItsEnd) {
    // Atomic because either thread may be the one that runs the step.
    std::atomic<int> runs{0};
    RegisterBitmapsOnFirstUse([&runs] {
        ++runs;
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the other thread looks meanwhile
        RegisterBitmap(kPictureId, RgbaImage::Filled(2, 2, RGB(1, 2, 3)));
    });
    // A plain bool is enough: the other thread writes it, and it is read only after join.
    bool foundThere = false;
    std::thread other([&foundThere] { foundThere = FindBitmap(kPictureId) != nullptr; });
    const bool foundHere = FindBitmap(kPictureId) != nullptr;
    other.join();
    EXPECT_TRUE(foundHere);
    EXPECT_TRUE(foundThere);
    EXPECT_EQ(runs.load(), 1);
    UnregisterBitmap(kPictureId);
}

} // namespace
