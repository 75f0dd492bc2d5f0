#pragma once
// CKwatrixApp: the application object. InitInstance runs the main dialog; the
// program ends when it ends.

#include "platform/ui/Framework.h"

namespace kwatrix {

class CKwatrixApp {
public:
    // Returns FALSE: the program ends when it returns.
    BOOL InitInstance();
    // InitInstance, and the exit code: 0 when the main dialog ended, or the code
    // the process was ended with. On every way out the IP link thread is stopped
    // and joined first.
    int Run();
};

} // namespace kwatrix
