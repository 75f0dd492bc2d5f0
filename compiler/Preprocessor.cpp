/*
 * Turns physical source lines into listed statements. ListSourceLine completes the line end,
 * preProcessLine starts a new statement or carries on a continued one, and a LineScanner made for
 * that single line collects its tokens. Whatever must outlast a line (token slots, continued text,
 * continuation flag) lives in CompilerState, so lines have to come in file order through the same
 * state. Output waits until a scan leaves the flag clear; EndSourceFile catches a statement that
 * its file left open.
 */
#include "compiler/Preprocessor.h"

#include <algorithm>
#include <string_view>

#include "compiler/Diagnostics.h"
#include "compiler/Keywords.h"
#include "platform/io/TextFile.h"

namespace {

// Parentheses do not end a word: "(X)" gives the tokens "(" and "X)", while "( X )" gives three.
constexpr std::string_view kWordEnders = "+-*/=><!?\\";
constexpr std::string_view kOperators = "+*/<>=!"; // each also with "=" behind it
constexpr const char* kErrorMark = " * * * ERROR * * * \n";
constexpr std::size_t kCountField = 6; // "[%03d]\t" behind the line numbers

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool StartsWord(char c) {
    return (c >= 'A' && c <= 'Z') || IsDigit(c);
}

char At(const std::string& line, std::size_t at) {
    return at < line.size() ? line[at] : '\0';
}

std::size_t RunEnd(const std::string& line, std::size_t at) {
    while (at < line.size() && !IsBlank(line[at]))
        ++at;
    return at;
}

void UpperCase(std::string& line) {
    for (char& c : line)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

// The pending statement as its listing line shows it, for an error that ends it.
void WriteStatementMark(TextFile& file, const CompilerState& compiler) {
    file.Puts("\n@---> " + compiler.m_listingLine + compiler.m_continuedText + "\n* * * ERROR * * * \n");
}

class LineScanner {
public:
    LineScanner(CompilerState& compiler, TextFile& file, std::string& line)
        : c_(compiler), file_(file), line_(line) {}

    int Run();

private:
    // No bound check here: Run tests the count at the start of each pass, and a pass stores at
    // most one token.
    void Store(std::string text) {
        c_.m_tokens[static_cast<std::size_t>(c_.m_tokenCount++)] = std::move(text);
    }
    // The listing line with `more` text must stay within its buffer, its line end included.
    bool Fits(std::string_view more) const {
        const bool endsLine = more.empty() ? c_.m_continuedText.ends_with('\n') : more.ends_with('\n');
        // Finish appends a line end when the text has none, so one more character is reserved for
        // it.
        const std::size_t lineEnd = endsLine ? 0 : 1;
        return c_.m_listingLine.size() + kCountField + c_.m_continuedText.size() + more.size() + lineEnd <
               static_cast<std::size_t>(kMaxListingLine);
    }
    int Fail(CompileError code) {
        ReportCompileError(c_, file_, code);
        if (code == kErrPreprocessTokens)
            file_.Puts("\n@---> " + line_ + "\n* * * ERROR * * * \n");
        else
            WriteStatementMark(file_, c_);
        // Cleared so that the next line starts a statement of its own.
        c_.m_continuation = 0;
        return 1;
    }
    int Continue(std::size_t at);
    int Finish(const std::string& beforeComment);

    CompilerState& c_;
    TextFile& file_;
    std::string& line_;
};

int LineScanner::Run() {
    std::string beforeComment;
    std::size_t at = 0;
    // The pass at the very end of the line is needed too: it tests the token count once more, so a
    // statement holds at most kMaxTokens - 1 tokens, and it takes in the last line of a continued
    // statement.
    while (at <= line_.size()) {
        if (c_.m_tokenCount >= kMaxTokens) return Fail(kErrPreprocessTokens);
        if (at == line_.size()) {
            if (c_.m_continuation) {
                if (!Fits(line_)) return Fail(kErrLineTooLong);
                c_.m_continuedText += line_;
            }
            break;
        }
        const char ch = line_[at];
        const char next = At(line_, at + 1);
        if (ch == '/' && next == '/') {
            // On the last line of a continued statement only this part is listed; a single-line
            // statement keeps its comment in the listing. A backslash behind "//" is not reached
            // and continues nothing.
            beforeComment = line_.substr(0, at);
            break;
        }
        if (StartsWord(ch)) {
            const std::size_t runEnd = RunEnd(line_, at);
            const std::size_t ender = line_.find_first_of(kWordEnders, at);
            // find_first_of gives npos when nothing matches, so min then picks the end of the run.
            // "AI_5>=10" is cut into "AI_5", ">=" and "10".
            const std::size_t end = std::min(runEnd, ender);
            Store(line_.substr(at, end - at));
            at = end;
        } else if (ch == '[' || ch == '{' || (ch == '-' && IsDigit(next))) {
            // Only a blank ends this run, so operators, "//" or a backslash inside it stay in the
            // token. "A-1" gives "A" and "-1", but "A - 1" gives "A", "-" and "1".
            const std::size_t end = RunEnd(line_, at);
            Store(line_.substr(at, end - at));
            at = std::min(end + 1, line_.size()); // past the character that ended the run
        } else if (ch == '-' || kOperators.find(ch) != std::string_view::npos) {
            const std::size_t length = next == '=' ? 2 : 1;
            Store(line_.substr(at, length));
            at += length;
        } else if (ch == '(' || ch == ')') {
            Store(std::string(1, ch));
            ++at;
        } else if (ch == '\\') {
            return Continue(at);
        } else {
            ++at;
        }
    }
    return Finish(beforeComment);
}

// The statement goes on in the next physical line.
int LineScanner::Continue(std::size_t at) {
    c_.m_continuation = 1;
    line_.resize(at);
    if (!Fits(line_)) return Fail(kErrLineTooLong);
    c_.m_continuedText += line_;
    return 0;
}

int LineScanner::Finish(const std::string& beforeComment) {
    if (c_.m_continuation && !Fits(beforeComment)) return Fail(kErrLineTooLong);
    c_.m_listingLine += Format("[%03d]\t", c_.m_tokenCount);
    if (!c_.m_continuation) {
        c_.m_listingLine += line_;
        return 0;
    }
    c_.m_continuation = 0;
    c_.m_listingLine += c_.m_continuedText + beforeComment;
    // A comment takes the line end away with it; Fits has already counted the one added here.
    if (!c_.m_listingLine.ends_with('\n')) c_.m_listingLine += '\n';
    return 0;
}

} // namespace

int preProcessLine(CompilerState& compiler, TextFile& stageFile, std::string& line) {
    if (!compiler.m_continuation) {
        compiler.m_listingLine =
            Format("[%02d][%04d][%04d]-", compiler.m_fileNumber, compiler.m_globalLine, compiler.m_fileLine);
        compiler.m_continuedText.clear();
        compiler.m_tokenCount = 0;
    }
    // The counters move after the listing prefix is made, so it carries the numbers of the
    // statement's first line, while continued lines are still counted.
    ++compiler.m_globalLine;
    ++compiler.m_fileLine;
    UpperCase(line);
    return LineScanner(compiler, stageFile, line).Run();
}

void CleanSourceLine(std::string& line) {
    if (const std::size_t zero = line.find('\0'); zero != std::string::npos) line.resize(zero);
    std::replace(line.begin(), line.end(), '\r', ' ');
}

int ListSourceLine(CompilerState& compiler, TextFile& stageFile, std::string& line) {
    if (!line.ends_with('\n')) line += '\n';
    if (preProcessLine(compiler, stageFile, line) != 0) return 1;
    if (!compiler.m_continuation) {
        stageFile.Puts(compiler.m_listingLine);
        printTokens(compiler, stageFile);
    }
    return 0;
}

void printTokens(CompilerState& compiler, TextFile& stageFile) {
    if (compiler.m_tokenCount >= kMaxTokens) {
        ReportCompileError(compiler, stageFile, kErrPrintTokens);
        stageFile.Puts(kErrorMark);
        return;
    }
    for (int i = 0; i < compiler.m_tokenCount; ++i)
        stageFile.Puts(Format("TOKEN {%02d-%02d}   ", i + 1, compiler.m_tokenCount) +
                       compiler.m_tokens[static_cast<std::size_t>(i)] + "\n");
}

int EndSourceFile(CompilerState& compiler, TextFile& stageFile) {
    if (!compiler.m_continuation) return 0;
    ReportCompileError(compiler, stageFile, kErrUnexpectedEndOfFile);
    WriteStatementMark(stageFile, compiler);
    compiler.m_continuation = 0;
    return 1;
}

int TranslateKeyword(CompilerState& compiler, int language, std::string word, std::string& out) {
    LoadKeywordTable(compiler, language);
    // Set before the lookup, so that each early return and an empty slot leave the word itself in
    // out.
    out = word;
    const int number = FindKeywordNumber(compiler, word);
    if (number <= 0 || number >= kKeywordSlots || number == kKwConfig) return number;
    const std::string& translated = g_keywordTable[static_cast<std::size_t>(number)];
    if (!translated.empty()) out = translated;
    return number;
}
