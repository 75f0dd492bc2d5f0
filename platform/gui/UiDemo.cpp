// ui_demo: the windowed front end showing a dialog with every control kind.
//   ui_demo            opens the demo dialog
//   ui_demo --help

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/gui/DemoDialog.h"
#include "platform/gui/WxSession.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
        std::puts("ui_demo: opens a dialog with every control of the dialog model in a real window.");
        return 0;
    }
    if (!DisplayAvailable()) {
        std::fputs("ui_demo needs a display (set DISPLAY or WAYLAND_DISPLAY, or run it under xvfb-run).\n",
                   stderr);
        return 1;
    }
    SetApplicationName("ui_demo");
    RegisterDemoResources();
    try {
        return RunWithWxDesktop(argc, argv, [] {
            CUiDemoDlg dialog;
            return dialog.DoModal() == IDOK ? 0 : 2;
        });
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "ui_demo: %s\n", e.what());
        return 1;
    }
}
