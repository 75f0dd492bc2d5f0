/*
 * Builds the web server's HTML pages and CSV log lines as strings, without reading the controller
 * or writing files. A static table gives each page its file names, point count and fixed texts,
 * and the other functions look their page up there. A page is the common header with the clock,
 * then one row per point or a disabled note, then the closing tags. Values pass through one clamp
 * and device labels through one escape before they are formatted.
 */
#include "config/WebPages.h"

#include <algorithm>
#include <cmath>

#include "link/Frame.h"
#include "link/Tables.h"
#include "platform/io/TextFile.h"

namespace {

// The log name and its disabled text are null for pages that keep no log.
struct PageForm {
    const char* file;
    const char* log;
    int points;
    const char* title;
    const char* heading; // shown when the page is off; "" none
    const char* logOff;
};

const PageForm& Form(WebPage page) {
    // The rows are indexed by the numeric value of WebPage, so they must stay in the order of that
    // enum.
    static const PageForm forms[] = {
        {"ai.html", "ai_log.csv", kWebAnalogInputs, "<B>ENTRADAS ANALOGICAS</B></TH>", "<H2>ENTRADAS ANALOGICAS</H2><p>",
         "LOG DE ENTRADAS ANALOGICAS DESHABILITADO\n"},
        {"ao.html", "ao_log.csv", kWebAnalogOutputs, "<B>SALIDAS ANALOGICAS</B></TH>", "<H2>SALIDAS ANALOGICAS</H2><p>",
         "LOG DE SALIDAS ANALOGICAS DESHABILITADO\n"},
        {"bi.html", nullptr, kWebBinaryInputs, "<B>ENTRADAS BINARIAS</B></TH>", "", nullptr},
        {"bo.html", nullptr, kWebBinaryOutputs, "<B>SALIDAS BINARIAS</B></TH>", "<H2>SALIDAS BINARIAS</H2><p>", nullptr},
        {"rm.html", "rmt_log.csv", kWebRemotePoints, "<B>PUNTOS REMOTOS</B></TH>", "<H2>PUNTOS REMOTOS</H2><p>",
         "LOG DE PUNTOS REMOTOS DESHABILITADO\n"},
    };
    return forms[static_cast<int>(page)];
}

// Outputs 1..40 are labelled as relays and 41..60 as "gr.Ilum".
constexpr int kRelayOutputs = 40;

// Lets a page show its full number of points when a list is shorter than that. Only the upper end
// is checked, so the index must not be negative. The fallback must have exactly the element type,
// or the template does not deduce.
template <class T> T At(const std::vector<T>& items, int i, T otherwise) {
    return i < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(i)] : otherwise;
}

std::string Row(WebPage page, int n, const WebRows& rows) {
    const int i = n - 1;
    const std::string label = HtmlEscape(At(rows.labels, i, std::string()));
    // This points into label, which therefore has to live until the row is formatted.
    const char* l = label.c_str();
    // A point without a value prints as -9999.00.
    const float value = ClampWebValue(At(rows.values, i, kWebNotRead));
    // The same flag means "on" for the binary pages and "off line" for remote points.
    const bool flag = At(rows.flags, i, std::uint8_t{0}) != 0;
    switch (page) {
    case WebPage::AnalogInputs:
        return Format("<tr> <td>AI-%d</td><td>%1.2f</td> <td>%s</td> </tr>", n, static_cast<double>(value), l);
    case WebPage::AnalogOutputs:
        return Format("<tr> <td>AO-%d</td><td>%1.2f</td> <td>%s</td> </tr>", n, static_cast<double>(value), l);
    case WebPage::BinaryInputs:
        return Format("<tr> <td>BI-%d</td><td>%s</td> <td>%s</td> </tr>", n, flag ? "ON" : "OFF", l);
    case WebPage::BinaryOutputs:
        return Format("<tr> <td>BO-%d (%s)</td><td>%s</td> <td>%s</td> </tr>", n,
                      n <= kRelayOutputs ? "relay" : "gr.Ilum", flag ? "ON" : "OFF", l);
    case WebPage::RemotePoints:
        // An off-line point shows that text in place of its value, even if the list holds one.
        if (flag) return Format("<tr> <td>REMOTO-%d</td><td>OFF LINE</td> <td>%s</td> </tr>", n, l);
        return Format("<tr> <td>REMOTO-%d</td><td>%1.2f</td> <td>%s</td> </tr>", n, static_cast<double>(value), l);
    }
    // Reached only by a value outside the enumerators, which gives an empty row.
    return {};
}

std::string ClockCell(const WebClock& c) {
    return Format("<td COLSPAN='5'><FONT COLOR='#FFFFFF'><B>Reloj interno TQ8: Fecha:</B> %d/%02d/%04d   "
                  "<B>Hora:</B> %d:%02d:%02d </td></tr>",
                  c.day, c.month, c.year, c.hours, c.minutes, c.seconds);
}

} // namespace

WebClock DecodeWebClock(const std::string& reply) {
    auto b = [&reply](int i) { return HexToByte(ReplyByteOffset(i), reply); };
    // The year is the word at bytes 0 and 1, followed by month and day; byte 4 is skipped before
    // the hours. The reply's length is not checked here, so the caller must pass an accepted one.
    return {.day = b(3), .month = b(2), .year = HexToWord(ReplyByteOffset(0), reply), .hours = b(5),
            .minutes = b(6), .seconds = b(7)};
}

int WebPagePoints(WebPage page) {
    return Form(page).points;
}

const char* WebPageFile(WebPage page) {
    return Form(page).file;
}

const char* WebLogFile(WebPage page) {
    return Form(page).log;
}

std::string HtmlEscape(std::string_view text) {
    std::string escaped;
    // Each character is replaced once in a single pass, so "<" becomes "&lt;" and the ampersand
    // just added is not escaped again.
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '\'': escaped += "&#39;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

float ClampWebValue(float value) {
    // NaN is caught first because std::clamp would hand it back unchanged.
    if (std::isnan(value)) return kWebNotRead;
    // Infinities end at the limits, and the not-read mark of -9999 lies inside them and passes
    // unchanged. With two decimals, a value takes at most eight characters.
    return std::clamp(value, -9999.99f, 9999.99f);
}

std::string WebPageHeader(const WebClock& clock, const std::string& homePage) {
    // The refresh tag makes the browser load the page again every 20 seconds.
    std::string text = "<HTML><meta http-equiv='refresh' content='20'><HEAD><TITLE>TQ8 x Tarsek</TITLE></HEAD>"
                       "<BODY bgcolor='white'><center>";
    text += "<CENTER><img src='logo.jpg'><p>";
    if (!homePage.empty()) {
        // The address is both link target and link text. Escaping turns an apostrophe into
        // "&#39;", which does not end the single-quoted href.
        const std::string address = HtmlEscape(homePage);
        text += "<a href='" + address + "'>" + address + "</a>";
    }
    text += "<BR><BR>";
    text += "<table border='0' cellpadding='3' cellspacing='20'>";
    // This opens the table row that ClockCell closes.
    text += "<tr align='CENTER' valign='bottom' BGCOLOR='#aacc88'>";
    text += ClockCell(clock);
    text += "<tr align='left' valign='bottom' BGCOLOR='#aacc88'>";
    text += "<td><FONT COLOR='#FFFFFF'><B> <a href='ai.html'> Entradas analogicas</a></td>";
    text += "<td><FONT COLOR='#FFFFFF'><B> <a href='ao.html'> Salidas analogicas </a></td>";
    text += "<td><FONT COLOR='#FFFFFF'><B> <a href='bi.html'> Entradas binarias </a></td>";
    text += "<td><FONT COLOR='#FFFFFF'><B> <a href='bo.html'> Salidas binarias </a></td>";
    text += "<td><FONT COLOR='#FFFFFF'><B> <a href='rm.html'> Puntos remotos </a></td>";
    text += "</TR>";
    text += "</table>";
    return text;
}

std::string WebPageText(WebPage page, bool enabled, const WebClock& clock, const std::string& homePage,
                        const WebRows& rows) {
    const PageForm& form = Form(page);
    std::string text = WebPageHeader(clock, homePage);
    if (enabled) {
        text += "<TABLE BORDER='5' cellpadding='2' cellspacing='5'>\t<TH COLSPAN='3' BGCOLOR='SILVER'>";
        text += form.title;
        text += "<tr> \t<td><b>  NUMERO  </b></td>\t<td><b>  VALOR ACTUAL </b></td> <td><b>  NOMBRE </b></td> </tr> ";
        // The page's point count sets the number of rows, not the length of the lists in rows.
        for (int n = 1; n <= form.points; ++n)
            text += Row(page, n, rows);
        text += "</table>";
    } else {
        text += form.heading;
        text += "<BR>Deshabilitadas en servidor";
    }
    // The ending closes the center, BODY and HTML tags that WebPageHeader opened, so both branches
    // need it.
    return text + kWebPageEnd;
}

std::string WebLogLine(WebPage page, bool enabled, const WebClock& c, const std::vector<float>& values) {
    const PageForm& form = Form(page);
    // The stamp ends with a comma, so the fields or the disabled text follow directly. Day and
    // hours are not padded: day 5 of month 3 starts the line as "5/03/".
    std::string line =
        Format("%d/%02d/%04d,%d:%02d:%02d,", c.day, c.month, c.year, c.hours, c.minutes, c.seconds);
    // The disabled text brings its own line end; a page without one gets a bare line end.
    if (!enabled) return line + (form.logOff ? form.logOff : "\n");
    // Every page but the two analog ones gets "RMT", so this suits only pages that have a log
    // file.
    const char* prefix = page == WebPage::AnalogInputs ? "AI" : page == WebPage::AnalogOutputs ? "AO" : "RMT";
    for (int n = 1; n <= form.points; ++n)
        line += Format("%s-%d,%1.2f,", prefix, n, static_cast<double>(ClampWebValue(At(values, n - 1, kWebNotRead))));
    // Each point adds a name and a value, as in "AI-1,21.50,", so an enabled line has a comma
    // before its line end.
    return line + "\n";
}
