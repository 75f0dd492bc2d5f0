// The compiler's script reader: the bytes as a script file, read line by line as
// the compile's first stage reads it (at most 999 characters a line, the text cut
// at a zero byte, a line over 900 characters ending the file) through the line
// routine into the listing. Whatever the file holds, every line is taken or
// refused with its error, and the statement's listing and tokens keep their bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "compiler/CompilerState.h"
#include "compiler/Keywords.h"
#include "compiler/Preprocessor.h"
#include "platform/io/TextFile.h"
#include "state/RunMode.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

std::string g_folder;

void CheckStatementBounds(const CompilerState& c) {
    FUZZ_CHECK(c.m_tokenCount >= 0 && c.m_tokenCount <= kMaxTokens);
    FUZZ_CHECK(c.m_listingLine.size() <= static_cast<std::size_t>(kMaxListingLine));
    for (const std::string& token : c.m_tokens)
        FUZZ_CHECK(token.size() <= static_cast<std::size_t>(kMaxTokenLength) + 4);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // In memory where the machine has it: the reader is fuzzed, not the disk.
    const std::filesystem::path scratch =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (scratch / "celmora-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    g_folder = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_folder, ignored);
    });
    // A command-line run that asks nothing: errors go into the listing only.
    g_commandLineMode = 1;
    g_quietMode = 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = g_folder + "/script_1.txt";
    {
        std::ofstream script(path, std::ios::binary | std::ios::trunc);
        script.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // One compiler for the run: a script file's reading starts from its source
    // position and the English keywords, as the driver leaves them.
    static const auto compiler = [] {
        auto made = std::make_unique<CompilerState>();
        ResetCompileState(*made);
        return made;
    }();
    CompilerState& c = *compiler;
    static_cast<SourcePosition&>(c) = {};
    LoadKeywordTable(c, kLanguageEnglish);
    // The listing goes nowhere: what the reader takes is checked, not the text.
    static TextFile pre("/dev/null", TextMode::Append);
    TextFile source;
    FUZZ_CHECK(source.Open(path, TextMode::Read));
    c.m_fileNumber = 1;
    c.m_fileLine = 1;
    c.m_globalLine = 1;
    std::string line;
    while (source.Gets(line, 1000)) {
        CleanSourceLine(line);
        if (c.m_fileLine == 1) (void)SetScriptLanguage(c, line, pre);
        if (line.size() > static_cast<std::size_t>(kMaxSourceLine)) break;
        const int result = ListSourceLine(c, pre, line);
        FUZZ_CHECK(result == 0 || result == 1);
        CheckStatementBounds(c);
        if (result != 0) break; // a failed line stops the reading of its file
    }
    const int end = EndSourceFile(c, pre);
    FUZZ_CHECK(end == 0 || end == 1);
    return 0;
}
