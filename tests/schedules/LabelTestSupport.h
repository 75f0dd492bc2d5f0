#pragma once
// The fixture of the label editor's and the user LCD screen's tests: the view
// tests' scripted desktop, simulated controller and scratch project, with the
// label tools' state given back afterwards, and the controller's labels and
// section files written as the editor writes them.

#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "schedules/Label.h"
#include "schedules/LabelCache.h"
#include "schedules/LabelRecord.h"
#include "state/Identity.h"
#include "state/MainText.h"
#include "tests/views/ViewsTestSupport.h"

inline SimLinkOptions LabelLink(bool logs = false) {
    SimLinkOptions options;
    options.logs = logs;
    return options;
}

class LabelTest : public ViewTest {
protected:
    explicit LabelTest(SimLinkOptions options = LabelLink()) : ViewTest(std::move(options)) {
        ResetLabelEditor();
        ResetMainText();
        g_firmwareVersion = 3.2f;
    }

    // Label index (0..199) on the controller, as the editor writes it.
    void PutLabel(int index, int type, int number, const std::string& name) {
        ASSERT_EQ(Device().HandleFrame(
                      FinishedAt255(LabelWriteFrame(index, type, number - 1, LabelNameField(name, '_')))),
                  "A\r");
    }
    // The same with the record's bytes as given: type, number byte and the name
    // (zero bytes after it).
    void PutRawLabel(int index, int type, int numberByte, const std::string& name) {
        std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(type),
                                           static_cast<std::uint8_t>(numberByte)};
        for (std::size_t i = 0; i < kLabelNameBytes; ++i)
            bytes.push_back(i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0);
        ASSERT_EQ(Device().HandleFrame(FinishedAt255(TableWriteFrame(kTableLabels, index, 0, bytes))), "A\r");
    }
    // Label index on the controller: type, one-based number and name.
    std::tuple<int, int, std::string> DeviceLabel(int index) {
        const std::optional<LabelRecord> record =
            DecodeLabelRecord(Device().HandleFrame(FinishedAt255(TableReadFrame(kTableLabels, index, 0))));
        if (!record) return {-1, -1, ""};
        return {record->type, record->number + 1, record->name};
    }
    // The label writes the controller received, as (index, type, one-based number, name).
    std::vector<std::tuple<int, int, int, std::string>> LabelWrites() {
        std::vector<std::tuple<int, int, int, std::string>> writes;
        for (const WriteRecord& w : TableWrites(kTableLabels)) {
            std::string name;
            for (std::size_t i = 2; i < w.data.size() && w.data[i] != 0; ++i)
                name.push_back(static_cast<char>(w.data[i]));
            writes.emplace_back(w.sub, w.data.at(0), w.data.at(1) + 1, name);
        }
        return writes;
    }
    std::string CacheFile() const { return Read("LABELS_F255.INI"); }

    // A "LABELS.INI" of 200 records: the given ones by label number (type, number as
    // in the file, name), the others NULL with number 1 and no name.
    static std::string LabelsIni(const std::map<int, std::tuple<int, int, std::string>>& records,
                                 int count = kLabelCount) {
        std::string text = "[INICIO ETIQUETAS, timeStamp=0] \r\n";
        for (int n = 1; n <= count; ++n) {
            const auto found = records.find(n);
            const auto [type, number, name] =
                found == records.end() ? std::tuple<int, int, std::string>{0, 1, ""} : found->second;
            text += Format("[ETIQUETA %d]\r\n%d\r\n%d\r\n%s\r\n", n, type, number, name.c_str());
        }
        return text + "[FIN]\r\n";
    }

    KeptStateGroups keptLabels{g_labelEditorState, g_mainTextState};
};

// Bytes against the golden file of that name in tests/schedules/data; with
// CELMORA_UPDATE_GOLDENS=1 in the environment the file is written first (the diff
// is then reviewed).
inline void ExpectGoldenBytes(const std::string& name, const std::string& bytes) {
    const std::string file = std::string(SCHEDULES_TEST_DATA) + "/" + name;
    if (std::getenv("CELMORA_UPDATE_GOLDENS")) PutFileBytes(file, bytes);
    EXPECT_EQ(bytes, FileBytes(file)) << file;
}
