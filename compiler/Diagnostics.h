#pragma once
// The compiler's diagnostics as data: one fixed English text per error code
// 1..234, each with the name callers raise it by (compiler/CompileErrors.def),
// the longer ready texts some callers print instead, and the messages of the
// compile driver in six languages. Every stage reports through
// ReportCompileError into the file it is writing. No error text is written
// anywhere else.

#include <array>
#include <string>
#include <string_view>

struct CompilerState;
class TextFile;

// The errors by name: kErrTokenDecode is error 6. A stage that refuses returns
// the name; kNoCompileError is no refusal.
enum CompileError : int {
    kNoCompileError = 0,
#define COMPILE_ERROR(number, name, text) kErr##name = number,
#include "compiler/CompileErrors.def"
#undef COMPILE_ERROR
};
inline constexpr int kLastErrorCode = kErrFloatConstantRange;

// Index = code; entry 0 is empty (no such code). Windows-1252 text.
extern const std::array<std::string_view, kLastErrorCode + 1> kCompileErrorText;

// "***** ERROR [%03d]:\t %s *****" with the code's text, or with
// "UKNOWN ERROR CODE [%d]" for a code outside 1..234.
std::string CompileErrorLine(int code);

// Ready texts, handed to ReportCompileError with their code.
std::string ReadyTextLostLines();                                            // code 5
std::string ReadyTextTokenDecode(std::string_view token);                    // code 6
std::string ReadyTextKeyword(int keyword, std::string_view keywordText);     // code 8
std::string ReadyTextDatabaseVariable(std::string_view token);               // code 19
std::string ReadyTextLabelIsKeyword(std::string_view label, bool shortForm); // code 20
std::string ReadyTextFirstToken(std::string_view token, int line, int scriptFile,
                                bool gatewayScope); // code 25
std::string ReadyTextFloatConstantRange(std::string_view token); // code 234

// The compile driver's refusal of calls across PLCs for a controller below firmware 3.13.
std::string_view CrossPlcCallFirmwareText();

// Writes the error line (the ready text when one is given, else the table text)
// into the stage's file, with the banner before the first error of the compile
// and the truth-table line after codes 143, 228, 230 and 232, and shows the line
// in a message box unless g_quietMode. Returns 1, so a stage can return it.
int ReportCompileError(CompilerState& compiler, TextFile& file, CompileError code,
                       std::string_view readyText = {});

// Messages of the compile driver in six languages.
enum class DriverMessage {
    LanguageChangedTwice, // a second language directive in one compile; %s the script file
    FileOpenError,        // a file of the compile cannot be opened or created; %s its path
    CompiledNoErrors,     // the summary; six %s, its parts
    DownloadQuestion,     // "Do you want to download controller?"
    NoChanges,            // nothing changed, nothing to download
    OpenPlcEditor,        // after the download: open the PLC editor?
    FirmwareTooOld,       // the download needs firmware 2.68
    TypeMismatch,         // the configuration download was refused
    Com3NotDualCore,      // COM3 settings need an active dual core
    ModifiedSections,     // the label of the summary's changed sections
};
const std::string& DriverText(DriverMessage message);
