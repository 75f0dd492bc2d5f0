// The memory-sharing map as pure tables: the stored codes as options, the rule
// for the alternate labels, the map written, the script storage areas and the
// texts the dialog shows.

#include <gtest/gtest.h>

#include "config/MemorySharingMap.h"

namespace {

// Builds a nine-byte map that counts as written, with the three segment codes in bytes 6 to 8 and
// zero between. Byte 0 needs kMapWritten even when the codes themselves are 0xFF, as in the erased
// case.
MemoryMap WithCodes(int seg1, int seg2, int seg3) {
    MemoryMap map{};
    map.fill(0);
    map[0] = kMapWritten;
    map[6] = static_cast<std::uint8_t>(seg1);
    map[7] = static_cast<std::uint8_t>(seg2);
    map[8] = static_cast<std::uint8_t>(seg3);
    return map;
}

struct DecodeCase {
    const char* name;
    // Codes are what the controller stores, options are what the dialog offers, and the two
    // numberings differ: code 5 is option 3 in segment 1 but option 5 in segment 3.
    std::array<int, 3> codes;
    ControllerTraits controller;
    SegmentOptions options;
    bool conflict;
};

TEST(MemorySharingMap, StoredCodesOpenAsTheOptionsTheControllerCanHold) {
    const ControllerTraits plain{false, false, 0, 2.79f};
    const ControllerTraits dual{true, false, 0, 2.79f};
    const ControllerTraits nvram{false, true, 0, 2.79f};
    const ControllerTraits sms{false, false, kSmsControllerKind, 2.79f};
    const ControllerTraits old{false, false, 0, 2.75f};
    // A code's meaning depends on its segment and on the controller. Code 4 is PLC-2 in segment 3
    // at both firmwares, but in segment 2 it is PLC-3 from 2.76 and trends below. So {0, 4, 4}
    // opens as {0, 0, 4} at 2.75 and as {0, 2, 4} at 2.79. A choice the controller cannot hold
    // falls back to 0 and mostly raises the conflict flag; the e-mail code, segment 2's labels
    // beside the NVRAM and the erased bytes fall back silently.
    const DecodeCase cases[] = {
        {"trends", {0, 0, 0}, plain, {0, 0, 0}, false},
        {"script everywhere", {1, 1, 1}, plain, {1, 1, 1}, false},
        {"segment 1's script is the 32K one on a dual core", {1, 0, 0}, dual, {2, 0, 0}, false},
        {"segment 1's code 2 is its script", {2, 0, 0}, plain, {1, 0, 0}, false},
        {"PLC-3 by the old code", {0, 2, 0}, old, {0, 2, 0}, false},
        {"PLC-3 cannot stand beside the NVRAM", {0, 2, 0}, nvram, {0, 0, 0}, true},
        {"the e-mail storage reads as trends", {0, 0, 2}, plain, {0, 0, 0}, false},
        {"SMS on the SMS controller", {0, 0, 3}, sms, {0, 0, 3}, false},
        {"SMS elsewhere", {0, 0, 3}, plain, {0, 0, 0}, true},
        {"code 4 below 2.76", {0, 4, 4}, old, {0, 0, 4}, false},
        {"code 4 from 2.76", {0, 4, 4}, plain, {0, 2, 4}, false},
        {"PLC-2 cannot stand on a dual core", {0, 0, 4}, dual, {0, 0, 0}, true},
        {"labels in segment 1", {5, 0, 0}, plain, {3, 0, 0}, false},
        {"labels in segment 3", {0, 0, 5}, plain, {0, 0, 5}, false},
        {"segment 1's labels on a dual core", {5, 0, 0}, dual, {0, 0, 0}, true},
        {"segment 2's labels give way without a word", {0, 5, 0}, nvram, {0, 0, 0}, false},
        {"an erased map", {0xFF, 0xFF, 0xFF}, plain, {0, 0, 0}, false},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedSegments d =
            DecodeSegmentCodes(WithCodes(c.codes[0], c.codes[1], c.codes[2]), c.controller);
        EXPECT_EQ(d.options, c.options);
        EXPECT_EQ(d.conflict, c.conflict);
    }
}

TEST(MemorySharingMap, TheAlternateLabelsLieInOneSegmentAtMost) {
    struct Case {
        SegmentOptions before;
        bool dualCore, nvram;
        SegmentOptions after;
        bool conflict;
    };
    // Labels are option 3 in segments 1 and 2 but option 5 in segment 3. The order of preference
    // is segment 2, then 3, then 1, so {3, 3, 5} leaves {0, 3, 0}. With a dual core or the NVRAM
    // no segment may keep them. A set without labels, such as {1, 2, 4}, comes back untouched and
    // without a conflict.
    const Case cases[] = {
        {{3, 3, 5}, false, false, {0, 3, 0}, true}, // segment 2 keeps them
        {{3, 0, 5}, false, false, {0, 0, 5}, true}, // then segment 3 does
        {{3, 0, 0}, false, false, {3, 0, 0}, false}, {{3, 3, 5}, false, true, {0, 0, 0}, true},
        {{0, 3, 0}, true, false, {0, 0, 0}, true},   {{1, 2, 4}, true, true, {1, 2, 4}, false},
    };
    for (const Case& c : cases) {
        // The function changes its argument in place, so it works on a copy and both the return
        // value and the edited options are checked.
        SegmentOptions options = c.before;
        EXPECT_EQ(ResolveLabelConflicts(options, c.dualCore, c.nvram), c.conflict);
        EXPECT_EQ(options, c.after);
    }
}

TEST(MemorySharingMap, TheWrittenMapFollowsTheInstalledMemoriesAndTheOptions) {
    struct Case {
        const char* name;
        SegmentOptions options;
        int installed;
        bool priority;
        float firmware;
        MemoryMap map;
    };
    // The last three bytes are the options turned back into codes: segment 1's option 2 is stored
    // as 1, labels as 5, and PLC-3 as 4 at 2.79 but 2 at 2.75. Byte 2 marks the PLCs in its low
    // bits, 0x02 for PLC-3 and 0x03 when PLC-2 joins it. Byte 4 is set in the row with the
    // priority and byte 5 in the e-mail row. Option 3 means labels in segments 1 and 2 but SMS in
    // segment 3, hence 5, 5, 3.
    const Case cases[] = {
        {"dual core with bank 4", {2, 0, 0}, 0x31, false, 2.79f, {0xCD, 0x80, 0, 0x21, 0, 0, 1, 0, 0}},
        {"64K base", {0, 1, 0}, 0x03, false, 2.79f, {0xCD, 0x40, 0x30, 0x0A, 0, 0, 0, 1, 0}},
        {"NVRAM", {0, 0, 1}, 0x41, false, 2.79f, {0xCD, 0x20, 0x0C, 0x14, 0, 0, 0, 0, 1}},
        {"base with both PLCs", {0, 2, 4}, 0x01, false, 2.79f, {0xCD, 0, 0x03, 0, 0, 0, 0, 4, 4}},
        {"PLC-3 below 2.76", {0, 2, 0}, 0x01, false, 2.75f, {0xCD, 0, 0x02, 0, 0, 0, 0, 2, 0}},
        {"nothing installed: the priority", {1, 0, 0}, 0x00, true, 2.79f, {0xCD, 0, 0, 0x01, 1, 0, 1, 0, 0}},
        {"e-mail", {0, 0, 2}, 0x01, false, 2.79f, {0xCD, 0, 0, 0, 0, 1, 0, 0, 2}},
        {"labels and SMS", {3, 3, 3}, 0x01, false, 2.79f, {0xCD, 0, 0, 0, 0, 0, 5, 5, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EncodeMemoryMap(c.options, c.installed, c.priority, c.firmware), c.map);
    }
}

TEST(MemorySharingMap, ScriptStorageAreasAndTheirText) {
    const MemoryFlags nvram{false, false, false, true, false};
    // Area 0 belongs to the added memory and areas 1 to 3 to the segments. An area holds its used
    // flag, bank, start, end and size, with a KB counted as 1000 bytes: 21000 - 5000 is 16. The
    // total is 16 + 8 + 4 = 28, as segment 3 stays on trends.
    ScriptAreas s = ComputeScriptAreas(nvram, {1, 1, 0});
    EXPECT_EQ(s.totalKb, 28);
    EXPECT_EQ(s.areas[0], (StorageArea{true, 4, 5000, 21000, 16}));
    EXPECT_EQ(s.areas[1], (StorageArea{true, 0, 10000, 18000, 8}));
    EXPECT_EQ(s.areas[2], (StorageArea{true, 0, 18000, 22000, 4}));
    EXPECT_FALSE(s.areas[3].used);
    EXPECT_EQ(s.text, "Total space for script storage: 28 KB\n\n"
                      "Segment-0\txID:[4]-[0x1388-0x5208] size 16 KB\n"
                      "Segment-1\txID:[0]-[0x2710-0x4650] size  8 KB\n"
                      "Segment-2\txID:[0]-[0x4650-0x55F0] size  4 KB\n\n");

    // The second expansion counts 20 KB for a range of 21900 bytes.
    s = ComputeScriptAreas({false, false, true, false, false}, {0, 0, 0});
    EXPECT_EQ(s.totalKb, 20);
    // The area's own line gives the range in whole thousands, (22000 - 100) / 1000 = 21, so it
    // differs from the total above it.
    EXPECT_EQ(s.text,
              "Total space for script storage: 20 KB\n\nSegment-0\txID:[3]-[0x0064-0x55F0] size 21 KB\n\n");

    // With the first two flags set, a segment given to scripts offers 32 KB in a bank of its own,
    // where the NVRAM case had 8 and 4 KB in bank 0. Segment 1 needs option 2 for this.
    s = ComputeScriptAreas({true, true, false, false, false}, {2, 1, 1});
    EXPECT_EQ(s.totalKb, 16 + 32 + 32 + 32);
    EXPECT_EQ(s.areas[0], (StorageArea{true, 0, 37768, 53768, 16}));
    EXPECT_EQ(s.areas[1], (StorageArea{true, 1, 34, 32034, 32}));
    EXPECT_EQ(s.areas[2], (StorageArea{true, 2, 34, 32034, 32}));
    EXPECT_EQ(s.areas[3], (StorageArea{true, 4, 32770, 64770, 32}));

    // PLC options give no script storage, and without an area the text is replaced as a whole.
    s = ComputeScriptAreas({}, {0, 2, 4});
    EXPECT_EQ(s.totalKb, 0);
    EXPECT_EQ(s.text, "No space available for script storage, try sharing some trend graph space");
}

TEST(MemorySharingMap, TheInformationTextSumsWhatTheMemoriesHold) {
    const MemoryFlags base{};
    const SegmentOptions plcs{1, 2, 4};
    std::string text = MemoryInformationText({"Helvane-HV-TQ30P", 1, "192.168.1.100", 2.79f}, base, plcs,
                                             PlacementOf(plcs, base), 8);
    EXPECT_EQ(text, "Model: Helvane-HV-TQ30P\nController detected:\t[ID-1]\nIP address:   [ 192.168.1.100 ]\n"
                    "Firmware version:\t[2.79]\nDatabase memory:\t[ 32K ]\n-------------------------\n\n"
                    "Trends available: 0 of 16 \n-------------------------\n"
                    "Graphic trends 1..8:   \t[ - ]\nGraphic trends 9..12:  \t[ - ]\n"
                    "Graphic trends 13..16: \t[ - ]\n\nPLC instructions available: 1200\n"
                    "-------------------------\nPLC1 in basic memory:  \t[ Yes ]\n"
                    "PLC2 in basic memory:  \t[ Yes ]\nPLC3 in basic memory:  \t[ Yes ]\n\n"
                    "Other memory use:\n-------------------------\nScript storage available:\t8K\n"
                    "E-mails available:\t0\nSMS text messages:\t0");

    const MemoryFlags all{true, true, true, true, true};
    const SegmentOptions trendsAndSms{0, 0, 3};
    // Segment 3 carries trends 13 to 16, so giving it to SMS leaves 16 - 4 = 12. The other two
    // segments stay on trends.
    text = MemoryInformationText({"TQ8 eco", 10, "192.168.1.100", 3.2f}, all, trendsAndSms,
                                 PlacementOf(trendsAndSms, all), 36);
    EXPECT_NE(text.find("IP address:   [ No SPI bus ]"), std::string::npos)
        << "no gateway SPI bus on kind 10";
    EXPECT_NE(text.find("Database memory:\t[ 360K ]"), std::string::npos);
    EXPECT_NE(text.find("Trends available: 12 of 16  (***)\n   (Extended trending available) \n"),
              std::string::npos);
    EXPECT_NE(text.find("PLC2 in core 1:        \t[ Yes ]\nPLC3 in dual core:     \t[ Yes ]\n"),
              std::string::npos);
    EXPECT_NE(text.find("SMS text messages:\t20"), std::string::npos);
}

TEST(MemorySharingMap, PlacementOfThePlcs) {
    // The first flag is PLC-2 in segment 3 and the second PLC-3 in segment 2. With the first
    // memory flag set, both PLCs move to the third and fourth places although no segment is given
    // to them.
    EXPECT_EQ(PlacementOf({0, 2, 4}, {}).Flags(), (std::array<int, 6>{1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(PlacementOf({0, 0, 0}, {true, false, false, false, false}).Flags(),
              (std::array<int, 6>{0, 0, 1, 1, 0, 0}));
}

} // namespace
