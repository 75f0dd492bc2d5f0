// The editor's "Checksum" (the program in the controller against what the last
// restore stored with it) and the gateway's "DB chk" (the output-assign patch
// report of its PLC-1 or PLC-2).

#include "link/Frame.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/TextFile.h"
#include "plc/BlockTransfer.h"
#include "plc/Logic.h"
#include "plc/LogicFile.h"
#include "resources/celmora/PlcTemplates.h"

namespace {

constexpr int kPatchMarkerAddress = 0x62; // gateway EEPROM: 0 until the check was offered
constexpr int kMarkerPauseMs = 50;

constexpr const char* kChecksumOk = "Checksum OK";
constexpr const char* kChecksumMismatch =
    "Checksum mismatch !\n\nRead checksum: [0x%04X]\n\nStored checksum:\n%s";
constexpr const char* kNotPatchedQuestion =
    "A bug fixed on the GTW7 firmware on v3.14.0 that affects certain database variables in the output "
    "assign "
    "instruction has not been patched, do you want to test PLC-1/PLC-2 for this issue and patch the system?";
constexpr const char* kPatchedQuestion =
    "The system is patched, do you still want to test PLC1/2 for this issue and patch the system?";
constexpr const char* kChangeToPlc2 = "Change to PLC-2 and run the same DB check test";
constexpr const char* kChangeToPlc1 = "Change to PLC-1 and run the same DB check test";

} // namespace

// --- "Checksum" ---

void CLogic::ShowProgramChecksum() {
    if (!UpdateData(TRUE)) return;
    m_walkToStoredEnd = 1;
    if (m_onLine) ToggleOnLine();
    m_searchLimit = 0;
    if (m_searchEndAuto) ChecksumCheck();
    m_walkToStoredEnd = 0;
    if (m_cancelled || IsEnded()) return;
    ShowFirstBlock();
    ReturnToViewMode();
}

// Nothing is decoded from a read the controller did not answer: the command
// then ends with the read error.
void CLogic::ChecksumCheck() {
    const int plc = g_activePlc;
    const auto readError = [] { AfxMessageBox(Tr6(kReadDeviceText)); };
    const std::optional<int> walkTo = ReadProgramWord(EndBlockWordAddress(plc));
    if (!walkTo) return readError();
    m_storedEndBlock = *walkTo;
    m_quietWalk = 1;
    m_checksum = kChecksumStart;
    const WalkResult walked = WalkProgram();
    m_quietWalk = 0;
    if (walked == WalkResult::ReadFailed) return readError();
    if (walked != WalkResult::Completed) return;
    const int computed = m_checksum;
    const std::optional<int> stored = ReadProgramWord(ChecksumWordAddress(plc));
    const std::optional<int> endBlock = ReadProgramWord(EndBlockWordAddress(plc));
    const std::optional<std::uint32_t> stamp = ReadProgramTimeStamp(TimeStampWordAddress(plc));
    if (!stored || !endBlock || !stamp) return readError();
    m_checksum = *stored;
    m_endBlock = *endBlock;
    const std::string checkLine = ProgramCheckLine(plc, m_checksum, m_endBlock, *stamp);
    SetDlgItemText(IDC_LOGIC_SEARCH_STATUS, checkLine);
    if (m_checksum == computed)
        AfxMessageBox(kChecksumOk);
    else
        AfxMessageBox(Format(kChecksumMismatch, static_cast<unsigned>(computed), checkLine.c_str()));
}

// --- "DB chk" ---

// Only on the gateway's own database: on a controller the same EEPROM byte is
// one of its power-on options. The marker is set once the user agreed.
void CLogic::CheckDatabasePatch() {
    if (!m_gtw7Database) return;
    std::string reply;
    if (SendAndWait(EepromReadFrame(kPatchMarkerAddress), reply) != 0 || !ReplyHasBytes(reply, 1)) {
        AfxMessageBox(Tr6(kReadDeviceText));
        return;
    }
    if (HexToByte(ReplyByteOffset(0), reply) == 0) {
        if (AfxMessageBox(kNotPatchedQuestion, MB_YESNO) != IDYES) return;
        Sleep(kMarkerPauseMs);
        SendAndWait(EepromWriteFrame(kPatchMarkerAddress, 1), reply);
        Sleep(kMarkerPauseMs);
    } else if (AfxMessageBox(kPatchedQuestion, MB_YESNO) != IDYES) {
        return;
    }
    m_patchReport = 1;
    const WalkResult walked = WalkProgram();
    m_patchReport = 0;
    if (walked == WalkResult::Completed) AfxMessageBox(g_activePlc == 0 ? kChangeToPlc2 : kChangeToPlc1);
}
