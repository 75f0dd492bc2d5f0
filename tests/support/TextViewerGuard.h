#pragma once
// A stand-in for the user's text viewer, for tests of code that shows a file.

#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/io/Process.h"
#include "tests/platform/io/TestSupport.h"

// The user's text viewer ("Notepad") for one test: a script that notes the file it
// was asked to show, or a program that does not exist.
class TextViewerGuard {
public:
    explicit TextViewerGuard(const std::string& folder) : note_(folder + "/viewer-opened.txt") {
        if (const char* visual = std::getenv("VISUAL")) previous_ = visual;
        script_ = folder + "/viewer.sh";
        PutFileBytes(script_, "#!/bin/sh\necho \"$1\" > '" + note_ + "'\n");
        ::chmod(script_.c_str(), 0755);
        ::setenv("VISUAL", script_.c_str(), 1);
    }
    ~TextViewerGuard() {
        if (previous_)
            ::setenv("VISUAL", previous_->c_str(), 1);
        else
            ::unsetenv("VISUAL");
    }
    TextViewerGuard(const TextViewerGuard&) = delete;
    TextViewerGuard& operator=(const TextViewerGuard&) = delete;

    void Missing() { ::setenv("VISUAL", "/nonexistent/viewer", 1); }
    // The file the viewer was started on (waits a moment for the process, and
    // until it has ended: a file still shown is not shown a second time).
    std::string Opened() const {
        WaitUntil([this] { return !FileBytes(note_).empty(); });
        std::string text = FileBytes(note_);
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        WaitUntil([&text] { return !ShowingFile(text); });
        return text;
    }

private:
    std::string note_;
    std::string script_;
    std::optional<std::string> previous_;
};
