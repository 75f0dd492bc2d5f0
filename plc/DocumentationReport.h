#pragma once
// The fixed pieces of the documentation report of a PLC program: its file
// name, the start (a line in text form, the banner in ladder form), each
// block's heading, the rows of blocks that have no instruction entry of their
// own (read error, disabled, empty, program end, unknown type) and the closing
// sections (end mark, summary, counts by type, cross references, totals, jump
// and call graph). Text form writes records without their last line end: the
// next heading or closing text begins with one.

#include <array>
#include <string>

#include "plc/DocEntry.h"
#include "plc/JumpCallGraph.h"
#include "plc/ReportCells.h"
#include "state/Language.h"

class ReportWriter;

// "LOGIC_BLOCKS.TXT", "LOGIC_BLOCKS2.TXT", "LOGIC_BLOCKS3.TXT" by PLC (0..2);
// with the gateway's database "LOGIC_BLOCKS_GTW7-2.TXT" for PLC-2, else
// "LOGIC_BLOCKS_GTW7.TXT".
const char* DocumentationReportName(int plc, bool gtw7Database);

struct ReportStart {
    bool ladder = true;
    int language = 1;
    int plc = 0; // 0..2
    bool gtw7Database = false;
    bool dualCore = false;
    bool expandedPoints = false;
    // The walk's time, once for the banner.
    int day = 1, month = 1, year = 2000, hour = 0, minute = 0, second = 0;
    std::string identityText;
    std::string identityCode;
    int versionMajor = 0, versionMinor = 0;
    std::string projectFolder;
};

// Text form: "[PLC START]\n\n" by language (dual-core form); ladder form: the banner.
void WriteReportStart(ReportWriter& report, const ReportStart& start);
// The heading of the block at `index` (zero-based).
void WriteBlockHeading(ReportWriter& report, bool ladder, int index);
// "Error reading from device\n" by language, in place of the block's entry.
void WriteBlockReadError(ReportWriter& report, int language);
// A disabled block (type 128..254): its type in hexadecimal.
void WriteDisabledBlock(ReportWriter& report, bool ladder, int language, int type);
// The empty block (type 0).
void WriteNullEntry(ReportWriter& report, bool ladder);
// A program end; `continues` when a jump or call seen so far still leads past it.
void WriteProgramEndEntry(ReportWriter& report, bool ladder, int language, bool continues);
// Any type without an entry of its own.
void WriteUnknownEntry(ReportWriter& report, bool ladder, int language, int type);
// The entry of a block by its type: the empty block, a program end, a disabled
// block, the instruction entries of the catalogue; the unknown row for any
// other type.
void WriteBlockEntry(DocEntryContext& entry);
// The blank row after every entry in ladder form.
void WriteBlockEnd(ReportWriter& report, bool ladder);
// "\n *** CANCEL SEARCH ***\n".
void WriteCancelLine(ReportWriter& report);

// What the closing sections report, as the walk left it.
struct ClosingCounts {
    int lastIndex = 0; // where the walk stopped, 0..399
    const std::array<int, 256>* typeCount = nullptr;
    int otherTypeCount = 0; // comment chains and special blocks
    int disabledCount = 0;  // types 128..254
};

// Instructions used of the 400: blocks up to the last index less the empty,
// erased and disabled ones (erased blocks subtracted once), never below 0.
int InstructionsUsed(const ClosingCounts& counts);

struct ClosingOptions {
    int language = 1;
    bool gtw7Database = false;
    float firmwareVersion = 0;
};

// From the end mark to the jump and call graph; the cross-reference sections of
// kinds 1 to 12 count their errors and warnings into g_crossRefCounters. True
// when the report found possible errors (errors or inconsistencies; warnings
// alone are not).
bool WriteClosingSections(ReportWriter& report, const ClosingCounts& counts, const ClosingOptions& options,
                          const CrossRefTable& table, BlockCache& cache, const LabelLookup& label);

// "Possible errors found !!!\nSee summary at end of generated cross-references file ." by language.
extern const Texts6 kPossibleErrorsText;
