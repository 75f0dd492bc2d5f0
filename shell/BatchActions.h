#pragma once
// The command line's actions, one row each: the words that ask for it, the
// parser of what follows its word, the checks that refuse it and the runner
// that does it. BatchMode.cpp reads the arguments, refuses, sets up the link and
// identifies the controller by these rows; it names no action itself.
//
// A new action is a new row in kActions: its code (what g_cliAction holds), its
// words, its refusals in the order they are checked, whether the controller is
// identified before it runs, and its runner (a row without one does not build);
// its lines in the help text of BatchMode.cpp. The runner, in BatchActions.cpp
// beside the others, drives the dialog unattended, as a person would, and ends
// the run itself, with FinishBatchRun (its text, "Press any key to continue" and
// the exit code) or EndProcess: it never returns. The refusals are all checked
// before any link work.

#include <span>
#include <string>
#include <string_view>

#include "state/RunMode.h"

// What a run's arguments gave, for the parsers and the runners.
struct BatchRunContext {
    int action = kNoAction;
    std::string operand;       // what followed the word of a word-with-operand action
    bool saveAll = false;      // "-all"
    bool projectGiven = false; // a project folder with its project.tq8
    bool addressGiven = false;
};

// What an action needs before anything else happens.
enum class BatchNeed { None, Folder, Address };
struct BatchRefusal {
    BatchNeed need = BatchNeed::None;
    const char* text = nullptr; // the console and status text when it is missing
    int exitCode = 0;
};

struct BatchActionRow {
    int code = kNoAction;
    const char* name = "";          // the action's name, for people reading the rows
    std::string_view words[3] = {}; // any case; empty: unused
    bool operand = false;           // the word starts the argument and the rest is its operand
    const char* requested = "";     // the console line once the action is asked for
    // Takes the operand, and whatever else the word sets; may end the run (exit code 22).
    void (*parse)(std::string_view operand, BatchRunContext& context) = nullptr;
    // Once every argument is read, before the refusals: may turn the action into another.
    void (*settle)(BatchRunContext& context) = nullptr;
    BatchRefusal refusals[2] = {}; // in the order they are checked
    bool checksLink = false;       // with an address: the controller answers once, else exit code 100
    bool ownFirmware = false;      // takes the program's own version for the firmware, asks nobody
    void (*run)(BatchRunContext& context) = nullptr; // every row has one
};

// Every action, and the one an argument asks for (with its operand), or the row of a code.
std::span<const BatchActionRow> BatchActions();
const BatchActionRow* MatchBatchAction(std::string_view argument, std::string_view& operand);
const BatchActionRow* BatchActionOf(int code);

// --- what the parsers and runners share with the run ---

inline constexpr const char* kBatchPressAnyKey = "Press any key to continue\n";
inline constexpr const char* kBatchIdentifyFrame = ">aa09cc\r";
// The text, "Press any key to continue" and the exit code.
[[noreturn]] void FinishBatchRun(const std::string& text, int code);
// The same, with the text reported in the status files first (percentage 0).
[[noreturn]] void RefuseBatchRun(const std::string& text, int code);
// Identifies the controller once; 0 when it answered with an identity.
int IdentifyForBatchRun(std::string& reply);
