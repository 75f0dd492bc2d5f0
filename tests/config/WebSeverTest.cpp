// The virtual web server: the page head, the rows (relay and lighting outputs,
// off-line remote points, clamping, escaping) and the log lines as text; the
// dialog against tq8sim (what each pass of the four writes, options off, a
// controller that stops answering during the analog inputs).

#include <gtest/gtest.h>

#include "config/WebSever.h"

#include "platform/io/TextFile.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/WebServerTemplates.h"
#include "schedules/LabelCache.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// Checks the web server in two layers. The first tests call the text functions directly with a
// fixed clock and hand-made rows, so whole pages and log lines can be compared exactly. The later
// ones run the dialog against the simulated controller and read the files it leaves in the project
// folder. There a pass counter picks what is read: pass 0 the outputs, pass 1 the inputs, pass 2
// the remote points. The counter is global and outlives the dialog, so the fixture resets it and
// some tests preset it.
const WebClock kClock = {.day = 5, .month = 3, .year = 2026, .hours = 7, .minutes = 4, .seconds = 9};

// Resumes one character after each hit, so overlapping matches count too: "aa" is found twice in
// "aaa".
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(WebPageText, TheHeadWithItsClockAndTheMakersLink) {
    // An empty link leaves the link paragraph out. Day and hours are printed without padding,
    // month, minutes and seconds with two digits: 5/03/2026 and 7:04:09.
    const std::string head = WebPageHeader(kClock, "");
    EXPECT_EQ(head,
              "<HTML><meta http-equiv='refresh' content='20'><HEAD><TITLE>TQ8 x Tarsek</TITLE></HEAD>"
              "<BODY bgcolor='white'><center><CENTER><img src='logo.jpg'><p><BR><BR>"
              "<table border='0' cellpadding='3' cellspacing='20'><tr align='CENTER' valign='bottom' BGCOLOR='#aacc88'>"
              "<td COLSPAN='5'><FONT COLOR='#FFFFFF'><B>Reloj interno TQ8: Fecha:</B> 5/03/2026   <B>Hora:</B> "
              "7:04:09 </td></tr><tr align='left' valign='bottom' BGCOLOR='#aacc88'>"
              "<td><FONT COLOR='#FFFFFF'><B> <a href='ai.html'> Entradas analogicas</a></td>"
              "<td><FONT COLOR='#FFFFFF'><B> <a href='ao.html'> Salidas analogicas </a></td>"
              "<td><FONT COLOR='#FFFFFF'><B> <a href='bi.html'> Entradas binarias </a></td>"
              "<td><FONT COLOR='#FFFFFF'><B> <a href='bo.html'> Salidas binarias </a></td>"
              "<td><FONT COLOR='#FFFFFF'><B> <a href='rm.html'> Puntos remotos </a></td></TR></table>");
    // The link appears twice, as the href and as the visible text, escaped in both. The quote must
    // become &#39; because the attribute itself stands in single quotes.
    EXPECT_NE(WebPageHeader({}, "https://example.com/?a=1&b='2'").find(
                  "<p><a href='https://example.com/?a=1&amp;b=&#39;2&#39;'>https://example.com/?a=1&amp;b=&#39;2&#39;"
                  "</a><BR><BR>"),
              std::string::npos);
    EXPECT_NE(WebPageHeader({}, "").find("Fecha:</B> 0/00/0000   <B>Hora:</B> 0:00:00 "), std::string::npos)
        << "a clock that was not read shows zeros";
}

TEST(WebPageText, RowsClampEscapeAndMarkOutputsAndOffLinePoints) {
    // The rows hold values, flags and labels in that order; a page of numbers without an off-line
    // state leaves the flags empty.
    WebRows analog{std::vector<float>(40, kWebNotRead), {}, std::vector<std::string>(40)};
    // Above the upper limit, so the page shows 9999.99.
    analog.values[0] = 12345.6f;
    analog.values[1] = -3.14159f;
    analog.labels[1] = "Temp <\"zone\"> & 'b'";
    const std::string ai = WebPageText(WebPage::AnalogInputs, true, kClock, "", analog);
    EXPECT_NE(ai.find("</table><TABLE BORDER='5' cellpadding='2' cellspacing='5'>\t<TH COLSPAN='3' BGCOLOR='SILVER'>"
                      "<B>ENTRADAS ANALOGICAS</B></TH><tr> \t<td><b>  NUMERO  </b></td>\t<td><b>  VALOR ACTUAL </b></td> "
                      "<td><b>  NOMBRE </b></td> </tr> <tr> <td>AI-1</td><td>9999.99</td> <td></td> </tr>"),
              std::string::npos);
    EXPECT_NE(ai.find("<tr> <td>AI-2</td><td>-3.14</td> <td>Temp &lt;&quot;zone&quot;&gt; &amp; &#39;b&#39;</td> </tr>"),
              std::string::npos);
    // Inputs left at kWebNotRead still get a row, showing -9999.00.
    EXPECT_NE(ai.find("<tr> <td>AI-40</td><td>-9999.00</td> <td></td> </tr></table></P></center></BODY></HTML>"),
              std::string::npos);
    EXPECT_EQ(Count(ai, "<tr> <td>AI-"), 40);

    WebRows binary{{}, std::vector<std::uint8_t>(60, 0), std::vector<std::string>(60, "x")};
    // Index 39 is BO-40, the last relay; numbering goes on with the lighting groups from BO-41.
    binary.flags[39] = 1;
    const std::string bo = WebPageText(WebPage::BinaryOutputs, true, kClock, "", binary);
    EXPECT_NE(bo.find("<tr> <td>BO-40 (relay)</td><td>ON</td> <td>x</td> </tr>"
                      "<tr> <td>BO-41 (gr.Ilum)</td><td>OFF</td> <td>x</td> </tr>"),
              std::string::npos);
    EXPECT_EQ(Count(bo, "<tr> <td>BO-"), 60);

    WebRows remote{std::vector<float>(50, 1.5f), std::vector<std::uint8_t>(50, 0), std::vector<std::string>(50)};
    // For remote points a set flag means off line, and the page prints OFF LINE in place of the
    // 1.50 stored for REMOTO-7.
    remote.flags[6] = 1;
    const std::string rm = WebPageText(WebPage::RemotePoints, true, kClock, "", remote);
    EXPECT_NE(rm.find("<tr> <td>REMOTO-7</td><td>OFF LINE</td> <td></td> </tr>"), std::string::npos);
    EXPECT_NE(rm.find("<tr> <td>REMOTO-8</td><td>1.50</td> <td></td> </tr>"), std::string::npos);
    // The log line is given only the values, not the flags, so it cannot tell that point 7 is off
    // line.
    EXPECT_NE(WebLogLine(WebPage::RemotePoints, true, kClock, remote.values).find("RMT-7,1.50,RMT-8"),
              std::string::npos)
        << "the log keeps an off-line point's value";
}

TEST(WebPageText, DisabledPagesAndLogLines) {
    // Each entry is a page, its heading and its log text. The binary inputs have no heading, and
    // an empty log text means that no log line is checked for that page.
    const std::tuple<WebPage, std::string, std::string> off[] = {
        {WebPage::AnalogInputs, "<H2>ENTRADAS ANALOGICAS</H2><p>", "LOG DE ENTRADAS ANALOGICAS DESHABILITADO\n"},
        {WebPage::AnalogOutputs, "<H2>SALIDAS ANALOGICAS</H2><p>", "LOG DE SALIDAS ANALOGICAS DESHABILITADO\n"},
        {WebPage::BinaryInputs, "", ""},
        {WebPage::BinaryOutputs, "<H2>SALIDAS BINARIAS</H2><p>", ""},
        {WebPage::RemotePoints, "<H2>PUNTOS REMOTOS</H2><p>", "LOG DE PUNTOS REMOTOS DESHABILITADO\n"}};
    for (const auto& [page, heading, log] : off) {
        // Empty rows are enough here, since a disabled page prints its notice instead of a table.
        EXPECT_EQ(WebPageText(page, false, kClock, "", {}),
                  WebPageHeader(kClock, "") + heading + "<BR>Deshabilitadas en servidor</P></center></BODY></HTML>");
        if (!log.empty()) EXPECT_EQ(WebLogLine(page, false, kClock, {}), "5/03/2026,7:04:09," + log);
    }
    std::vector<float> outputs(10, kWebNotRead);
    outputs[0] = 12345.6f;
    // Below the lower limit this becomes -9999.99, which stays distinct from the -9999.00 of a
    // value not read.
    outputs[1] = -20000.0f;
    EXPECT_EQ(WebLogLine(WebPage::AnalogOutputs, true, kClock, outputs),
              "5/03/2026,7:04:09,AO-1,9999.99,AO-2,-9999.99,AO-3,-9999.00,AO-4,-9999.00,AO-5,-9999.00,AO-6,-9999.00,"
              "AO-7,-9999.00,AO-8,-9999.00,AO-9,-9999.00,AO-10,-9999.00,\n");
}

// Resets the server state before and after each test, because the pass count would otherwise carry
// over into the next one.
class WebServer : public ViewTest {
protected:
    WebServer() {
        RegisterCelmoraTemplates();
        ResetWebServerState();
    }
    ~WebServer() override { ResetWebServerState(); }
    bool Exists(const char* name) const { return FileExists(ProjectFile(name)); }
    // Counts line feeds, so each finished log entry is one line whether or not a carriage return
    // precedes it.
    int Lines(const char* name) const { return Count(Read(name), "\n"); }
};

TEST_F(WebServer, FourPassesShareTheAnalogAndRemoteReadsOut) {
    Device().Point(kSimAI, 0).value = 12345.6f;
    Device().Point(kSimAO, 9).value = 42.5f;
    Device().SetResBit(0, true); // nothing to do with the pages: RES_BITs are no binary points
    // The label is found by type and number, so it must turn up in row AI-3, although the cache
    // entry is the first.
    g_labelCache[0].type = kObjAI;
    g_labelCache[0].number = 3;
    g_labelCache[0].SetName("Boiler <1>");
    desktop.When(IDD_WEB_SERVER)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_WEB_STATUS), "Web server offline..."); })
        .Click(IDC_WEB_ON_LINE)
        .After(1000)
        .Do([this](CDialog& d) {
            EXPECT_FALSE(d.GetDlgItem(IDC_WEB_ON_LINE)->IsWindowEnabled());
            EXPECT_TRUE(Exists("_tq8.html") && Exists("ao.html") && Exists("bi.html") && Exists("bo.html"));
            EXPECT_FALSE(Exists("ai.html") || Exists("rm.html")) << "pass 0: the outputs only";
            EXPECT_EQ(Lines("ao_log.csv"), 1);
        })
        .After(7500) // pass 1 (the inputs, 100 ms apart) and pass 2 (the remote points)
        .Escape();
    CWebSever dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Three passes have finished, and one line in each log shows that no pass repeated another's
    // analog or remote log.
    EXPECT_EQ(g_webPassCount, 3);
    EXPECT_EQ(Lines("ai_log.csv"), 1);
    EXPECT_EQ(Lines("rmt_log.csv"), 1);
    EXPECT_EQ(Lines("ao_log.csv"), 1);
    const std::string ai = Read("ai.html");
    EXPECT_NE(ai.find("<tr> <td>AI-1</td><td>9999.99</td>"), std::string::npos);
    // 0.00 is a value really read; an input not read would show -9999.00.
    EXPECT_NE(ai.find("<tr> <td>AI-3</td><td>0.00</td> <td>Boiler &lt;1&gt;</td> </tr>"), std::string::npos);
    EXPECT_NE(Read("ao.html").find("<tr> <td>AO-10</td><td>42.50</td>"), std::string::npos);
    EXPECT_NE(Read("ao_log.csv").find(",AO-10,42.50,\r\n"), std::string::npos) << "a text-mode line end";
}

TEST_F(WebServer, PagesSwitchedOffSayItAndTheirLogsToo) {
    g_webPassCount = 1; // an earlier opening left it here: this one starts with the inputs
    // Only the two input pages are switched off, so the binary outputs must still come with their
    // full table.
    desktop.When(IDD_WEB_SERVER)
        .Check(IDC_WEB_ANALOG_INPUTS, false)
        .Check(IDC_WEB_BINARY_INPUTS, false)
        .Click(IDC_WEB_ON_LINE)
        .After(1000)
        .Escape();
    CWebSever dialog;
    dialog.DoModal();
    // One pass ran, taking the count from 1 to 2.
    EXPECT_EQ(g_webPassCount, 2);
    const std::string ai = Read("ai.html");
    EXPECT_NE(ai.find("</table><H2>ENTRADAS ANALOGICAS</H2><p><BR>Deshabilitadas en servidor</P>"), std::string::npos);
    EXPECT_NE(Read("ai_log.csv").find(",LOG DE ENTRADAS ANALOGICAS DESHABILITADO\r\n"), std::string::npos);
    EXPECT_NE(Read("bi.html").find("</table><BR>Deshabilitadas en servidor</P>"), std::string::npos);
    EXPECT_NE(Read("bo.html").find("<tr> <td>BO-60 (gr.Ilum)</td>"), std::string::npos);
    // Analog input reads start with 11, so the empty list proves that switching the page off also
    // saves the traffic.
    EXPECT_TRUE(FramesOf("11").empty()) << "no analog input read";
}

TEST_F(WebServer, AControllerThatStopsAnsweringDuringTheInputsEndsTheServer) {
    g_webPassCount = 1;
    Device().Point(kSimAI, 3).value = 4.0f;
    // The 04 is the zero-based index, hence AI-5.
    FailCommand("110402"); // AI-5
    desktop.When(IDD_WEB_SERVER).Click(IDC_WEB_ON_LINE);
    CWebSever dialog;
    // The script never closes the dialog; it ends by itself, with IDOK rather than the IDCANCEL
    // that Escape gives.
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The page and the log are still written after the failure: AI-4 keeps its value, and AI-5 to
    // AI-40 stay at the not-read mark.
    const std::string ai = Read("ai.html");
    EXPECT_NE(ai.find("<tr> <td>AI-4</td><td>4.00</td>"), std::string::npos);
    EXPECT_NE(ai.find("<tr> <td>AI-5</td><td>-9999.00</td>"), std::string::npos);
    EXPECT_NE(ai.find("<tr> <td>AI-40</td><td>-9999.00</td>"), std::string::npos);
    EXPECT_NE(Read("ai_log.csv").find("AI-4,4.00,AI-5,-9999.00,"), std::string::npos);
    // 05 would be AI-6, the next input in turn.
    EXPECT_TRUE(FramesOf("110502").empty()) << "no read after the failed one";
}

} // namespace
