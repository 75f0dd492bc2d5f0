#include "platform/ui/WindowedFrontEnd.h"

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/io/Paths.h"
#include "platform/io/StartTrace.h"

namespace {

bool ConnectsTo(const std::string& path, bool abstract) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    if (path.size() + offset >= sizeof address.sun_path) {
        ::close(fd);
        return false;
    }
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
    ::close(fd);
    return connected;
}

// ":N" or ":N.S" on this machine: the X server's socket, abstract or in /tmp.
bool X11DisplayAnswers(const std::string& display) {
    if (display.empty()) return false;
    if (display[0] != ':') return true; // a remote or unusual display: let the toolkit try
    const std::string number = display.substr(1, display.find('.') - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return false;
    const std::string path = "/tmp/.X11-unix/X" + number;
    return ConnectsTo(path, true) || ConnectsTo(path, false);
}

bool WaylandDisplayAnswers(const std::string& display) {
    if (display.empty()) return false;
    if (display[0] == '/') return ConnectsTo(display, false);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && ConnectsTo(std::string(runtime) + "/" + display, false);
}

} // namespace

bool DisplayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && X11DisplayAnswers(x11)) || (wayland && WaylandDisplayAnswers(wayland));
}

std::string WindowedModulePath() {
    return JoinPath(ProgramFolder(), kWindowedModule);
}

int RunWindowed(int argc, char** argv, const std::function<int()>& body) {
    // Loaded once and kept to the end of the process: the toolkit's libraries
    // cannot be unloaded. Global, so that the toolkit's own look-ups by name
    // find its libraries as they would in a program linked with them.
    const std::string path = WindowedModulePath();
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!module) throw std::runtime_error(std::string("cannot load the windowed front end: ") + ::dlerror());
    TraceStartStep("front end loaded");
    const auto entry = reinterpret_cast<decltype(&RunWindowedFrontEnd)>(::dlsym(module, "RunWindowedFrontEnd"));
    if (!entry) throw std::runtime_error("cannot start the windowed mode: " + path + " has no entry point");
    return entry(argc, argv, body);
}
