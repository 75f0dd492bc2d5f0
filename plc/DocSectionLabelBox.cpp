// The report entry of SECTIO_LABEL blocks.

#include "plc/DocSectionLabelBox.h"

#include <algorithm>

#include "device/LadderRows.h"
#include "device/ReportWriter.h"
#include "link/Points.h"
#include "platform/io/TextFile.h"
#include "plc/DocBoxLines.h"
#include "plc/ReportCells.h"
#include "state/Language.h"

namespace {

// --- SECTIO_LABEL ---

const Texts6 kSectionLabelTitle = {
    "|                                    ETIQUETA SEPARADORA DE SECCION                                     "
    "  |\n",
    "|                                    SECTION DIVIDER LABEL                                              "
    "  |\n",
    "|                                    \xC9TIQUETE DIVISEUR DE SECTION                                    "
    "     |\n",
    "|                                    ABSCHNITTEILERETIKKETE                                             "
    "  |\n",
    "|                                    ETICHETA DIVISORE DE SEZIONE                                       "
    "  |\n",
    "|                                    SECTIE DIVIDER LABEL                                               "
    "  |\n",
};
// Serves as both the top and the bottom edge of the frame, so the box is symmetrical around the
// name.
constexpr const char* kLabelFrameRow = "|                                        +====================+      "
                                       "                                     |\n";
constexpr const char* kLabelBarRow = "|                                        |                    |        "
                                     "                                   |\n";
// A format, unlike the rows around it. The frame is 20 columns wide inside and the fixed blanks
// take 11, so the right side lines up when the name has nine characters.
constexpr const char* kLabelNameRow =
    "+========================================+      %s     +===========================================+\n";

} // namespace

// The name is prepared once, before the form is chosen, so the text record and the box show the
// same characters.
void WriteSectionLabelEntry(DocEntryContext& entry) {
    // Characters below a blank are drawn as blanks in both forms: a zero byte
    // or a line end would cut or split the record. The block stays as read.
    const std::string name = SectionLabelName(entry.view.block);
    ReportWriter& report = entry.report;
    if (!entry.ladder) {
        // The name is passed as an argument and never as the format, so a percent sign in a label
        // prints as itself.
        report.Text(Format("TYPE=%d [ ETIQUETA SEPARADORA ]\n[%s]\n", entry.view.block.type, name.c_str()));
        return;
    }
    report.Text(Tr6(kSectionLabelTitle, entry.language));
    report.Text(LadderBlankRow());
    report.Text(kLabelFrameRow);
    report.Text(kLabelBarRow);
    report.Text(kLabelBarRow);
    // The double lines replace the side rails and run out to both edges, which makes the label cut
    // across the ladder as a divider. Two bar rows above and two below keep it centred in the
    // frame.
    report.Text(Format(kLabelNameRow, name.c_str()));
    report.Text(kLabelBarRow);
    report.Text(kLabelBarRow);
    report.Text(kLabelFrameRow);
    report.Text(LadderBlankRow());
    report.Text(LadderBlankRow());
}
