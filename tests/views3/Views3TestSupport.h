#pragma once
// The fixture of these dialog tests: the view fixture (scripted desktop, the
// simulated controller on the serial line, a scratch project folder) with these
// dialogs' templates, and the state they touch given back afterwards.

#include "device/FactoryTest.h"
#include "resources/celmora/Views3Templates.h"
#include "tests/views/ViewsTestSupport.h"
#include "views/TestAuxF.h"

class Views3Test : public ViewTest {
protected:
    explicit Views3Test(SimLinkOptions options = {}) : ViewTest(std::move(options)) {
        RegisterViews3Templates();
        g_factoryTestStep = 0;
        g_ledPattern = 0;
        g_auxFUnit = 0;
    }
    ~Views3Test() override {
        g_factoryTestMode = 0;
        g_factoryTestStep = 0;
        g_ledPattern = 0;
        g_auxFUnit = 0;
    }

    // Frames the line carried to a bus address, whatever their command.
    std::vector<std::string> FramesTo(int busAddress) const {
        const std::string prefix = Format(">%02X", busAddress);
        std::vector<std::string> found;
        for (const std::string& frame : link.Frames())
            if (frame.starts_with(prefix)) found.push_back(frame);
        return found;
    }
    // Object writes the controller accepted, as (number, value).
    std::vector<std::pair<int, int>> ObjectWrites(int type) {
        std::vector<std::pair<int, int>> found;
        for (const WriteRecord& w : Writes())
            if (w.kind == WriteKind::Write && w.type == type)
                found.emplace_back(w.number, static_cast<int>(w.value));
        return found;
    }
    // Table writes the controller accepted to one table.
    std::vector<WriteRecord> TableWrites(int table) {
        std::vector<WriteRecord> found;
        for (const WriteRecord& w : Writes())
            if (w.kind == WriteKind::TableWrite && w.table == table) found.push_back(w);
        return found;
    }
    // A template as SendAndWait finishes it for a bus address.
    static std::string FinishedAt(int busAddress, std::string frame) {
        const int saved = g_busAddress;
        g_busAddress = busAddress;
        SetFrameChecksum(frame);
        g_busAddress = saved;
        return frame;
    }
    void SetAdb(int number, int value) { Device().Point(kSimADB, number).value = static_cast<float>(value); }
    void SetAdi(int number, int value) { Device().Point(kSimADI, number).value = static_cast<float>(value); }
};
