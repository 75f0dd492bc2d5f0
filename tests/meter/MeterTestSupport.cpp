#include "tests/meter/MeterTestSupport.h"

#include "link/Frame.h"
#include "meter/IpLink.h"
#include "meter/KwatrixState.h"
#include "platform/io/SerialPort.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>

namespace {

void PutScript(const std::string& path, const std::string& body) {
    PutFileBytes(path, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
}

// No value means the variable was not set before; it is removed, as an empty one would be
// something else.
void PutBack(const char* name, const std::optional<std::string>& value) {
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

} // namespace

DesktopPrograms::DesktopPrograms(bool opener) {
    if (const char* path = std::getenv("PATH")) path_ = path;
    if (const char* dataHome = std::getenv("XDG_DATA_HOME")) dataHome_ = dataHome;
    if (opener) {
        OpenerEndsWith(0);
        PutScript(folder_ / "xdg-mime", "exit 0\n");
    }
    // Without the opener the old PATH is left out, so programs outside the folder are not found by
    // name.
    const std::string path = opener && path_ ? folder_.Path() + ":" + *path_ : folder_.Path();
    ::setenv("PATH", path.c_str(), 1);
}

DesktopPrograms::~DesktopPrograms() {
    PutBack("PATH", path_);
    PutBack("XDG_DATA_HOME", dataHome_);
}

void DesktopPrograms::OpenerEndsWith(int status) {
    // The file is noted before the script ends, so an opener told to fail still leaves its record.
    PutScript(folder_ / "xdg-open",
              "printf '%s\\n' \"$*\" >> '" + folder_ / "opened" + "'\nexit " + std::to_string(status) + "\n");
}

void DesktopPrograms::TerminalProgramForEveryFile() {
    // The script looks at the second argument, as in "xdg-mime query filetype FILE" and "xdg-mime
    // query default TYPE".
    PutScript(folder_ / "xdg-mime", "case \"$2\" in\n"
                                    "  filetype) echo text/csv ;;\n"
                                    "  default) echo celmora-test-editor.desktop ;;\n"
                                    "esac\n");
    std::filesystem::create_directories(folder_ / "applications");
    PutFileBytes(folder_ / "applications/celmora-test-editor.desktop",
                 "[Desktop Entry]\nType=Application\nName=Editor\nExec=vi %F\nTerminal=true\n");
    ::setenv("XDG_DATA_HOME", folder_.Path().c_str(), 1);
}

void DesktopPrograms::Install(const std::string& name) {
    PutScript(folder_ / name, "printf '%s\\n' \"$*\" >> '" + folder_ / (name + ".noted") + "'\n");
}

std::string DesktopPrograms::Noted(const std::string& name) const {
    const std::string noted = folder_ / (name + ".noted");
    // The script writes a newline even when it gets no arguments, so a file with content means
    // that it ran.
    WaitUntil([&] { return !FileBytes(noted).empty(); }, 5000);
    return FileBytes(noted);
}

std::vector<std::string> DesktopPrograms::Opened(std::size_t count) const {
    const std::string record = folder_ / "opened";
    auto lines = [&record] {
        std::vector<std::string> opened;
        std::istringstream text(FileBytes(record));
        for (std::string line; std::getline(text, line);)
            opened.push_back(line);
        return opened;
    };
    // The count is a minimum: more lines are returned too, and fewer when the wait runs out.
    WaitUntil([&] { return lines().size() >= count; }, 5000);
    return lines();
}

MeterLink::MeterLink(MeterLinkOptions options)
    : here_(folder_.Path()), line_(MakeSiteConfig(), {.pace = options.pace, .echo = options.echo}) {
    // A manual clock already installed, such as a ScriptedDesktop's, is shared, so that one
    // Advance moves both the dialogs and the line.
    if (!dynamic_cast<ManualClock*>(&ProcessClock())) {
        ownClock_ = std::make_unique<ManualClock>();
        installedClock_ = std::make_unique<ScopedClock>(*ownClock_);
    }
    kwatrix::StopIpLinkThread();
    kwatrix::ForgetCommPort();
    kwatrix::ResetKwatrixState();
    for (const PowerMeterConfig& meter : options.meters)
        meters_.push_back(&line_.Site().AddPowerMeter(meter));
    // The factory holds this object's address, so the destructor must replace it before line_
    // goes.
    previousFactory_ = kwatrix::SetSerialPortFactory([this] { return line_.MakePort(); });
    // Set after the reset above, which could otherwise overwrite it.
    g_busAddress = options.busAddress;
}

MeterLink::~MeterLink() {
    kwatrix::StopIpLinkThread();
    kwatrix::ForgetCommPort();
    kwatrix::ResetKwatrixState();
    kwatrix::SetSerialPortFactory(std::move(previousFactory_));
}

ManualClock& MeterLink::Clock() {
    return *dynamic_cast<ManualClock*>(&ProcessClock());
}

std::string Finished(std::string frame, int address) {
    // SetFrameChecksum takes the address from the global, so it is lent the wanted one and the
    // test's own is put back.
    const int kept = g_busAddress;
    g_busAddress = address;
    SetFrameChecksum(frame);
    g_busAddress = kept;
    return frame;
}
