#pragma once
// The record codec of a section file: per section, how many records it holds and
// in how many lines each, the lines a save writes for the bytes a record holds,
// the bytes a restore writes for those lines, and which records are unused slots
// (erased, zeroed, disabled, blank). Pure functions, so that the dialogs, the
// tests and the fuzz target run the same codec; CDeviceDialog's RunSectionSave
// and RunSectionRestore add the files and the rules every section shares.
//
// The promise of a section file is the controller's meaning:
//   - a record in use comes back byte for byte; one whose bytes its lines cannot
//     carry is still saved, in the best form, and named in a warning;
//   - an unused slot is saved in its line form with no warning, and its restore
//     writes the unused slot those lines give (its bytes may differ);
//   - saving again what a restore wrote gives the same lines.
//
// Moving a section onto it (one section at a time):
//   1. Beside the dialog, write the pure functions of the record (bytes -> lines,
//      lines -> bytes, unused) and one `const SectionCodec kXxxCodec` that names
//      them, declared in the dialog's header. A record is the bytes the section's
//      read gives for it (a register: its data bytes as the point reply carries
//      them; a table record: the record's bytes).
//   2. The dialog is made with its codec (`CDeviceDialog(IDD_XXX, kXxxCodec)`),
//      which gives it its file name; SaveToDisk reads each record through
//      RunSectionSave's reader, RestoreFromDisk writes what RunSectionRestore
//      hands its writer. Questions, buttons, progress, status texts stay in the
//      dialog.
//   3. In shell/PCsaveSections.cpp give the section's row the same codec
//      (`&kXxxCodec`): the property tests, the fuzz target and the project save's
//      end-to-end table then take the section up by themselves.
//   4. Where a record's lines can equal "[FIN]" nothing more is needed: a restore
//      reads the fixed number of records and then requires the end line.
//   5. A file whose layout is more than that (a reader with rules of its own, a
//      head the record count is read from, another end line) names its
//      SectionFileForm; the record functions still give each record's lines.
//      The runner refuses such a codec: its dialog calls ReadSection and
//      EncodeSection with the start and head it holds.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "device/SectionFile.h"

using SectionBytes = std::vector<std::uint8_t>;

// What a restore makes of one record's lines.
struct RecordFromLines {
    SectionBytes bytes;      // what it writes
    std::string fault;       // not empty: the lines are no record; the whole file is refused
    std::string passedOver;  // not empty: a record the restore writes nothing for, named (the
                             // dialog's own rules refuse it), while the others are written
};

struct DecodedSection;
struct SectionCodec;

// The reader and writer of a file whose layout is more than a header, a fixed
// run of records and "[FIN]": a PLC program's reader has rules of its own, the
// gateway's database holds its ranges, two ports and "[END]". They stand in for
// the common ones around the codec's record functions.
struct SectionFileForm {
    // The file read whole and checked before anything is written. `start`: what
    // the reader takes where the file leaves a value out (the editor's block, the
    // dialog's ranges).
    DecodedSection (*read)(const std::string& path, std::span<const std::uint8_t> start);
    // The same from the lines after the header, as a file holds them.
    DecodedSection (*decode)(std::span<const std::string> lines, std::span<const std::uint8_t> start);
    // Every line of the file from the records and the head (DecodedSection::head).
    // nullptr: the common form, header, each record's saved lines and "[FIN]".
    std::vector<std::string> (*encode)(const SectionCodec& codec, std::span<const SectionBytes> records,
                                       std::span<const std::uint8_t> head) = nullptr;
};

struct SectionCodec {
    const char* file;       // "ADB.INI"
    const char* header;     // the save's first line; a restore skips whatever line 1 holds
    int records;            // the fixed number of records a save writes
    int linesPerRecord;
    // A file may end ("[FIN]" where a record would start) before its last record:
    // the records after it are left as they are. Off, a file of fewer records is cut.
    bool endsEarly;
    std::string (*recordName)(int index);  // "ADB-11", "schedule 3"
    std::vector<std::string> (*toLines)(int index, std::span<const std::uint8_t> bytes);
    RecordFromLines (*fromLines)(int index, std::span<const std::string> lines);
    bool (*unused)(int index, std::span<const std::uint8_t> bytes);
    // A record that closes the table (a list's end): a save writes it and then the
    // end line, and reads no record behind it; those are no part of the file, and a
    // restore (with endsEarly) leaves them as they are. Null: every record is read.
    bool (*endsFile)(int index, std::span<const std::uint8_t> bytes) = nullptr;
    // A file with earlier forms (blocks a later version added): the lines after
    // the header, as the file holds them, in the current form. nullptr: one form.
    std::vector<std::string> (*currentForm)(std::span<const std::string> lines) = nullptr;
    // A file of another layout: its reader and writer. nullptr: the common ones.
    const SectionFileForm* form = nullptr;
    // A restore whose write changes the bytes fromLines gives on their way to the
    // controller (a label's name byte above 0x7F, which the write replaces): what
    // the controller then holds. nullptr: those bytes.
    SectionBytes (*written)(int index, std::span<const std::uint8_t> bytes) = nullptr;
    // The line a save writes last, in the common form; a restore takes any line
    // that begins "[FIN]" as the end.
    const char* endLine = kSectionEnd;
};

// The lines a save writes for a record: the codec's, with a line break or NUL
// inside a value made a space and a line cut to what the reader takes whole.
std::vector<std::string> SavedLines(const SectionCodec& codec, int index, std::span<const std::uint8_t> bytes);

// How a record read as `bytes` comes back through the lines a save writes.
enum class RecordTrip {
    Exact,   // the restore writes these bytes
    Unused,  // an unused slot: the restore writes the unused slot its lines give
    Inexact, // a record in use whose bytes the lines cannot carry, or any its restore passes over
};
RecordTrip TripOf(const SectionCodec& codec, int index, std::span<const std::uint8_t> bytes);
// What the controller holds once a restore wrote a record fromLines gave.
SectionBytes WrittenBytes(const SectionCodec& codec, int index, const RecordFromLines& record);
// The warning a save gives for a record in use its lines cannot carry exactly, or
// that its lines carry as read and its restore passes over; "" for any other.
std::string InexactWarning(const SectionCodec& codec, int index, std::span<const std::uint8_t> bytes);

// The file a save writes from every record read: its lines (header, records,
// end line) and the warning for each record in use it cannot carry exactly.
struct SectionSaveText {
    std::vector<std::string> lines;
    std::vector<std::string> inexact;
};
// `head`: what the file holds besides its records, for a codec whose form writes one.
SectionSaveText EncodeSection(const SectionCodec& codec, std::span<const SectionBytes> records,
                              std::span<const std::uint8_t> head = {});

// The records of a section file, read whole and checked before anything is
// written: `fault` says why the file is refused (empty, cut short, its lines end
// in CR alone, a line too long or holding a CR, a record no record, lines after
// the last record where the end line belongs).
struct DecodedSection {
    std::vector<RecordFromLines> records; // fewer than codec.records only when the file ends early
    bool endedEarly = false;              // it did: the end line stood where a record would start
    std::string fault;
    std::string header; // the file's first line, which a section may read counts from
    SectionBytes head;  // of a codec with a form: what the file holds besides its records
};
// `start`: for a codec with a form, what its reader takes where the file leaves a value out.
DecodedSection ReadSection(const SectionCodec& codec, const std::string& path,
                           std::span<const std::uint8_t> start = {});
// The same from the lines after the header, without line ends, as a file holds
// them ("[FIN]" and whatever follows it included).
DecodedSection DecodeSectionLines(const SectionCodec& codec, std::span<const std::string> lines,
                                  std::span<const std::uint8_t> start = {});
// The lines on disk that file holds at most: header, records, "[FIN]".
std::size_t SectionMostLines(const SectionCodec& codec);
