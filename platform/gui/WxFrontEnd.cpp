// The entry point of the windowed front end when a program loads it as a
// module (platform/ui/WindowedFrontEnd.h).

#include "platform/gui/WxSession.h"

extern "C" int RunWindowedFrontEnd(int argc, char** argv, const std::function<int()>& body) {
    return RunWithWxDesktop(argc, argv, body);
}
