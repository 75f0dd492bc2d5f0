#pragma once
// Every dialog template and picture of Celmora: registered at once by the test
// fixtures, and by the program when its first dialog or picture is looked for.

void RegisterCelmoraTemplates();
void RegisterCelmoraTemplatesOnFirstUse();
