#pragma once
// Blocks written the way the tables of cases read: type, then p1..p9, the
// values not given left 0.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "device/LogicBlock.h"
#include "platform/io/Clock.h"
#include "platform/io/TextFile.h"
#include "plc/LogicFile.h"

inline LogicBlock Block(std::initializer_list<int> values) {
    LogicBlock block;
    int i = 0;
    for (int v : values)
        block[i++] = v;
    return block;
}

// A section file as the backup writes it: lines ending in CR LF.
inline std::string SectionText(const std::vector<LogicBlock>& blocks) {
    std::string text;
    for (const std::string& line : LogicSectionLines(blocks))
        text += line + "\r\n";
    return text;
}

// 15 March 2024, 09:41:37: a time whose seconds are odd.
inline LocalTime March15th2024() {
    LocalTime time;
    time.year = 2024;
    time.month = 3;
    time.day = 15;
    time.hour = 9;
    time.minute = 41;
    time.second = 37;
    return time;
}

// `text` against its golden file; with CELMORA_UPDATE_GOLDENS=1 in the
// environment the file is written first (the diff is then reviewed).
inline void ExpectGolden(const std::filesystem::path& file, const std::string& text) {
    if (std::getenv("CELMORA_UPDATE_GOLDENS")) {
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(WriteTextFile(file.string(), text)) << file;
    }
    std::string expected;
    ASSERT_TRUE(ReadTextFile(file.string(), expected)) << file;
    EXPECT_EQ(text, expected) << file;
}
