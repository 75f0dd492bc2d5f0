#pragma once
// CWebSever: the virtual web server. While on line it polls the controller and
// rewrites the static pages of the project folder ("_tq8.html", "ai.html",
// "ao.html", "bi.html", "bo.html", "rm.html", WebPages.h) and appends the analog
// and remote values to three CSV logs. The passes share the analog inputs,
// outputs and remote points out modulo 4; the binary pages and the index every
// pass. The port opens with "On line" and closes with the window.

#include <cstdint>
#include <string>
#include <vector>

#include "config/WebPages.h"
#include "device/DeviceDialog.h"
#include "state/Language.h"

// As a fresh program has it: ResetWebServerState puts it back.
struct WebServerState {
    int passCount = 0;         // passes since the program started, never reset by the dialog
    int passBusy = 0;          // 1 while a pass runs: the ticks it lets through do nothing
    std::string homePage;      // the maker's home page linked in every page head; none when empty
    bool operator==(const WebServerState&) const = default;
};
inline WebServerState g_webServerState;
inline int& g_webPassCount = g_webServerState.passCount;
inline int& g_webPassBusy = g_webServerState.passBusy;
inline std::string& g_webHomePage = g_webServerState.homePage;
inline void ResetWebServerState() {
    g_webServerState = {};
}

class CWebSever : public CDeviceDialog {
public:
    CWebSever();

    BOOL OnInitDialog() override;
    BOOL DestroyWindow() override;

    // page options bound to the check boxes
    int m_pageAnalogInputs = 1;
    int m_pageAnalogOutputs = 1;
    int m_pageBinaryInputs = 1;
    int m_pageBinaryOutputs = 1;
    int m_useTagLabels = 1; // no page consults it
    int m_pageRemotePoints = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;

private:
    void OnOnLine();
    void GenerateWebPages();
    bool ReadAnalogPoints(int type, int count, bool paced, const Texts6& status, std::vector<float>& values);
    void ReadBinaryBank(int sub, int count, const Texts6& status, std::vector<std::uint8_t>& flags);
    bool ReadRemotePoints(std::vector<float>& values, std::vector<std::uint8_t>& offLine);
    void WritePage(WebPage page, bool enabled, std::vector<float> values, std::vector<std::uint8_t> flags);
    void AppendLog(WebPage page, bool enabled, const std::vector<float>& values);
    void ShowStatus(const std::string& text);
    WebClock ReadClock();
};
