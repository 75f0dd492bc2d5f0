// Point names without the label dialog: remote-label files and slots, and the
// look-ups of GetPointLabel in a loaded cache.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/io/TextFile.h"
#include "tests/link/PointsFixtures.h"
#include "tests/platform/io/TestSupport.h"

namespace {

// A remote-label file as the remote-point dialogs write it: header, slots, "[FIN]".
std::string RemoteLabelFile(const std::string& header, const std::vector<std::string>& slots) {
    // Every slot takes a line of its own, even an empty one, because a label's slot is known only
    // by its place after the header.
    std::string text = header + "\r\n";
    for (const std::string& slot : slots)
        text += slot + "\r\n";
    return text + "[FIN]\r\n";
}

// RMT numbers start at 51 in slot 0, so RMT-255 is 255 - 51 = 204. The base of RES_FLT depends on
// the controller kind: RES_FLT-41 is slot 205 with dualCore and 195 without, so RES_FLT-255 gives
// 205 + 214 = 419. A number below the range, or another type, gives -1.
TEST(RemoteLabelSlot, RangesOfTheTable) {
    struct Case {
        int type;
        int number;
        bool dualCore;
        int slot;
    };
    const Case cases[] = {
        {kObjRemote, 51, false, 0},   {kObjRemote, 255, false, 204}, {kObjRemote, 50, false, -1},
        {kObjResFlt, 41, true, 205},  {kObjResFlt, 41, false, 195},  {kObjResFlt, 50, false, 204},
        {kObjResFlt, 255, true, 419}, {kObjResFlt, 40, true, -1},    {kObjAO, 60, true, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemoteLabelSlot(c.type, c.number, c.dualCore), c.slot) << c.type << "-" << c.number;
}

TEST(RemoteLabelShown, CutAtNineteenAndAtAControlCharacter) {
    EXPECT_EQ(RemoteLabelShown("Supply air temperature sensor"), "Supply air temperat");
    EXPECT_EQ(RemoteLabelShown("Pump\tA"), "Pump");
    EXPECT_EQ(RemoteLabelShown("Boiler\r"), "Boiler");
    // The percent sign would start a conversion if the label were ever passed as a format string.
    EXPECT_EQ(RemoteLabelShown("100% valve"), "100% valve") << "copied as text, not as a format";
    EXPECT_EQ(RemoteLabelShown(""), "");
}

TEST(LoadRemoteLabels, OneSlotPerLineUntilFin) {
    PointStateGuard guard;
    TempFolder folder;
    const std::string path = folder / kExpandedLabelsFile;
    // Slots 2 and 3 both exceed the 32 characters kept, by a lot and by a little. The slot after
    // them shows that the rest of a long line is consumed, not read as another label.
    std::vector<std::string> slots = {"Chiller 1", "", std::string(300, 'L'),
                                      "0123456789012345678901234567890123456789", "After the long line"};
    // The five labels fill slots 0 to 4, so slot 5 would show it if "[FIN]" or the line after it
    // were taken as a label.
    PutFileBytes(path, RemoteLabelFile("[REMOTE_EXPANDED_LABELS]", slots) + "Not a slot\r\n");
    // Slot 9 lies beyond what the file holds, so only the emptying before the load can clear it.
    g_remoteLabels[9] = "stale";
    LoadRemoteLabels(path);
    EXPECT_EQ(g_remoteLabels[0], "Chiller 1");
    EXPECT_EQ(g_remoteLabels[1], "");
    EXPECT_EQ(g_remoteLabels[2], std::string(32, 'L')) << "kept to 32 characters";
    EXPECT_EQ(g_remoteLabels[3], "01234567890123456789012345678901");
    EXPECT_EQ(g_remoteLabels[4], "After the long line") << "a long line does not push the later slots";
    EXPECT_EQ(g_remoteLabels[5], "") << "[FIN] ends the list";
    EXPECT_EQ(g_remoteLabels[9], "") << "loading empties every slot first";

    // Slot 0 still holds "Chiller 1" here, so an empty answer proves that the table is emptied
    // even when there is no file to read.
    LoadRemoteLabels(folder / "missing.INI");
    EXPECT_EQ(g_remoteLabels[0], "");
}

TEST(LoadRemoteLabels, AtMost512Slots) {
    PointStateGuard guard;
    TempFolder folder;
    std::vector<std::string> slots;
    // Eight labels more than the table holds: S511 goes in the last slot and S512 to S519 must be
    // dropped without writing past it.
    for (int i = 0; i < 520; ++i)
        slots.push_back("S" + std::to_string(i));
    PutFileBytes(folder / kDualCoreLabelsFile, RemoteLabelFile("[REMOTE_DUAL_CORE_LABELS]", slots));
    LoadRemoteLabels(folder / kDualCoreLabelsFile);
    EXPECT_EQ(g_remoteLabels[0], "S0");
    EXPECT_EQ(g_remoteLabels[511], "S511");
}

TEST(RemoteLabelFiles, WrittenWholeAndReadBack) {
    TempFolder folder;
    const std::string path = folder / kDualCoreLabelsFile;
    RemoteLabelTable labels;
    labels[0] = "Fan 9";
    labels[204] = "0123456789012345678901234567890123456789"; // 40 characters
    // Written raw, this label would take two lines and move every later slot down by one. It is
    // cut at its line end instead.
    labels[205] = "Two\r\nlines";
    ASSERT_TRUE(WriteRemoteLabels(path, kDualCoreLabelsHeader, labels));
    const std::string bytes = FileBytes(path);
    EXPECT_TRUE(bytes.starts_with("[REMOTE_DUAL_CORE_LABELS]\r\nFan 9\r\n\r\n"));
    EXPECT_TRUE(bytes.ends_with("\r\n\r\n[FIN]\r\n")) << "slot 511 empty, then [FIN]";
    // 1 + 512 + 1 = 514. The line end inside slot 205 would make it 515 if it reached the file.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 514) << "header, 512 slots, [FIN]";

    RemoteLabelTable back;
    back[300] = "stale";
    ASSERT_TRUE(ReadRemoteLabels(path, back));
    EXPECT_EQ(back[0], "Fan 9");
    EXPECT_EQ(back[204], "01234567890123456789012345678901") << "written and read as 32 characters";
    EXPECT_EQ(back[205], "Two") << "a line end inside a label does not spill into the next slot";
    EXPECT_EQ(back[206], "");
    EXPECT_EQ(back[300], "");
}

TEST(RemoteLabelFiles, ShortFilesLfAndFailures) {
    TempFolder folder;
    const std::string path = folder / kExpandedLabelsFile;
    // The first line is skipped whatever it says, and the end of the file closes the list just as
    // "[FIN]" does.
    PutFileBytes(path, "whatever header\nA\nB\n"); // LF only, no [FIN], two slots
    RemoteLabelTable labels;
    labels[7] = "stale";
    ASSERT_TRUE(ReadRemoteLabels(path, labels));
    EXPECT_EQ(labels[0], "A");
    EXPECT_EQ(labels[1], "B");
    EXPECT_EQ(labels[2], "") << "fewer than 512 lines leave the rest empty";
    EXPECT_EQ(labels[7], "");

    labels[0] = "kept";
    EXPECT_FALSE(ReadRemoteLabels(folder / "missing.INI", labels));
    EXPECT_EQ(labels[0], "") << "a missing file empties the table";

    labels[0] = "New";
    EXPECT_FALSE(WriteRemoteLabels(folder / "no-such-folder/x.INI", kExpandedLabelsHeader, labels));
}

// Fills the label cache by hand and writes both remote-label files, so GetPointLabel can answer
// without a controller or a dialog. The two files differ only in slot 0, which tells a test which
// of them was loaded; slots 195 and 205 tell which slot was chosen for RES_FLT-41.
class GetPointLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_ProyectoTq8 = folder.Path();
        ResetControllerFacts();
        ResetFactoryTest();
        ResetPointLabels();
        ResetLabelCache();
        ClearLabelCache();
        // Set after the resets, so that it holds whatever they clear.
        g_labelCacheLoaded = 1; // the cache is there: no dialog runs
        Label(0, kObjAI, 1, "Outdoor temp");
        Label(1, kObjADF, 50, "Setpoint");
        Label(2, kObjADF, 50, "Second setpoint");
        Label(3, kObjRemote, 50, "Remote fifty");
        Label(4, kObjResFlt, 40, "Float forty");

        std::vector<std::string> slots(512);
        slots[0] = "RMT fifty-one is a long remote name";
        slots[204] = "RMT 255";
        slots[195] = "Expanded RES_FLT-41";
        slots[205] = "Dual RES_FLT-41";
        PutFileBytes(folder / kExpandedLabelsFile, RemoteLabelFile("[REMOTE_EXPANDED_LABELS]", slots));
        slots[0] = "Dual RMT-51";
        PutFileBytes(folder / kDualCoreLabelsFile, RemoteLabelFile("[REMOTE_DUAL_CORE_LABELS]", slots));
    }
    // The number is stored as GetPointLabel takes it, one-based, unlike the controller's record,
    // which holds it less one.
    static void Label(int index, int type, int number, const std::string& name) {
        LabelCacheEntry& e = g_labelCache[static_cast<std::size_t>(index)];
        e.type = static_cast<std::uint8_t>(type);
        e.number = static_cast<std::uint8_t>(number);
        e.SetName(name);
    }
    PointStateGuard guard;
    TempFolder folder;
};

TEST_F(GetPointLabelTest, CacheLookups) {
    EXPECT_EQ(GetPointLabel(kObjAI, 1, 0), "Outdoor temp");
    EXPECT_EQ(GetPointLabel(kObjADF, 50, 0), "Setpoint") << "the first entry in label order wins";
    EXPECT_EQ(GetPointLabel(kObjAI, 1, 0), g_labelCache[0].name.data())
        << "cache answers are the entry's name";
    EXPECT_EQ(GetPointLabel(kObjRemote, 50, 0), "Remote fifty") << "RMT-50 is still a controller label";
    EXPECT_EQ(GetPointLabel(kObjResFlt, 40, 0), "Float forty");
    // A point with no cache entry answers four spaces, not an empty string.
    EXPECT_EQ(GetPointLabel(kObjAI, 2, 0), "    ");
    EXPECT_EQ(GetPointLabel(kObjNone, 1, 0), "    ");
    EXPECT_EQ(GetPointLabel(13, 1, 0), "    ");
    // K_BYTE names are computed from the number as number - 1, with no cache entry and no range
    // check: 0 gives -1 and 201 gives 200.
    EXPECT_EQ(GetPointLabel(kObjKByte, 1, 0), "K_BYTE   Val.=0");
    EXPECT_EQ(GetPointLabel(kObjKByte, 0, 0), "K_BYTE   Val.=-1");
    EXPECT_EQ(GetPointLabel(kObjKByte, 201, 0), "K_BYTE   Val.=200");
}

TEST_F(GetPointLabelTest, RemotePointsFromTheProjectFiles) {
    // Cut at nineteen characters, the last of which is the space after "a".
    EXPECT_EQ(GetPointLabel(kObjRemote, 51, 0), "RMT fifty-one is a ");
    EXPECT_EQ(GetPointLabel(kObjRemote, 255, 0), "RMT 255");
    EXPECT_EQ(GetPointLabel(kObjResFlt, 41, 0), "Expanded RES_FLT-41");
    // RMT-52 is slot 1, which the file leaves empty.
    EXPECT_EQ(GetPointLabel(kObjRemote, 52, 0), g_remoteLabelText);

    // Loaded once per run: another controller kind is seen only after a reload.
    g_dualCoreActive = 1;
    // The slot is worked out on each call, so it moves from 195 to 205 at once, while the table
    // still holds the expanded file, which has a text there too.
    EXPECT_EQ(GetPointLabel(kObjResFlt, 41, 0), "Dual RES_FLT-41");
    // RMT-51 is slot 0 for either kind, so the old text shows that the dual-core file has not been
    // read yet.
    EXPECT_EQ(GetPointLabel(kObjRemote, 51, 0), "RMT fifty-one is a ");
    // A third argument of 1 forces the reload, which now picks the file by the changed controller
    // kind.
    EXPECT_EQ(GetPointLabel(kObjRemote, 51, 1), "Dual RMT-51") << "a remote point's reload needs no dialog";
    EXPECT_EQ(g_labelCacheLoaded, 1);
}

// A row that names two points (the PLC editor's report does it all the time)
// shows both names: each answer is a copy, not a shared buffer the next call
// overwrites.
TEST_F(GetPointLabelTest, TwoNamesInOneRowStayApart) {
    // Both answers must be alive at once as arguments of one call; a shared buffer would print the
    // same name twice.
    EXPECT_EQ(
        Format("%s|%s", GetPointLabel(kObjRemote, 51, 0).c_str(), GetPointLabel(kObjRemote, 255, 0).c_str()),
        "RMT fifty-one is a |RMT 255");
    EXPECT_EQ(Format("%s|%s", GetPointLabel(kObjKByte, 1, 0).c_str(), GetPointLabel(kObjKByte, 2, 0).c_str()),
              "K_BYTE   Val.=0|K_BYTE   Val.=1");
}

TEST_F(GetPointLabelTest, MissingFileLeavesRemoteNamesEmpty) {
    g_ProyectoTq8 = folder / "elsewhere";
    // The failed load leaves an empty table, so a remote point answers an empty string, not the
    // four spaces of a cache miss.
    EXPECT_EQ(GetPointLabel(kObjRemote, 51, 0), "");
}

TEST_F(GetPointLabelTest, FactoryTestAndLabelEditorAnswerThePreviousText) {
    g_pointLabelText = "previous";
    g_labelCacheLoaded = 0; // would run the dialog
    g_factoryTestMode = 1;
    // Even with a reload asked for, factory test mode returns before any loading, for cache and
    // remote points alike.
    EXPECT_EQ(GetPointLabel(kObjAI, 1, 1), "previous");
    EXPECT_EQ(GetPointLabel(kObjRemote, 51, 0), "previous");
    EXPECT_EQ(g_remoteLabelsLoaded, 0) << "nothing is loaded in factory test mode";
    EXPECT_EQ(g_labelCacheLoaded, 0);

    g_factoryTestMode = 0;
    g_labelEditorActive = 1;
    EXPECT_EQ(g_labelDialogSuspended, 1) << "one flag under both names";
    // The label editor holds back only the cache look-ups, whose load could open the dialog;
    // remote names come from files and need none.
    EXPECT_EQ(GetPointLabel(kObjAI, 1, 1), "previous");
    EXPECT_EQ(GetPointLabel(kObjRemote, 51, 0), "RMT fifty-one is a ") << "remote names still answer";
    EXPECT_EQ(g_labelCacheLoaded, 0);
}

} // namespace
