#pragma once
// Every dialog template and picture of Celmora, registered in one call: once by
// the program at start-up, and by the test fixtures.

void RegisterCelmoraTemplates();
