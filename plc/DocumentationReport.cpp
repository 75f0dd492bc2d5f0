/*
 * Turns the state handed in by the caller into report text, in one of two forms picked by a ladder
 * flag: framed rows of fixed layout, or plain records. The caller sets the order: the start once,
 * then a heading, an entry or read error and a block end for each block, and the closing sections
 * last. WriteBlockEntry chooses the entry writer by block type through the behaviour table and
 * falls back to the unknown row. Text goes straight to the ReportWriter, so call order is file
 * order. The state shared with other code is g_crossRefCounters, which the closing sections partly
 * reset, let the cross-reference sections fill, and then read for the totals and the result.
 */
#include "plc/DocumentationReport.h"

#include <algorithm>
#include <cstdio>

#include "device/LadderRows.h"
#include "device/ReportWriter.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "plc/BlockTransfer.h"
#include "plc/InstructionBehaviour.h"
#include "state/Language.h"

// No function here writes this text; it words the outcome that WriteClosingSections signals by
// returning true. A const at namespace scope is normally local to its source file, so the extern
// declaration in the included header is what lets other files link to it.
const Texts6 kPossibleErrorsText = {
    "Posibles errores encontrados !!!\nVea el resumen al final del archivo de referencias cruzadas generado .",
    "Possible errors found !!!\nSee summary at end of generated cross-references file .",
    W("Erreurs possibles trouvées !!!\nVoir le résumé à la fin du fichier de références croisées généré ."),
    W("Mögliche Fehler gefunden !!!\nSiehe Zusammenfassung am Ende der erzeugten Querverweisdatei ."),
    "Possibili errori trovati !!!\nVedere il riepilogo alla fine del file dei riferimenti incrociati generato .",
    "Mogelijke fouten gevonden !!!\nZie overzicht aan het einde van het gegenereerde kruisverwijzingsbestand ."};

namespace {

// The pointer leads into the string that Tr6 yields, so this relies on Tr6 returning a reference
// to the table's own entry; a returned temporary would leave it dangling.
const char* T(const Texts6& texts, int language) {
    return Tr6(texts, language).c_str();
}

// Serves twice: as the top edge of the banner and as the closing edge of a program end after which
// nothing continues.
constexpr const char* kMakerRow = "+---------------------------------------------<  Helvane  "
                                  ">-----------------------------------------------+\n";
constexpr const char* kDualCoreRow = "+-------------------------------------------<   DUAL CORE  "
                                     ">----------------------------------------------+\n";
constexpr const char* kRuleRow = "|                                        ----------------------            "
                                 "                               |\n";
// Zero-based column where values start. The banner's labels, such as "| PLC-1:    ", are 12
// characters long, so the date, the version text and the folder line up under each other.
constexpr int kFolderColumn = 12;
// Characters of text that fit in one row: columns 12 to 104. A larger value would overwrite the
// right rail.
constexpr std::size_t kFolderPart = 93;

// The entries stand in the order Spanish, English, French, German, Italian, Dutch. Each table here
// keeps that order, because one language number selects from all of them.
const Texts6 kPlainStart = {"[INICIO PLC]\n\n",  "[PLC START]\n\n",  "[COMENCER API]\n\n",
                            "[STARTEN SPS]\n\n", "[INIZIO CLP]\n\n", "[BEGINNEN PLC]\n\n"};
const Texts6 kPlainStartDual = {"[INICIO PLC CON DOBLE NUCLEO]\n\n",  "[PLC START WITH DUAL CORE]\n\n",
                                "[COMENCER API AVEC DUAL NOYAU]\n\n", "[STARTEN SPS MIT DOPPELKERN]\n\n",
                                "[INIZIO CLP CON DOPPIA NUCLEO]\n\n", "[BEGINNEN PLC MET DUBBELE KERN]\n\n"};
const Texts6 kStartSeparator = {"+ - - - - - - - - - - - - - - - - - - - - - - [  INICIO ] - - - - - - - - - "
                                "- - - - - - - - - - - - - - - +\n",
                                "+ - - - - - - - - - - - - - - - - - - - - - - [  START  ] - - - - - - - - - "
                                "- - - - - - - - - - - - - - - +\n",
                                W("+ - - - - - - - - - - - - - - - - - - - - - - [  DÉMARRER ] - - - - - - - "
                                  "- - - - - - - - - - - - - - - - +\n"),
                                "+ - - - - - - - - - - - - - - - - - - - - - - [  ANFANG ] - - - - - - - - - "
                                "- - - - - - - - - - - - - - - +\n",
                                "+ - - - - - - - - - - - - - - - - - - - - - - [  INIZIO ] - - - - - - - - - "
                                "- - - - - - - - - - - - - - - +\n",
                                "+ - - - - - - - - - - - - - - - - - - - - - - [  BEGIN  ] - - - - - - - - - "
                                "- - - - - - - - - - - - - - - +\n"};
// A format string for Format, not finished text: each translation must keep exactly one integer
// conversion, and a literal percent sign would have to be doubled. The padding after the word
// keeps the right rail in place once two hex digits are filled in.
const Texts6 kDisabledHeader = {"|                                       TYPE= %02X hex [DESHABILITADO]      "
                                "                                |\n",
                                "|                                       TYPE= %02X hex [DISABLED     ]      "
                                "                                |\n",
                                W("|                                       TYPE= %02X hex [DÉSACTIVÉE   ]    "
                                  "                                  |\n"),
                                "|                                       TYPE= %02X hex [BEHINDERT    ]      "
                                "                                |\n",
                                "|                                       TYPE= %02X hex [DISABILITATO ]      "
                                "                                |\n",
                                "|                                       TYPE= %02X hex [INVALIDE     ]      "
                                "                                |\n"};
const Texts6 kEndRow = {"|                                                  FIN                              "
                        "                      |\n",
                        "|                                                  END                              "
                        "                      |\n",
                        "|                                                  FIN                              "
                        "                      |\n",
                        "|                                                  ENDE                             "
                        "                      |\n",
                        "|                                                  FINE                             "
                        "                      |\n",
                        "|                                                  EIND                             "
                        "                      |\n"};
// Takes the place of kMakerRow under the end row when the program goes on past this end.
const Texts6 kContinuesRow = {W("+---(programa continúa)-----------------------<  Helvane  "
                                ">-----------------------------------------------+\n"),
                              "+---(program continues)-----------------------<  Helvane  "
                              ">-----------------------------------------------+\n",
                              "+---(programme continue)----------------------<  Helvane  "
                              ">-----------------------------------------------+\n",
                              "+---(Programm setzt)--------------------------<  Helvane  "
                              ">-----------------------------------------------+\n",
                              "+---(programma continua)----------------------<  Helvane  "
                              ">-----------------------------------------------+\n",
                              "+---(programma continua)----------------------<  Helvane  "
                              ">-----------------------------------------------+\n"};
// Also a format string. Three digits with leading zeros keep the row's width the same for types 0
// to 999: type 7 prints as 007.
const Texts6 kUnknownRow = {"|                                       TIPO=%03d [ DESCONOCIDO ]               "
                            "                           |\n",
                            "|                                       TYPE=%03d [ UKNOWN      ]               "
                            "                           |\n",
                            "|                                       TYPE=%03d [ INCONNU     ]               "
                            "                           |\n",
                            "|                                       TYPE=%03d [ UNBEKKANTEN ]               "
                            "                           |\n",
                            "|                                       TIPO=%03d [ SCONOSCIUTO ]               "
                            "                           |\n",
                            "|                                       SOORT=%03d [ ONBEKEND   ]               "
                            "                           |\n"};

// A blank body row with `text` from column 12, cut before the right rail.
std::string FolderRow(std::string_view text) {
    std::string row(LadderBlankRow());
    // The count removed equals the count inserted, so the row keeps its length and its line end.
    // For a text of 200 characters both are 93; for an empty one both are 0 and the row stays
    // blank.
    row.replace(kFolderColumn, std::min(text.size(), kFolderPart), text.substr(0, kFolderPart));
    return row;
}

} // namespace

// The gateway test comes first because it overrides the numbering by PLC: with that database,
// index 2 gets the same name as index 0. Without it, an index other than 1 or 2 falls through to
// the first PLC's name. The results are string literals, so the caller must not free them.
const char* DocumentationReportName(int plc, bool gtw7Database) {
    if (gtw7Database) return plc == 1 ? "LOGIC_BLOCKS_GTW7-2.TXT" : "LOGIC_BLOCKS_GTW7.TXT";
    if (plc == 1) return "LOGIC_BLOCKS2.TXT";
    if (plc == 2) return "LOGIC_BLOCKS3.TXT";
    return "LOGIC_BLOCKS.TXT";
}

void WriteReportStart(ReportWriter& report, const ReportStart& s) {
    // Text form uses only the language and the dual-core flag; the time, identity, version and
    // folder matter to the banner alone.
    if (!s.ladder) {
        report.Text(T(s.dualCore ? kPlainStartDual : kPlainStart, s.language));
        return;
    }
    const std::string_view blank = LadderBlankRow();
    report.Text("\n");
    report.Text(kMakerRow);
    if (s.expandedPoints) {
        report.Text("|            32k NVRAM OK                                                               "
                    "                  |\n");
        report.Text(kDualCoreRow);
    }
    if (s.dualCore) {
        report.Text("|            Dual Core OK                                                               "
                    "                  |\n");
        report.Text(kDualCoreRow);
    }
    if (s.gtw7Database) {
        report.Text(blank);
        report.Text("+-------------------------------------------<   GTW7 PLC   "
                    ">----------------------------------------------+\n");
    }
    report.Text(blank);
    // The index is zero-based and the label one-based, so 1 prints as PLC-2. The three labels have
    // equal length, which keeps the date's column and the right rail fixed.
    const char* plc = s.plc == 2 ? "| PLC-3:    " : s.plc == 1 ? "| PLC-2:    " : "| PLC-1:    ";
    report.Text(plc +
                Format("%02d/%02d/%04d        %02d:%02d:%02d hrs.                                        "
                       "                       |\n",
                       s.day, s.month, s.year, s.hour, s.minute, s.second));
    report.Text(blank);
    // The minor version is padded to two digits: 2 and 7 print as 2.07. The identity texts go in
    // at full length, unlike the folder, so the position of the right rail depends on how long
    // they are.
    report.Text(Format(
        "| Ver.      [%s]   ID: [%s]  TQ8-WIN: %d.%02d                                               |\n",
        s.identityText.c_str(), s.identityCode.c_str(), s.versionMajor, s.versionMinor));
    report.Text(FolderRow("www.helvane.com"));
    report.Text(blank);
    // Built by hand instead of with FolderRow because this row also carries a label. Both
    // replacements keep the length, so neither shifts the columns of the other.
    std::string pgm(LadderBlankRow());
    pgm.replace(2, 4, "Pgm.");
    const std::string_view folder = s.projectFolder;
    pgm.replace(kFolderColumn, std::min(folder.size(), kFolderPart), folder.substr(0, kFolderPart));
    report.Text(pgm);
    // The first 93 characters are already written, so this starts at the second part and adds at
    // most two rows, from 93 and from 186. A folder of 200 characters fills three rows, the last
    // holding 14; anything beyond 279 characters is left out. A folder of 93 or fewer adds no row.
    for (std::size_t from = kFolderPart; from < folder.size() && from < 3 * kFolderPart; from += kFolderPart)
        report.Text(FolderRow(folder.substr(from)));
    report.Text(blank);
    report.Text(T(kStartSeparator, s.language));
    report.Text(blank);
    report.Text(blank);
}

// Blocks are numbered from 1 in the report, so index 0 appears as <INSTR#-001> or [BLOCK  1]. The
// text form opens with a line end because the record before it may have been left without one.
void WriteBlockHeading(ReportWriter& report, bool ladder, int index) {
    if (ladder) {
        report.Text(
            Format("+ - - - - - - - - - - - - - - - - - - - - - - <INSTR#-%03d>  - - - - - - - - - - - "
                   "- - - - - - - - - - - "
                   "- +\n",
                   index + 1));
    } else {
        report.Text(Format(
            "\n===============================================================\n[BLOCK  %d]\n\n", index + 1));
    }
}

// Takes no ladder flag: a failed read gives the same unframed line in both forms. The line end is
// added here because the shared text is used without one.
void WriteBlockReadError(ReportWriter& report, int language) {
    report.Text(Tr6(kReadDeviceText, language) + "\n");
}

void WriteDisabledBlock(ReportWriter& report, bool ladder, int language, int type) {
    if (!ladder) {
        // The mask keeps the low byte, so the type takes at most two hex digits: 200 prints as C8,
        // and so would -56, the same byte read as signed. The ladder form below masks in the same
        // way.
        report.Text(Format("TYPE=%02X hex [DISABLED     ]", type & 0xFF));
        return;
    }
    report.Text(LadderBlankRow());
    report.Text(Format(T(kDisabledHeader, language), type & 0xFF));
    report.Text(LadderBlankRow());
    report.Text(kRuleRow);
    report.Text(LadderBlankRow());
}

void WriteNullEntry(ReportWriter& report, bool ladder) {
    if (!ladder) {
        report.Text("TYPE=0  [ NULL ]");
        return;
    }
    report.Text(LadderBlankRow());
    report.Text("|                                       TYPE=000 [    NULL     ]                            "
                "              |\n");
    report.Text(LadderBlankRow());
    report.Text(kRuleRow);
    report.Text(LadderBlankRow());
}

// The caller decides `continues`; nothing here checks it. In ladder form it changes only the
// closing edge, while in text form it adds a remark to the record. The language affects the ladder
// form alone.
void WriteProgramEndEntry(ReportWriter& report, bool ladder, int language, bool continues) {
    if (!ladder) {
        report.Text(continues ? W("TYPE=255 [ ULTIMO_BLOQUE ] (programa continúa)")
                              : "TYPE=255 [ ULTIMO_BLOQUE ]");
        return;
    }
    report.Text(LadderBlankRow());
    report.Text(T(kEndRow, language));
    // This edge closes the frame, so no kRuleRow or blank row follows it as in the other entries.
    report.Text(continues ? T(kContinuesRow, language) : kMakerRow);
}

void WriteUnknownEntry(ReportWriter& report, bool ladder, int language, int type) {
    if (!ladder) {
        // Printed without padding, so type 77 reads 77 here and 077 in the ladder row.
        report.Text(Format("TYPE=%d [ DESCONOCIDO ]", type));
        return;
    }
    report.Text(LadderBlankRow());
    report.Text(Format(T(kUnknownRow, language), type));
    report.Text(LadderBlankRow());
    report.Text(kRuleRow);
    report.Text(LadderBlankRow());
}

void WriteBlockEntry(DocEntryContext& entry) {
    const int type = entry.view.block.type;
    // A null reportEntry means the type has no writer of its own. Giving a type an entry is
    // therefore a matter of its behaviour row, with no change needed here, and a type left without
    // one still produces a visible record.
    if (const DocEntryFn write = BehaviourOf(type).reportEntry) {
        write(entry);
    } else {
        WriteUnknownEntry(entry.report, entry.ladder, entry.language, type);
    }
}

// The disabled, empty and unknown entries already end in a blank row, so this adds a second one
// after them; after a program end it is the first.
void WriteBlockEnd(ReportWriter& report, bool ladder) {
    if (ladder) report.Text(LadderBlankRow());
}

void WriteCancelLine(ReportWriter& report) {
    // The leading line end finishes a record that text form may have left open, so the notice
    // starts on its own line.
    report.Text("\n *** CANCEL SEARCH ***\n");
}

// --- the closing sections ---

namespace {

// The first line end closes whatever line is open and the second leaves an empty line before the
// rule of 104 characters. The rules written without this constant use the same width.
const std::string kSeparator = "\n\n" + std::string(104, '=') + "\n";

// Takes three arguments in this order: an integer, a floating-point number and a character. The
// percent sign is passed as that character, so a translation needs %c where the sign should
// appear.
const Texts6 kSummary = {"     Resumen: %3d instrucciones usadas de 400,  %1.2f%c disponible\n",
                         "     Resume: %3d instructions used from 400,  %1.2f%c available\n",
                         W("     Résumé: %3d instructions utilisées sur 400,  %1.2f%c disponible\n"),
                         W("     Übersicht: %3d Anweisungen von 400 benutzt,  %1.2f%c verfügbar\n"),
                         "     Riepilogo: %3d istruzioni usate su 400,  %1.2f%c disponibile\n",
                         "     Overzicht: %3d instructies gebruikt van 400,  %1.2f%c beschikbaar\n"};
const Texts6 kCrossRefTitle = {"REFERENCIAS CRUZADAS",   "CROSS REFERENCES",
                               W("RÉFÉRENCES CROISÉES"), "QUERWEIS",
                               "RIFIRIMENTO INCROCIATO", "VERWIJZING (CROSS REFERENCES)"};

// The totals keep the English fields in the same order in every language.
const Texts6 kTotalErrors = {"Total de errores encontrados: %d\n",     "Total errors found: %d\n",
                             W("Total des erreurs trouvées: %d\n"),    "Gefundene Fehler insgesamt: %d\n",
                             "Errori totali trovati: %d\n",            "Totaal aantal fouten gevonden: %d\n"};
const Texts6 kTotalWarnings = {"Total de avisos encontrados: %d \n",       "Total warnings found: %d \n",
                               W("Total des avertissements trouvés: %d \n"), "Gefundene Warnungen insgesamt: %d \n",
                               "Avvisi totali trovati: %d \n",             "Totaal aantal waarschuwingen gevonden: %d \n"};
const Texts6 kRegionInconsistencies = {W("Inconsistencias encontradas en tipo de región  = %d\n"),
                                       "Inconsistencies found in region type  = %d\n",
                                       W("Incohérences trouvées dans le type de région  = %d\n"),
                                       "Inkonsistenzen im Regionstyp gefunden  = %d\n",
                                       "Incoerenze trovate nel tipo di regione  = %d\n",
                                       "Inconsistenties gevonden in regiotype  = %d\n"};
const Texts6 kObjectInconsistencies = {W("inconsistencias encontradas en número de objeto  = %d\n"),
                                       "inconsistencies found in object number  = %d\n",
                                       W("incohérences trouvées dans le numéro d'objet  = %d\n"),
                                       "Inkonsistenzen in der Objektnummer gefunden  = %d\n",
                                       "incoerenze trovate nel numero di oggetto  = %d\n",
                                       "inconsistenties gevonden in objectnummer  = %d\n"};

// One line of the count that doesn't come from the catalogue: it brings its own name and remark.
struct CountRow {
    const char* name;
    int entry; // type byte, or kOther / kDisabled
    const char* suffix;
};
// This and kDisabled lie just above the byte range, so they can't be mistaken for a type. They are
// no index into the 256 type counts either, which is why Count handles them before it reads the
// array.
constexpr int kOther = 256;
constexpr int kDisabled = 257;
constexpr const char* kFree = " (FREE)";

// The instruction types in the count's order: SUB_CALL also after JUMP.
constexpr int kCountedTypes[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                 16, 17, 18, 19, 20, 30, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30,
                                 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42};
// The rows overlap: an erased block, type 128, has its own line and is also among the disabled
// ones.
constexpr CountRow kOtherRows[] = {
    {"TYP_END", 255, " (Could be FREED if large blocks with END instructions are manually used)"},
    {"TYP_ERASED", 128, kFree},
    {"DISABLED", kDisabled, kFree},
    {"OTHER", kOther, " (Uknown type)"},
};

int Count(const ClosingCounts& counts, int entry) {
    if (entry == kOther) return counts.otherTypeCount;
    if (entry == kDisabled) return counts.disabledCount;
    // Without a type table each type counts as 0, so the rows are still printed. The index is not
    // checked: `entry` must be 0 to 255 by the time it gets here.
    return counts.typeCount ? (*counts.typeCount)[static_cast<std::size_t>(entry)] : 0;
}

// Uses the same column layout as the catalogue's rows in WriteClosingSections, so both groups line
// up; a change of width belongs in both places.
void CountRows(ReportWriter& report, const ClosingCounts& counts, const auto& rows) {
    for (const CountRow& row : rows)
        report.Text(Format("%-18s%3d%s\n", row.name, Count(counts, row.entry), row.suffix));
}

} // namespace

int InstructionsUsed(const ClosingCounts& counts) {
    // Erased blocks (type 128) are among the disabled ones: subtracted once.
    const int used = counts.lastIndex + 1 - counts.disabledCount - Count(counts, 0);
    return std::clamp(used, 0, kProgramBlocks);
}

bool WriteClosingSections(ReportWriter& report, const ClosingCounts& counts, const ClosingOptions& options,
                          const CrossRefTable& table, BlockCache& cache, const LabelLookup& label) {
    const int language = options.language;
    // The leading line end closes the last block's record. The mark is the same in every language.
    report.Text("\n[FIN]\n");
    const int used = InstructionsUsed(counts);
    report.Text(kSeparator);
    // Dividing by 400.0 keeps the fraction; an integer division would give 0 for anything below
    // 400 and report everything as available. With 100 used, 100 * (1 - 0.25) prints 75.00.
    report.Text(Format(T(kSummary, language), used, 100.0 * (1.0 - used / 400.0), '%'));

    report.Text(std::string(104, '=').append("\n"));
    report.Text("TYPE              # Count\n");
    report.Text("------------  ------------------\n");
    for (const int type : kCountedTypes) {
        const InstructionInfo& row = CatalogueRowOf(type);
        // The name is copied into a string so that %s gets terminated text; the temporary lives
        // until the whole statement ends. Types whose flow is Empty are marked as free.
        report.Text(Format("%-18s%3d%s\n", std::string(row.countName).c_str(), Count(counts, type),
                           row.flow == BlockFlow::Empty ? kFree : ""));
    }
    report.Text("-------------------\n");
    CountRows(report, counts, kOtherRows);

    report.Text(kSeparator);
    report.Text("    " + Tr6(kCrossRefTitle, language) + "\n" + std::string(104, '=') + "\n\n");
    // These two start from zero for this report and must be cleared before the sections below
    // count into them. The region and object number counts are not cleared here, so they keep the
    // values they had on entry and whatever the sections add.
    g_crossRefCounters.errors = 0;
    g_crossRefCounters.warnings = 0;
    for (int kind = 1; kind <= 12; ++kind)
        WriteCrossReferenceSection(report, table, kind, language, label);

    const CrossRefCounters& c = g_crossRefCounters;
    // One separator introduces whichever totals follow, and each total is written only when it
    // isn't zero. A report with nothing to count goes straight on to the graph.
    if (c.errors || c.warnings || c.regionErrors || c.objectNumberErrors) report.Text(kSeparator);
    if (c.errors) report.Text(Format(T(kTotalErrors, language), c.errors));
    if (c.warnings) report.Text(Format(T(kTotalWarnings, language), c.warnings));
    if (c.regionErrors) report.Text(Format(T(kRegionInconsistencies, language), c.regionErrors));
    if (c.objectNumberErrors) report.Text(Format(T(kObjectInconsistencies, language), c.objectNumberErrors));
    // Follows the object number total as a remark on it, so it appears only if that total was
    // written and the gateway's database is in use.
    if (options.gtw7Database && c.objectNumberErrors) report.Text("(GTW7 objNr > 255 used)\n");

    WriteJumpCallGraph(report, cache, language, options.firmwareVersion, label);
    // Three warnings and nothing else print a total but return false. `c` refers to the global
    // counters, so this reads their values after the graph has been written, not a copy taken
    // before it.
    return c.errors || c.regionErrors || c.objectNumberErrors;
}
