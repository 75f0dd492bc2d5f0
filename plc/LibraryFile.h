#pragma once
// The PLC library file (".LIB"): a range of blocks of one PLC with a free
// description, to be loaded again at the same or another block. Pure functions
// over text.
//
//   [LIBRERIA TQ8]
//   <first>=[INICIO]
//   <last>=[FIN]
//   [DESCRIPCION LIBRERIA]
//   <the description, one or more lines>
//   [INICIO LOGICA]
//   [BLOQUE %03d] and ten value lines (type, p1..p9) per block
//   [FIN]
//
// Text holds "\n" line ends; the text file writes them as CR LF.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "device/LogicBlock.h"

inline constexpr const char* kDefaultLibraryName = "Libreria_PLC_Tq8.LIB";
inline constexpr int kLibraryNameMax = 50;         // characters of the export's file name
inline constexpr int kLibraryDescriptionMax = 400; // characters the export dialog takes
inline constexpr int kLibraryDescriptionLines = 100;
inline constexpr std::size_t kLibraryDescriptionKept = 999; // the import's buffer of 1000
// The most a valid library holds: its four head lines, the description,
// "[INICIO LOGICA]", 400 records of eleven lines and "[FIN]", each line within
// the import's buffer and its CR LF.
inline constexpr std::uintmax_t kLibraryLargest =
    (6 + kLibraryDescriptionLines + kProgramBlocks * 11) * (kLibraryDescriptionKept + 3);

// Everything before the first block record. A description typed in a
// multi-line edit has CR LF line ends; they are written as plain line ends.
std::string LibraryHead(int first, int last, std::string_view description);
// One record: "[BLOQUE %03d]" with the block's number and its ten values.
std::string LibraryRecord(int blockNumber, const LogicBlock& block);
inline constexpr const char* kLibraryEnd = "[FIN]\n";

// A name the export may write into the project folder: a plain file name of at
// most 50 characters, no folder, not "." or "..".
bool IsPlainLibraryName(std::string_view name);

// --- reading ---

// What makes a library unusable, in the order the reader meets them.
enum class LibraryProblem {
    None,
    Header,            // line 1 does not begin with "[LIBRERIA TQ8]"
    Range,             // lines 2 and 3: no numbers, outside 1..400, or first not below last
    DescriptionHeader, // line 4 does not begin with "[DESCRIPCION LIBRERIA]"
    Description,       // more than 100 description lines, or no "[INICIO LOGICA]"
    Records,           // a record cut short, or a value that is not a number in 0..255
};

struct LibraryRead {
    LibraryProblem problem = LibraryProblem::None;
    int first = 0; // valid from the Range check on
    int last = 0;
    std::string description;        // the description lines with their line feeds, at most 999 characters
    std::vector<LogicBlock> blocks; // the records in file order, at most 400
};

// Reads and checks the whole text ("\n" or CR LF line ends). The records end at
// a line beginning with "[FIN]" or at the end of the text after a whole record;
// their own block numbers are not used. A library with a problem has no blocks.
LibraryRead ReadLibrary(std::string_view text);

// --- where an import puts the blocks ---

// The library's own first block when "Start instruction as saved in library"
// (choice 1) is chosen, else the block typed in the dialog.
int LibraryDestination(int startChoice, int startBlock, int first);
// The range, placed at `destination`, ends at block 400 at the latest.
bool LibraryFits(int destination, int first, int last);
// How many records load from `destination`: one after another, never past block 400.
int LibraryBlocksLoaded(int destination, int records);
