// kwatrix: the power-meter program. Its only window is the main dialog; it has no
// command-line mode, so without a display it says so and ends.

#include <cstdio>
#include <stdexcept>

#include "meter/KwatrixApp.h"
#include "platform/gui/WxSession.h"
#include "platform/ui/MessageBox.h"
#include "resources/kwatrix/KwatrixTemplates.h"

namespace kwatrix {
// The application object, built before the program's entry point.
CKwatrixApp theApp;
} // namespace kwatrix

int main(int argc, char** argv) {
    SetApplicationName("Kwatrix");
    kwatrix::RegisterKwatrixTemplates();
    if (!DisplayAvailable()) {
        std::fputs("kwatrix: the program's dialog needs a display, and none was found (DISPLAY and\n"
                   "WAYLAND_DISPLAY name no display server that answers). Kwatrix has no command-line\n"
                   "mode: start it on a desktop, or under xvfb-run.\n",
                   stderr);
        return 1;
    }
    try {
        return RunWithWxDesktop(argc, argv, [] { return kwatrix::theApp.Run(); });
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "kwatrix: %s\n", e.what());
        return 1;
    }
}
