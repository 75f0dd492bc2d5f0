// CDeviceDialog's one save and restore of a section file: the file it writes is
// the codec's encoding byte for byte (its header stamp aside), and it refuses a
// codec whose own form it does not write, before anything is read or written.

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "device/DeviceDialog.h"
#include "state/Project.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/StateGroups.h"

namespace {

std::string OneLine(int index) {
    return Format("[ITEM %d]", index + 1);
}

std::vector<std::string> ItemLines(int index, std::span<const std::uint8_t> bytes) {
    return {OneLine(index), Format("%u", bytes.empty() ? 0u : bytes[0])};
}

RecordFromLines ItemOfLines(int, std::span<const std::string> lines) {
    RecordFromLines record;
    const std::optional<long> value = ScanInteger(lines[1]);
    if (!value || *value < 0 || *value > 255)
        record.fault = "no byte";
    else
        record.bytes = {static_cast<std::uint8_t>(*value)};
    return record;
}

bool ItemUnused(int, std::span<const std::uint8_t>) {
    return false;
}

// A file of three one-byte items that ends with a line of its own.
const SectionCodec kItems = {
    .file = "ITEMS.INI",
    .header = "[INICIO ITEMS] ",
    .records = 3,
    .linesPerRecord = 2,
    .endsEarly = false,
    .recordName = OneLine,
    .toLines = ItemLines,
    .fromLines = ItemOfLines,
    .unused = ItemUnused,
    .endLine = "[FIN] ",
};

// The same records in a file of another form, as the gateway's database has one:
// the common runner would write and read it wrongly.
DecodedSection ReadOwnForm(const std::string&, std::span<const std::uint8_t>) {
    return {};
}
DecodedSection DecodeOwnForm(std::span<const std::string>, std::span<const std::uint8_t>) {
    return {};
}
std::vector<std::string> EncodeOwnForm(const SectionCodec&, std::span<const SectionBytes>,
                                       std::span<const std::uint8_t>) {
    return {"[RANGES] 1 3", "[END]"};
}
const SectionFileForm kOwnForm = {ReadOwnForm, DecodeOwnForm, EncodeOwnForm};
const SectionCodec kOwnFormItems = [] {
    SectionCodec codec = kItems;
    codec.form = &kOwnForm;
    return codec;
}();

class ItemsDialog : public CDeviceDialog {
public:
    explicit ItemsDialog(const SectionCodec& codec) : CDeviceDialog(1, codec) {}
    ItemsDialog() : CDeviceDialog(1) {}
    using CDeviceDialog::RunSectionRestore;
    using CDeviceDialog::RunSectionSave;
};

class SectionRunner : public DialogTest {
protected:
    SectionRunner() {
        g_ProyectoTq8 = project.Path() + "/";
        g_projectTransferActive = 1; // no questions
    }

    std::string File() const { return FileBytes(project / "ITEMS.INI"); }

    KeptStateGroups kept_{g_project};
    TempFolder project;
};

TEST_F(SectionRunner, TheSavedFileIsTheCodecsEncodingWithItsOwnEndLine) {
    ItemsDialog dialog(kItems);
    const std::vector<SectionBytes> records{{7}, {0}, {255}};
    ASSERT_TRUE(dialog.RunSectionSave(
        [&](int i) { return std::optional<SectionBytes>(records[static_cast<std::size_t>(i)]); }));
    std::string expected;
    for (const std::string& line : EncodeSection(kItems, records).lines)
        expected += line + "\r\n";
    EXPECT_EQ(File(), expected);
    EXPECT_TRUE(File().ends_with("[ITEM 3]\r\n255\r\n[FIN] \r\n")) << File();

    // A stamp stands for the header line only.
    ASSERT_TRUE(dialog.RunSectionSave(
        [&](int i) { return std::optional<SectionBytes>(records[static_cast<std::size_t>(i)]); }, nullptr,
        "[INICIO ITEMS, stamp=5]"));
    EXPECT_EQ(File(), "[INICIO ITEMS, stamp=5]" + expected.substr(expected.find("\r\n")));

    std::vector<SectionBytes> restored;
    ASSERT_TRUE(dialog.RunSectionRestore("ItemsDialog",
                                         [&](int, const SectionBytes& bytes) { restored.push_back(bytes); }));
    EXPECT_EQ(restored, records);
}

// Refused loudly, before the first record is read or written: a file in the
// common form would lose the form's head and end line, and its restore would
// read without the start only the dialog holds.
TEST_F(SectionRunner, ACodecOfAnotherFormOrNoneIsRefusedBeforeAnythingIsReadOrWritten) {
    PutFileBytes(project / "ITEMS.INI",
                 "[INICIO ITEMS]\r\n[ITEM 1]\r\n1\r\n[ITEM 2]\r\n2\r\n[ITEM 3]\r\n3\r\n[FIN]\r\n");
    const std::string before = File();
    ItemsDialog ownForm(kOwnFormItems);
    ItemsDialog none;
    for (ItemsDialog* dialog : {&ownForm, &none}) {
        int reads = 0;
        int writes = 0;
        EXPECT_THROW(dialog->RunSectionSave([&](int) {
            ++reads;
            return std::optional<SectionBytes>(SectionBytes{1});
        }),
                     std::logic_error);
        EXPECT_THROW(dialog->RunSectionRestore("ItemsDialog", [&](int, const SectionBytes&) { ++writes; }),
                     std::logic_error);
        EXPECT_THROW(
            dialog->RunSectionRestore("ItemsDialog", [&](const std::vector<RecordFromLines>&) { ++writes; }),
            std::logic_error);
        EXPECT_EQ(reads, 0);
        EXPECT_EQ(writes, 0);
        EXPECT_EQ(File(), before);
    }
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

} // namespace
