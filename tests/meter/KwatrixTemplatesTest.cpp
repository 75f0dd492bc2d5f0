// Kwatrix's template registration: no two of its steps register one template id
// (its ids may repeat Celmora's, which is another program).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/DialogTemplate.h"
#include "resources/kwatrix/KwatrixTemplates.h"
#include "tests/platform/ui/TemplateSteps.h"

namespace {

TEST(KwatrixTemplates, NoTwoRegistrationStepsRegisterOneTemplateId) {
    const std::vector<std::string> shared = TemplateIdsOfTwoSteps(kwatrix::KwatrixTemplateSteps());
    kwatrix::RegisterKwatrixTemplates();
    for (const std::string& collision : shared)
        ADD_FAILURE() << collision;
    EXPECT_NE(FindDialogTemplate(kwatrix::IDD_KWATRIX_DIALOG), nullptr);
}

} // namespace
