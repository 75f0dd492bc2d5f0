// Benchmarks work in folders of their own: two runs at once neither share one nor
// delete each other's.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>

#include "bench/BenchFolder.h"
#include "tests/shell/ProgramRunner.h"

namespace {

TEST(BenchFolder, EachRunHasAFreshFolderOfItsOwn) {
    const std::string first = PrivateBenchFolder("doc_bench");
    const std::string second = PrivateBenchFolder("doc_bench");
    EXPECT_NE(first, second);
    EXPECT_TRUE(std::filesystem::is_directory(first));
    EXPECT_TRUE(std::filesystem::is_empty(second));
    EXPECT_TRUE(std::filesystem::path(first).filename().string().starts_with("doc_bench-"));
    // The second folder must outlive the removal of the first, which would fail if they were one
    // folder or nested.
    std::filesystem::remove_all(first);
    EXPECT_TRUE(std::filesystem::is_directory(second));
    std::filesystem::remove_all(second);
}

TEST(BenchFolder, TwoRunsAtOnceBothFinish) {
    const std::map<std::string, std::optional<std::string>> env;
    const std::string here = std::filesystem::temp_directory_path().string();
    // Both programs are started before either is waited for, so that their runs can overlap.
    // Waiting for the first before starting the second would test nothing about sharing.
    Program first({COMPILE_BENCH_PATH, "--repeat", "1"}, env, here);
    Program second({COMPILE_BENCH_PATH, "--repeat", "1"}, env, here);
    // ASSERT ends the test here, so Wait is not reached for a program that did not start.
    ASSERT_TRUE(first.Started() && second.Started());
    EXPECT_EQ(first.Wait(100000), 0) << first.Output();
    EXPECT_EQ(second.Wait(100000), 0) << second.Output();
}

} // namespace
