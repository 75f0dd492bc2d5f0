#pragma once
// The three listings of the labels, as pure text pieces: "LABELS.TXT" (the
// controller's table, then every point by region, optionally with its value),
// "LABELS.CSV" and the self-refreshing page "LABELS.HTML". The label editor
// writes them in its documentation loop, in the current language.

#include <optional>
#include <string>
#include <string_view>

#include "schedules/LabelRecord.h"

inline constexpr const char* kLabelsTxt = "LABELS.TXT";
inline constexpr const char* kLabelsCsv = "LABELS.CSV";
inline constexpr const char* kLabelsHtml = "LABELS.HTML";

// Listed types: 1..12 in the text report, 1..11 in the spreadsheet and the page.
inline constexpr int kLastListedType = 12;
inline constexpr int kLastTableType = 11;

// A point left out unless empty labels are documented: its label begins, in any
// case, with "-" and seven blanks, with "Etiqueta", or with three blanks (what a
// point without a label is answered).
bool IsEmptyLabel(std::string_view label);

// "LABELS.TXT": parts 1 and 2 (name, address or "[USB]" for 255, the label range).
std::string TxtHeader(const std::string& controllerName, int busAddress, int lastUsedLabel);
// One label of the controller's table: "%s-%d,\t%s-%d,\t[%s]\n".
std::string TxtControllerLine(int labelNumber, const LabelRecord& record);
// Part 4: the end of the controller's table and the heading of the regions.
std::string TxtRegionsHeading();
std::string TxtSectionTitle(int type);
std::string TxtPointLine(int type, int number, std::string_view label);
// With its value (ADF, ADI, ADB): the point line padded to 42 characters and the
// value; "(not read)" when the read failed.
std::string TxtValueLine(int type, int number, std::string_view label, std::optional<float> value);

// "LABELS.CSV": fields with a comma or a quote are quoted.
std::string CsvField(std::string_view text);
std::string CsvHeader(const std::string& controllerName, int busAddress);
std::string CsvSectionTitle(int type);
std::string CsvPointLine(int type, int number, std::string_view label);

// "LABELS.HTML": names with & < > " ' escaped.
std::string HtmlEscaped(std::string_view text);
std::string HtmlHeader(const std::string& controllerName, int busAddress);
std::string HtmlSectionTitle(int type);
std::string HtmlPointLine(int type, int number, std::string_view label);
std::string HtmlEnd();
