// The program registers its templates step by step as they are first looked
// for: every template found that way is the one the whole table holds, so no
// template id is registered by two steps.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/DeferredRegistration.h"
#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "tests/platform/ui/TemplateSteps.h"

namespace {

TEST(CelmoraTemplates, EachTemplateLookedForStepByStepIsTheWholeTablesOne) {
    RegisterCelmoraTemplates();
    std::map<int, std::pair<std::string, std::size_t>> whole;
    for (const int id : DialogTemplateIds()) {
        const DialogTemplate* t = FindDialogTemplate(id);
        whole[id] = {t->title, t->controls.size()};
    }
    ASSERT_GT(whole.size(), 50u);
    for (const auto& [id, entry] : whole)
        UnregisterDialogTemplate(id);

    RegisterCelmoraTemplatesOnFirstUse();
    for (const auto& [id, entry] : whole) {
        const DialogTemplate* t = FindDialogTemplate(id);
        ASSERT_NE(t, nullptr) << id;
        EXPECT_EQ(std::make_pair(t->title, t->controls.size()), entry) << id;
    }
    RegisterCelmoraTemplates(); // as the other tests of this program find it
}

TEST(CelmoraTemplates, NoTwoRegistrationStepsRegisterOneTemplateId) {
    const std::vector<std::string> shared = TemplateIdsOfTwoSteps(CelmoraTemplateSteps());
    RegisterCelmoraTemplates();
    for (const std::string& collision : shared)
        ADD_FAILURE() << collision;
    EXPECT_GT(DialogTemplateIds().size(), 50u);
}

} // namespace
