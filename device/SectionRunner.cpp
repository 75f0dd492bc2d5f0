// The one save and restore of every section file that has its codec: the rules
// all sections share live here, the record traffic in each dialog.

#include "device/DeviceDialog.h"

#include <stdexcept>

#include "device/DeviceTexts.h"
#include "link/Status.h"
#include "state/RunMode.h"

// Saves and restores a dialog's section file through the codec the dialog holds. A save reads the
// records one at a time, gives up if one could not be read, then encodes the rest into a file that
// is put in place at the end. A restore decodes the file first and starts writing to the
// controller only when the decoding found no fault. Both restore forms go through TakeSectionFile,
// which asks, refuses and reports, and differ in the callback they give it. A dialog without a
// codec, or whose codec has its own form, throws here before a file is touched.
const SectionCodec& CDeviceDialog::CommonFormCodec() const {
    if (!m_codec) throw std::logic_error("a dialog without a section codec runs the section runner");
    // A form's reader and writer take a start and a head only the dialog holds.
    if (m_codec->form)
        throw std::logic_error(std::string(m_codec->file) +
                               " has a file form of its own, which the section runner does not write");
    return *m_codec;
}

bool CDeviceDialog::RunSectionSave(const SectionRecordReader& read, CProgressCtrl* progress,
                                   const std::string& header) {
    const SectionCodec& codec = CommonFormCodec();
    SectionFileWriter file;
    if (!BeginSectionSave(file)) return false;
    std::vector<SectionBytes> records;
    std::vector<std::string> unread;
    bool written = false;
    {
        LongOperation work(*this, progress, 1, codec.records);
        // A record that cannot be read does not end the loop, so the refusal below can name the
        // whole list of gaps at once. A stop by the user does end it.
        for (int i = 0; i < codec.records && work.Pump(); ++i) {
            std::optional<SectionBytes> bytes = read(i);
            if (!bytes) unread.push_back(codec.recordName(i));
            // The codec may declare a record the last one from its bytes, so a file can hold fewer
            // than codec.records. That record is still stored before the loop breaks.
            const bool last = bytes && codec.endsFile && codec.endsFile(i, *bytes);
            // An unread record leaves an empty place, which keeps records[i] the record of index
            // i.
            records.push_back(bytes ? std::move(*bytes) : SectionBytes{});
            work.Position(i);
            if (last) break;
        }
        // After a stop the gaps are not reported: control goes on to FinishSectionSave, which is
        // given the operation along with the file.
        if (!unread.empty() && !work.Stopped()) {
            // Only a whole table is a backup: a file with gaps would replace a good one.
            file.Abandon();
            const std::string names = JoinNames(unread);
            NoteProblem("not read: " + names + "; " + SectionPath() + " was left as it was");
            if (!InProjectTransfer()) Tell(Format(Tr6(kTextUnreadKept).c_str(), names.c_str(), SectionPath().c_str()));
            return false;
        }
        const SectionSaveText text = EncodeSection(codec, records);
        for (std::size_t k = 0; k < text.lines.size(); ++k)
            file.Line(k == 0 && !header.empty() ? header : text.lines[k]);
        written = FinishSectionSave(file, work);
        if (written) NameInexactRecords(text.inexact);
    }
    return written;
}

// Gives one warning for each inexact record but a single message for the user, and no message
// during a project transfer. The save still counts as written.
void CDeviceDialog::NameInexactRecords(const std::vector<std::string>& inexact) {
    if (inexact.empty()) return;
    for (const std::string& why : inexact)
        NoteWarning(why);
    if (!InProjectTransfer()) Tell(Format(Tr6(kTextSavedInexact).c_str(), JoinNames(inexact).c_str()));
}

namespace {

// A file refused before its first write: exit 23, with the reason.
void RefuseSectionFile(const std::string& path, const char* tag, const std::string& fault) {
    if (g_commandLineMode) {
        std::fputs((path + " cannot be restored: " + fault + "\n").c_str(), stderr);
        std::fflush(stderr);
    }
    CliFileOpenError(path, tag, fault);
}

} // namespace

// Returns false when the user declines or the file is refused, and then write has not been called.
// Passed-over records do not make it false: they are named once write has returned.
bool CDeviceDialog::TakeSectionFile(const char* tag,
                                    const std::function<void(const DecodedSection& section)>& write,
                                    const PassedOverRule& passedOver) {
    const SectionCodec& codec = CommonFormCodec();
    const std::string path = SectionPath();
    if (!InProjectTransfer() && m_sectionTexts.asksReplace &&
        !AskYesNo(Format(Tr6(ReplaceQuestion()).c_str(), path.c_str())))
        return false;
    const DecodedSection section = ReadSection(codec, path);
    if (!section.fault.empty()) {
        NoteProblem(path + " cannot be restored: " + section.fault);
        RefuseSectionFile(path, tag, section.fault);
        Tell(Tr6(m_sectionTexts.readFailure ? *m_sectionTexts.readFailure : kTextReadDisk));
        return false;
    }
    m_restoredHeader = section.header;
    std::vector<std::string> named;
    // The rule is asked just about records that were passed over, by index. Without a rule each of
    // them is named; with one, those it answers other than Named stay out of the message.
    for (std::size_t i = 0; i < section.records.size(); ++i)
        if (const std::string& name = section.records[i].passedOver;
            !name.empty() && (!passedOver || passedOver(static_cast<int>(i)) == PassedOverUse::Named))
            named.push_back(name);
    write(section);
    if (m_sectionTexts.marksRecords) MarkRestoreDone();
    if (!named.empty()) {
        NoteProblem("not written: " + JoinNames(named));
        Tell(Format(Tr6(kTextUnparsedLines).c_str(), JoinNames(named).c_str()));
    }
    return true;
}

// Hands the records over in one call, so the marks are made up front: three records and an early
// end line give four marks. The result says that the file was taken, not how the writer fared.
bool CDeviceDialog::RunSectionRestore(const char* tag, const SectionWriter& write) {
    return TakeSectionFile(tag, [&](const DecodedSection& section) {
        // One before each record read, the end line met in its place too.
        if (m_sectionTexts.marksRecords)
            for (std::size_t i = 0; i < section.records.size() + (section.endedEarly ? 1 : 0); ++i)
                MarkRecord();
        write(section.records);
    });
}

// Writes record by record and can be stopped between two of them. True means that the file was
// taken and the loop reached its end.
bool CDeviceDialog::RunSectionRestore(const char* tag, const SectionRecordWriter& write,
                                      CProgressCtrl* progress, const PassedOverRule& passedOver) {
    const SectionCodec& codec = CommonFormCodec();
    bool whole = true;
    const bool taken = TakeSectionFile(tag, [&](const DecodedSection& section) {
        const std::vector<RecordFromLines>& records = section.records;
        LongOperation work(*this, progress, 1, codec.records);
        for (std::size_t i = 0; i < records.size(); ++i) {
            const int index = static_cast<int>(i);
            // Each record's mark before its writes, as the record is read.
            if (m_sectionTexts.marksRecords) MarkRecord();
            // Pumped before the write, so a stop falls between records. Those already handed to
            // write are not taken back, which is why the note names the first one left out.
            if (!work.Pump()) {
                NoteProblem("the restore was stopped before " + codec.recordName(index));
                whole = false;
                return;
            }
            // A passed-over record is normally skipped and the controller keeps its own. Under
            // Replaced the writer is called with empty bytes instead.
            if (records[i].passedOver.empty()) write(index, records[i].bytes);
            else if (passedOver && passedOver(index) == PassedOverUse::Replaced) write(index, {});
            work.Position(index);
        }
        if (m_sectionTexts.marksRecords && section.endedEarly) MarkRecord();
    }, passedOver);
    return taken && whole;
}
