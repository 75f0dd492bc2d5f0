#pragma once
// The link's diagnostic logs: fixed files in the TQ8 folder, each entry appended
// and flushed at once (Windows text mode, so "\n" becomes CR LF); a log stays
// open while the run goes on, and is opened afresh when it was removed or moved
// away. When the folder does not exist nothing is logged and nothing fails.
//
// Frames and replies that carry the controller's passwords (the unlock write of
// the access table, the EEPROM bytes of the three level passwords) go into every
// log with those bytes masked.

#include <string>
#include <string_view>

#include "platform/io/Clock.h"

// Log files, in the form the program names them; LinkLogPath maps them.
inline constexpr const char* kCommSeqLog = "c:\\helvane\\tq8\\CommSeq.LOG";
inline constexpr const char* kCommOkLog = "c:\\helvane\\tq8\\CommOK.LOG";
inline constexpr const char* kCommErrLog = "c:\\helvane\\tq8\\CommErr.LOG";
inline constexpr const char* kIpDebugLog = "c:\\helvane\\TQ8\\IP-DBG.LOG";
inline constexpr const char* kIpBridgeLog = "c:\\helvane\\tq8\\IP-Opto_bridge.LOG";
inline constexpr const char* kEmulatorLog = "c:\\helvane\\tq8\\IP-Emulator.LOG";

std::string LinkLogPath(const char* windowsPath);

// Appends one entry; false when the file could not be opened.
bool AppendLinkLog(const char* windowsPath, std::string_view entry);
// A log that others read as it grows (status_log.txt), given by its local path:
// kept open the same way, its name looked at before every entry.
bool AppendKeptLog(const std::string& path, std::string_view entry);
// A transaction begins: each log's first entry in it makes sure the file still
// has its name (a log removed or rotated meanwhile is started afresh).
void RecheckLinkLogs();
// Closes the logs held open; the next entry opens its file again.
void CloseLinkLogs();
// The two IP logs say so in a message box, each time, when they cannot be opened.
void AppendEmulatorLog(std::string_view entry);
void AppendBridgeLog(std::string_view entry);

// "TIME: %02d:%02d:%02d.%03d DATE: %02d/%02d/%04d\n"
std::string TimeLine(const LocalTime& t);
// "[TIME: %02d:%02d:%02d.%03d DATE: %02d/%02d/%04d] "
std::string TimeStamp(const LocalTime& t);
// "[TIME: %02d:%02d:%02d.%03d] "
std::string ShortTimeStamp(const LocalTime& t);

// The frame (or template) with password bytes replaced by '*'; other frames unchanged.
std::string MaskFrameSecrets(std::string_view frame);
// The reply to that frame with its password bytes replaced by '*'.
std::string MaskReplySecrets(std::string_view frame, std::string_view reply);
// A relay request address ("...cmd=<frame>\r...") with the frame's password bytes masked.
std::string MaskRequestSecrets(std::string_view requestAddress);
