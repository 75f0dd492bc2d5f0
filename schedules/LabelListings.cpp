/*
 * Builds the text of the three label listings as strings and leaves writing them to the caller.
 * The text report runs from its header through the controller's table and the regions heading to
 * the regions, each a section title followed by point lines; the spreadsheet and the page go
 * straight from header to sections. The point lines of all three take their name from PointName.
 * HtmlHeader opens a table that HtmlEnd closes, so the rows belong between those two calls.
 */
#include "schedules/LabelListings.h"

#include <algorithm>
#include <cctype>

#include "link/Points.h"
#include "link/Tables.h"
#include "platform/io/TextFile.h"
#include "schedules/LabelTexts.h"

namespace {

constexpr int kUsbAddress = 255;
constexpr std::size_t kValueColumn = 42;
const std::string kRule(53, '=');
const std::string kDashes(53, '-');

// The length test comes first because std::equal reads as many characters of text as start has.
// The casts keep bytes above 0x7F from reaching tolower as negative values, for which it is
// undefined.
bool StartsWithNoCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() &&
           std::equal(start.begin(), start.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

std::string Address(int busAddress) {
    return busAddress == kUsbAddress ? std::string("[USB]") : Format("[%d]", busAddress);
}

std::string PointName(int type, int number) {
    return Format("%s-%d", ShortTypeName(type).c_str(), number);
}

} // namespace

// The whole prefix has to be there: "etiqueta 5" counts as empty, "- Pump" does not, and neither
// does a string of no characters, which is shorter than each prefix.
bool IsEmptyLabel(std::string_view label) {
    return StartsWithNoCase(label, "-       ") || StartsWithNoCase(label, "Etiqueta") ||
           label.starts_with("   ");
}

// --- "LABELS.TXT" ---

std::string TxtHeader(const std::string& controllerName, int busAddress, int lastUsedLabel) {
    const LabelListingWords& w = kListingWords;
    return kRule + "\n" + Format("  %s\t[%s]\n", Tr6(w.nameCaption).c_str(), controllerName.c_str()) +
           Format("  %s\t%s\n", Tr6(w.addressCaption).c_str(), Address(busAddress).c_str()) + kRule + "\n\n" +
           kRule + "\n" + Format("  [%s 1-%d]\n", Tr6(w.labelWord).c_str(), lastUsedLabel) + kRule + "\n\n";
}

std::string TxtControllerLine(int labelNumber, const LabelRecord& record) {
    // The record stores the point number less one, so a stored 4 is listed as 5. TxtPointLine and
    // TxtValueLine print the number they are given unchanged.
    return Format("%s-%d,\t%s-%d,\t[%s]\n", Tr6(kListingWords.labelWord).c_str(), labelNumber,
                  ShortTypeName(record.type).c_str(), record.number + 1, record.name.c_str());
}

std::string TxtRegionsHeading() {
    // No line break is added behind the two translated texts, so each has to end with its own for
    // the rule to start a fresh line.
    return "\n" + kRule + "\n" + Tr6(kListingWords.endLine) + kRule + "\n\n" + kRule + "\n" +
           Tr6(kListingWords.sortLine) + kRule + "\n";
}

std::string TxtSectionTitle(int type) {
    return "\n" + kDashes + "\n\t" + SectionTitle(type) + "\n" + kDashes + "\n";
}

std::string TxtPointLine(int type, int number, std::string_view label) {
    return Format("%s \t\t[%s]\n", PointName(type, number).c_str(), std::string(label).c_str());
}

std::string TxtValueLine(int type, int number, std::string_view label, std::optional<float> value) {
    std::string line = Format("%s \t\t[%s]", PointName(type, number).c_str(), std::string(label).c_str());
    // Only shorter lines are padded, since resize would cut a longer one. A tab counts as one
    // character: a line of 13 gets 29 blanks.
    if (line.size() < kValueColumn) line.resize(kValueColumn, ' ');
    if (!value) return line + "\t(not read)\n";
    const int whole = TruncateToInt(*value);
    switch (type) {
    case kObjADF:
        return line + Format("\t= %1.6f\n", static_cast<double>(*value));
    case kObjADI: {
        // The low 16 bits show a negative value as an unsigned word: -1 becomes 65535
        // (hex=0xFFFF). The default case keeps 8 bits in the same way, so 256 is listed as 0.
        const unsigned word = static_cast<unsigned>(whole) & 0xFFFFu;
        return line + Format("\t= %u (hex=0x%04X)\n", word, word);
    }
    default:
        return line + Format("\t= %u\n", static_cast<unsigned>(whole) & 0xFFu);
    }
}

// --- "LABELS.CSV" ---

std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        // A quote inside the field is doubled, so a"b becomes "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string CsvHeader(const std::string& controllerName, int busAddress) {
    const LabelListingWords& w = kListingWords;
    return CsvField(Tr6(w.nameCaption)) + "," + CsvField("[" + controllerName + "]") + "\n" +
           CsvField(Tr6(w.addressCaption)) + "," + Address(busAddress) + "\n";
}

std::string CsvSectionTitle(int type) {
    // The leading comma makes an empty row above the title; the one behind the title gives its row
    // an empty second column.
    return ",\n" + CsvField(SectionTitle(type)) + ",\n";
}

std::string CsvPointLine(int type, int number, std::string_view label) {
    return CsvField(PointName(type, number)) + "," + CsvField("[" + std::string(label) + "]") + "\n";
}

// --- "LABELS.HTML" ---

std::string HtmlEscaped(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string HtmlHeader(const std::string& controllerName, int busAddress) {
    const LabelListingWords& w = kListingWords;
    return "<HTML><meta http-equiv='refresh' content='20'><HEAD><TITLE>TQ8 x Tarsek</TITLE></HEAD><BODY "
           "bgcolor='white'><center><CENTER><H1><FONT COLOR='BLUE'>" +
           Format("%s     [%s]<BR>\n", Tr6(w.nameCaption).c_str(), HtmlEscaped(controllerName).c_str()) +
           Format("%s  %s</H1>\n", Tr6(w.addressCaption).c_str(), Address(busAddress).c_str()) +
           "</FONT><table border='1' cellpadding='3' cellspacing='20'>";
}

std::string HtmlSectionTitle(int type) {
    return "<tr align='CENTER' valign='bottom' BGCOLOR='#aacc88'><td COLSPAN='2'><FONT COLOR='#FFFFFF'><B>" +
           SectionTitle(type) + " </B></td></tr>\n";
}

std::string HtmlPointLine(int type, int number, std::string_view label) {
    return Format("<tr><td>%s</td><td>[%s]</td></tr>\n", PointName(type, number).c_str(),
                  HtmlEscaped(label).c_str());
}

std::string HtmlEnd() {
    return "</table></center></BODY></HTML>";
}
