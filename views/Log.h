#pragma once
// CLog: the controller's historic event log (table 0x6A), a circular log of up
// to 200 entries, five at a time; paged, erased, and exported to "LOG.INI" in
// the current folder, which then opens in the text viewer.

#include <string>

#include "device/DeviceDialog.h"

inline constexpr int kLogEntries = 200;
inline constexpr int kLogLines = 5;

// One entry as the controller keeps it.
struct LogEntry {
    int kind = 0; // 1 a stored entry; anything else ends the stored entries
    int hour = 0;
    int minute = 0;
    int day = 0;
    int month = 0;
    int code = 0;  // as received
    int shown = 0; // as shown: the code when it is 23 or less, else 0
    int p1 = 0;
    int p2 = 0;
    int p3 = 0;
};

// --- record formats ---

// 200 when the log has wrapped (a tail) or the head is 200, else the head.
int LogEntryCount(int head, int tail);
const char* LogEventName(int code); // codes 0..23; any other is "UNKNOWN"
std::string LogScreenLine(int number, const LogEntry& entry);
std::string LogFileLine(int number, const LogEntry& entry); // month by name in the current language
std::string LogScreenEnd(int number);                       // "End (%d)"
std::string LogFileEnd(int number);                         // "[End (%d)]"
std::string LogFileStart();                                 // "[Start event log]"

class CLog : public CDeviceDialog {
public:
    CLog();

    BOOL OnInitDialog() override;

    // Reads the header (mode 1, number 0) or entry `number` (mode 0) into the members.
    int ReadLogEntry(int mode, int number);

protected:
    void OnCancel() override { CloseDeviceDialog(*this); }

private:
    void Refresh();
    void ExportLog();
    void EraseLog();
    void ShowHelp();
    void OnBackOne();
    void OnForwardOne();
    void OnBackFive();
    void OnForwardFive();

    // live state
    int m_firstEntry = 0;  // the lines show entries m_firstEntry+1 .. +5
    BYTE m_readErrors = 0; // failed reads in a row
    int m_entryCount = 0;
    int m_head = 0;
    int m_tail = 0;
    LogEntry m_entry;          // the last entry read
    bool m_lastReadOk = false; // the last read got its record
    CProgressCtrl m_progress;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
