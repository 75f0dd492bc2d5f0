#pragma once
// The command-line batch mode: where the main window's start-up hands over when
// the program was started with arguments. It parses the arguments (a project
// folder, an address and one action), makes the rest of the program talk to the
// console and the status files instead of asking, drives the same dialogs a
// person would, and ends the process with an exit code: it never returns.
//
// Exit codes beyond the documented table: 15 also ends an action whose service
// is not in this build (compile and download, -clear:, file_s:,
// file_r:, -GTW7_MSTP_DIAG) and a save or restore that selected a section whose
// dialog is not in this build; 100 also ends a save or restore in which a
// section dialog reported a failure. Texts longer than their fields are refused,
// never cut: a host with 13, a project folder, a status folder or a transfer file
// name with 22, as is a transfer file name that would leave the project folder.

#include <optional>
#include <string>
#include <string_view>

class CCelmoraDlg;

[[noreturn]] void RunBatchMode(CCelmoraDlg& mainWindow);

// --- the parts of the grammar, pure ---

// A number as the command line reads one (atoi): leading blanks, a sign and the
// digits that follow; saturates instead of overflowing.
int CliNumber(std::string_view text);

// Link kinds of an address.
enum CliLinkKind : int { kCliLinkNone = 0, kCliLinkSerial = 1, kCliLinkIp = 2, kCliLinkEmulator = 3 };

// The text after "address:", "-address:" or "-a:".
struct CliAddress {
    int gtw7Port = 0;        // 0 none, 1 COM1, 2 COM2 of the gateway
    bool gtw7Direct = false; // "ET/": the gateway's own database
    std::string host;        // up to the next "/"
    int busAddress = 0;      // as given (the emulator then uses 255)
    int linkKind = kCliLinkNone;
    int portNumber = 0; // serial: n of "COMn"
};
// Parses an address; on failure returns false with the console text that
// refuses it (exit code 13).
bool ParseCliAddress(std::string_view text, CliAddress& address, std::string& refusal);

// A database expression: the text after "db_test", "db_wait" or "db_set",
// such as ":AI-3>=20:30".
struct DbExpression {
    int type = 0;   // object type 1..11
    int number = 0; // one-based object number 1..256
    int op = 0;     // 13 >, 14 >=, 15 <, 16 <=, 17 =, 18 !=; 0 none: never true
    int value = 0;
    int timeout = 0;       // seconds, 0..999
    std::string valueText; // after the operator, up to a ":" or the end
};
// 0 parsed; 1 wrong separators or type, 2 number outside 1..256, 3 time-out outside 0..999.
int ParseDbExpression(std::string_view text, DbExpression& expression);
// The value db_set writes: the whole value text as a number (C locale) that the
// object's type holds; nothing for any other text, which is refused before a
// frame is sent (no low bits of a larger value, no wrapped negative).
std::optional<float> DbSetValue(const DbExpression& expression);
// The value db_test and db_wait compare with, from the value text as CliNumber
// reads it but with its fraction: a float object's (AI, AO, DF, RF) as written; any
// other object holds whole numbers only, and a fraction for it gives nothing, to be
// refused as db_set refuses it, rather than cut off into a test that the written
// comparison does not pass. Nothing also for a number beyond single precision.
std::optional<float> DbTestValue(const DbExpression& expression);
// The comparison of a read value with the expression's value, as single-precision floats.
bool CompareDbValue(float read, int op, float value);
