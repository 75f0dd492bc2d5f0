#pragma once
// Every dialog template and picture of Celmora: registered at once by the test
// fixtures, and by the program when its first dialog or picture is looked for.

#include <vector>

void RegisterCelmoraTemplates();
// The registration steps, in the order they run; no two register one template id.
const std::vector<void (*)()>& CelmoraTemplateSteps();
void RegisterCelmoraTemplatesOnFirstUse();
