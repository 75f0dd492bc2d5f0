/*
 * Turns a stored kind byte and an operand number into the texts shown by the ladder, the call
 * graph, the report, the drawing and the dialogs. The texts come from tables indexed by the kind
 * byte, so their rows must stay in kind order. InTable guards the lookups except in KindListText,
 * which has a tighter bound of its own, and KindText formats the numbered texts. Returned views
 * and heading references point into tables that last as long as the program.
 */
#include "device/OperandKinds.h"

#include <array>
#include <cstdio>

#include "link/Points.h"
#include "platform/io/Encoding.h"
#include "state/Language.h"

namespace {

// The cell and graph texts are printf formats that receive one int, so a new text may hold at most
// one %d. Kind 0 has none and its number is ignored. A null cell, graph or drawing sends the
// lookup to its fallback.
struct KindRow {
    const char* name;    // report name; by language for AI, BI, AO, BO
    const char* cell;    // the ladder cell's text, with the number
    const char* drawing; // the drawing's own, where it differs
    const char* graph;   // the jump and call graph's operand, with the number
    const char* list;    // the instruction dialogs' kind lists (kinds 0..12)
};

constexpr std::array<KindRow, kOperandKindRows> kKinds = {{
    {"NULL", "            ", nullptr, " NULL ", "NULL"},
    {"AI", "   AI-%d        ", nullptr, " AI-%d ", "EA/AI/EA_____EntAnl/AnlgInp/EntAnl. (1..40)  <--[a]"},
    {"BI", "   BI-%d        ", nullptr, " BI-%d ", "EB/BI/EB_____EntBin/BinInp/EntBin.   (1..40)  <--[d]"},
    {"AO", "   AO-%d        ", nullptr, " AO-%d ", "SA/AO/SA____SalAnl/AnlOut/SorAnl.   (1..10)      [a]-->"},
    {"BO", "   BO-%d        ", nullptr, "  BO-%d ", "SB/BO/SB____SalBin/Bin/Out/SorBin. (1..60)      [d]-->"},
    {"ADF", "  ADF-%d        ", nullptr, " ADF-%d ", "ADF_________EE-Float 32 bit  (1..100)"},
    {"ADI", "  ADI-%d        ", nullptr, " ADI-%d ", "ADI_________ EE-Word 16 bit (1..100)"},
    {"ADB", "  ADB-%d        ", nullptr, " ADB-%d ", "ADB_________EE-Byte 8 bit    (1..100)"},
    {"RES_BIT", "RES_BIT-%d        ", "R_BIT", " RES_BIT-%d ", "RES-BIT_____RAM-Result. bit (1..255)"},
    {"RES_FLT", "RES_FLT-%d        ", "R_FLT", " RES_FLT-%d ", "RES-FLT_____RAM-Result. float (1..40)"},
    {"TM_ST", "   TM-%d        ", "TmST", " TM-%d ", "TIMER______Timer (1..16)"},
    {"RMT", "   RMT-%d       ", nullptr, " RMT-%d ", "RMT________PunRem/RemPnt/PoiElo. (1..50)"},
    {"K_BYT", "KByte-%d        ", nullptr, " KByte-%d ", "K_BYTE+1___Val. K = (0..254) + 1"},
    {"???x", nullptr, nullptr, nullptr, nullptr},
    {"???y", nullptr, nullptr, nullptr, nullptr},
    {"???z", nullptr, nullptr, nullptr, nullptr},
}};

// AI, BI, AO, BO in six languages.
const std::array<Texts6, 4> kIoKindNames = {{
    {"EA", "AI", "EA", "AE", "IA", "AI"},
    {"EB", "BI", "EB", "BE", "IB", "BI"},
    {"SA", "AO", "SA", "AA", "UA", "AU"},
    {"SB", "BO", "SB", "BA", "UB", "BU"},
}};

// A kind byte that still carries high index bits fails here: zero-based index 256 of an AI is
// stored with kind byte 0x11, which is 17 and has no row.
bool InTable(int kindByte) {
    return kindByte >= 0 && kindByte < kOperandKindRows;
}

Texts6 Same(const char* text) {
    return {text, text, text, text, text, text};
}

// Spanish by default; the language columns where the heading has them.
const std::array<Texts6, kOperandKindRows> kHeadings = {{
    Same("NULL"),
    {"ENTRADAS ANALOGICAS", "ANALOG INPUTS", W("ENTRÉE ANALOGIQUE"), "ANALOG EINGANG", "INGRESSO ANALOGICO",
     "ANALOOG INGANG"},
    {"ENTRADAS BINARIAS", "BINARY INPUTS", W("ENTRÉE BINAIRE"), W("BINAËR EINGANG"), "INGRESSO BINARIO",
     "BINAIRE INGANG"},
    {"SALIDAS ANALOGICAS", "ANALOG OUTPUTS", "SORTIE ANALOGIQUE", "ANALOG AUSGANG", "USCHITA ANALOGICA",
     "ANALOOG UITGANG"},
    {"SALIDAS BINARIAS", "BINARY OUTPUTS", "SORTIE BINAIRE", W("BINAËR AUSGANG"), "USCHITA BINARIO",
     "BINAIRE UITGANG"},
    Same("EEPROM FLOAT ADF"),
    Same("EEPROM WORD ADI"),
    Same("EEPROM BYTE ADB"),
    Same("RAM RES_BIT"),
    Same("RAM RES_FLT"),
    {"ESTADO DEL TIMER", "TIMER STATE", W("ÉTAT MINUTEUR"), "TIMER-ZUSTAND", "STATO TIMER", "TIMER STAAT"},
    {"DATOS REMOTOS", "REMOTE POINTS", W("POINTS ÉLOINGÉS"), "FERNPUNKTEN", "PUNTI REMOTI", "REMOTE PUNTEN"},
    {"CONSTANTES K_BYTE", "CONSTANTS K_BYTE", "CONSTANTE K_BYTE", "KONSTANT K_BYTE", "COSTANTE K_BYTE",
     "CONSTANTE K_BYTE"},
    Same("???x"),
    Same("???y"),
    Same("???z"),
}};

} // namespace

std::string_view KindListText(int kind) {
    // Kinds 13..15 have a row but a null list text, and a string_view must not be built from a
    // null pointer, so the bound here is 13 and not 16.
    if (kind < 0 || kind >= kDialogKindCount) return {};
    return kKinds[static_cast<std::size_t>(kind)].list;
}

std::string_view DocKindName(int kindByte, int language) {
    if (!InTable(kindByte)) return "???";
    // These four names depend on the language and sit in their own table, whose first row is AI.
    if (kindByte >= kObjAI && kindByte <= kObjBO)
        return Tr6(kIoKindNames[static_cast<std::size_t>(kindByte - kObjAI)], language);
    return kKinds[static_cast<std::size_t>(kindByte)].name;
}

namespace {

// A text of the row's column with the number, else the fallback with the kind
// byte and the number.
std::string KindText(int kindByte, int number, const char* KindRow::*column, const char* fallback) {
    // The longest text is the cell fallback with two eleven-character ints, 33 characters, so 48
    // bytes leave room.
    std::array<char, 48> text{};
    const KindRow* row = InTable(kindByte) ? &kKinds[static_cast<std::size_t>(kindByte)] : nullptr;
    if (row && row->*column) {
        std::snprintf(text.data(), text.size(), row->*column, number);
    } else {
        std::snprintf(text.data(), text.size(), fallback, kindByte, number);
    }
    return text.data();
}

} // namespace

std::string OperandCellText(int kindByte, int number) {
    return KindText(kindByte, number, &KindRow::cell, "?\?\?-%d[%d]     ");
}

std::string GraphOperandText(int kindByte, int number) {
    return KindText(kindByte, number, &KindRow::graph, " ?\?\?-%d[%d] ");
}

std::string_view DrawingKindName(int kindByte, int language) {
    // Rows without a short drawing name, and kind bytes outside the table, take the report's name.
    if (InTable(kindByte) && kKinds[static_cast<std::size_t>(kindByte)].drawing)
        return kKinds[static_cast<std::size_t>(kindByte)].drawing;
    return DocKindName(kindByte, language);
}

const std::string& CategoryHeading(int kind, int language) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    if (!InTable(kind)) return none;
    // Spanish is the default column: every language but 0..5 takes English,
    // as the rest of the program's texts.
    return Tr6(kHeadings[static_cast<std::size_t>(kind)], language);
}
