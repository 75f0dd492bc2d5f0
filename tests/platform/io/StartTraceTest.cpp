#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/io/StartTrace.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

// The setting is read once, at the first step: this is the only test of the
// program that traces.
TEST(StartTrace, AppendsEachStepWithTheSecondsSinceTheProcessBegan) {
    TempFolder folder;
    const std::string file = folder.Path() + "/trace.txt";
    ::setenv("CELMORA_START_TRACE", file.c_str(), 1);
    TraceStartStep("main");
    TraceStartStep("first window drawn");
    ::unsetenv("CELMORA_START_TRACE");

    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    const std::regex form("\\[(\\d+)\\] (\\d+\\.\\d{3}) s (.*)");
    std::vector<double> seconds;
    const char* steps[] = {"main", "first window drawn"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, form)) << lines[i];
        EXPECT_EQ(std::stoi(m[1]), ::getpid());
        EXPECT_EQ(m[3], steps[i]);
        seconds.push_back(std::stod(m[2]));
    }
    // Counted from the process's start, not from the first step: the test
    // program ran a while before it, and well under an hour.
    EXPECT_GE(seconds[0], 0.0);
    EXPECT_LT(seconds[0], 3600.0);
    EXPECT_GE(seconds[1], seconds[0]);
}

} // namespace
