#include "shell/UpdateCheck.h"

// The check itself (the published version page, "dayCheck.ini", its messages)
// comes with the update-check work; until then the start-up starts nothing here.
void StartUpdateCheckThread() {}
