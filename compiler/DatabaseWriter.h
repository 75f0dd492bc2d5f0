#pragma once
// The second half of stage 6: the project section files a compile produces,
// from the decoded PLC blocks and the object lines of "script.lkr". Each file
// keeps the layout that the dialog owning it reads (the first line skipped,
// records read by position), with the compiler's own header lines.
//
// The files are written under temporary names and put in place together only
// when the whole stage succeeded, so a stage that stops leaves the previous
// section files as they were.
//
//   DatabaseWriter db(compiler, map);
//   if (db.Open()) return 1;                    // 226 / 89 reported
//   db.WriteBlock(0, 1, "END");                 // iteration 1, per decoded line
//   db.EepromLine(kObjADF, "ADF[005] 21.5");    // iterations 2..4
//   return db.Finish(true);                     // writes, then puts the files in place

#include <array>
#include <string_view>
#include <vector>

#include "compiler/CompilerState.h"
#include "compiler/Diagnostics.h"
#include "device/LogicBlock.h"
#include "device/SectionFile.h"

class TextFile;

class DatabaseWriter {
public:
    DatabaseWriter(CompilerState& compiler, TextFile& map);

    // Resets the stage's tables and flags and opens the section files: 0, or
    // the result of ReportCompileError after 226 and 89.
    int Open();

    // Iteration 1: the block decoded last (m_decodedInstruction) as instruction
    // `number` of its PLC; `plcSwitch` is the PLC a changed marker selected, 0
    // none. 0, or the reported error (74, 89, 205).
    int WriteBlock(int plcSwitch, int number, std::string_view mnemonic);

    // The object lines of iterations 2 to 9 ("ADF[005] 21.500000" ...): 0, or
    // the reported error.
    int EepromLine(int type, std::string_view line); // type ADF, ADI or ADB
    int ScheduleLine(std::string_view line);
    int LabelLine(std::string_view line);
    int TrendLine(std::string_view line);

    // After the last iteration: writes every file and, when `commit`, puts them
    // in place (0, or the reported 89); otherwise drops them and returns 0.
    int Finish(bool commit);

private:
    int Fail(CompileError code);
    SectionFileWriter& File(int section) { return files_[static_cast<std::size_t>(section)]; }
    bool IsOpen(int section) const { return open_[static_cast<std::size_t>(section)]; }
    bool OpenSection(int section);
    void AddBlock(int number, const LogicBlock& block);
    void WriteLogicFiles();
    void WriteDataRegisters();
    void WriteSchedules();
    void WriteTrends();
    void WriteRemotes();
    void WriteExpandedRemotes(int activeExpanded, int activeRf);
    void WriteLabels();
    void WriteWireless();
    void WriteCalibration();
    void DropEmptySections();
    int Commit();

    CompilerState& c_;
    TextFile& map_;
    std::array<SectionFileWriter, kSectionCount> files_;
    std::array<bool, kSectionCount> open_{};
    std::array<std::vector<LogicBlock>, kPlcCount + 1> blocks_; // per PLC 1..3
    std::array<bool, kPlcCount + 1> plcUsed_{};
    int plc_ = 1;              // the PLC whose blocks are being written
    int expected_ = 1;         // its next block number
    int expandedSection_ = -1; // the expanded-remote file of the configuration; -1 none
    std::vector<int> dropped_; // sections a command-line run leaves without a file
};
