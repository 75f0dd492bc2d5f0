#pragma once
// CMemorySharing: "Database memory sharing". Reads the controller's memory-sharing
// map, shows what its memories hold, lets the user share the three segments of
// the base memory, clear PLC-2 and PLC-3 and write the map back; its two script
// buttons store a script file in the controller's script storage and recover it
// (MemorySharingTransfer.cpp). The map's format is config/MemorySharingMap.h.
//
// Interactive: set the memory flags (or none) and run it. Automatic: set them and
// m_autoClose too: it reads the map, applies its rules, writes the map only for a
// conflict or an erased map and closes unseen; the caller then reads m_mapValid,
// the six placement flags and m_emailSelected. In a command-line run whose
// g_batchSaveAction is 8 or 9 the automatic opening also stores or recovers the
// file named by g_cliFilePath, and leaves how it ended in g_scriptTransfer.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "config/MemorySharingMap.h"
#include "config/ScriptStorage.h"
#include "device/MemorySharingHook.h"
#include "device/DeviceDialog.h"
#include "views/InfoTQ8expanded.h"

// How the last script-file transfer ended, for the command-line run that asked
// for it. As a fresh program has it: ResetScriptTransfer puts it back.
enum class ScriptTransferOutcome { NotRun, Done, Failed };
struct ScriptTransferState {
    ScriptTransferOutcome outcome = ScriptTransferOutcome::NotRun;
    bool operator==(const ScriptTransferState&) const = default;
};
inline ScriptTransferState g_scriptTransfer;
inline void ResetScriptTransfer() {
    g_scriptTransfer = {};
}

class CMemorySharing : public CDeviceDialog {
public:
    CMemorySharing();

    BOOL OnInitDialog() override;

    // Set by a caller before DoModal; none set: no memory is installed.
    std::uint8_t m_memBase64k = 0;    // also set by the opening from EEPROM 44
    std::uint8_t m_memExpansion1 = 0; // first 128 KB expansion
    std::uint8_t m_memExpansion2 = 0; // second 128 KB expansion (dual core)
    std::uint8_t m_memNvram = 0;      // 32 KB NVRAM
    std::uint8_t m_memExtra8k = 0;    // bank 5
    std::uint8_t m_autoClose = 0;     // read, apply the rules and close unseen
    // Read by a caller after DoModal.
    std::uint8_t m_mapValid = 0; // map byte 0 was 0xCD
    int m_plc2InBase = 0;
    int m_plc3InBase = 0;
    int m_plc2InCore1 = 0;
    int m_plc3InCore1 = 0;
    int m_plc2Spare = 0;
    int m_plc3Spare = 0;
    int m_emailSelected = 0; // set when a written map gave segment 3 to e-mail
    // The controller's model, kind and web server, read at opening.
    CInfoTQ8expanded m_deviceInfo;

    // The answers as the hub, the compiler and the trend dialog take them.
    MemorySharingResult Result() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // What writing the map came to.
    enum class MapWrite { Declined, Unneeded, Kept, Written, Failed };

    // handlers
    void WriteMemoryMap();
    void ForceWriteMemoryMap();
    void ApplyDefaultMap();
    void ClearPlc2Plc3();
    void StoreScriptFile();
    void RecoverScriptFile();
    void RefreshMemoryView();
    // opening
    bool Open(); // false when the controller's memories or map could not be read
    bool ReadController();
    void EndUnread();
    std::optional<MemoryMap> ReadMap();
    // the map
    MapWrite CommitMemoryMap();
    bool SegmentsChanged() const;
    bool AskToShare();
    void ResolveAndTell();
    void SetPlacement(const SegmentOptions& options);
    MemoryFlags Memories() const;
    // the view
    void ShowIndicators(const MemoryFlags& m);
    void Enable(int id, bool enable);
    // script transfers (MemorySharingTransfer.cpp)
    bool PrepareTransferAreas();
    void BeginTransferWork(const char* status);
    void EndTransfer(ScriptTransferOutcome outcome);
    bool SendHeader(const std::string& name, std::uint32_t size, std::uint32_t stamp);
    void UnmarkPartialStore();
    void Report(const char* cliPrefix, const std::string& text, bool toStatus = true);
    void ShowProgress(const char* verb, const std::string& name, std::uint32_t size, std::uint32_t done);
    void SetWaitCursor(bool shown);

    // fields bound to the controls
    SegmentOptions m_segUse{};  // radio groups 2554, 2558, 2561
    int m_plc1HighPriority = 0; // 2583, hidden: map byte 4 is carried through
    int m_clearPlc2 = 1;
    int m_clearPlc3 = 1;
    std::array<int, 6> m_nvramIndicators{}; // 1579..1584
    std::array<int, 6> m_exp1Indicators{};  // 2574..2579
    std::array<int, 6> m_exp2Indicators{};  // 1575..1578, 2564, 1585
    CProgressCtrl m_progress;
    // the map as read and as the controller holds it
    SegmentOptions m_openingOptions{};
    SegmentOptions m_heldOptions{}; // what the controller's map says: the script storage follows it
    int m_openingMarker = 0;        // map byte 0 at opening
    bool m_conflict = false;
    bool m_defaultsApplied = false;
    // the view
    ScriptAreas m_areas;
    // a script transfer
    bool m_transferRan = false;
    ScriptAreas m_transferAreas;
    ScriptCursor m_cursor;
    std::optional<ScriptCursor> m_sizeRecord; // where record 6 was written
    int m_reportedPct = 0;
    int m_consoleStep = 0;
    bool m_waitCursorShown = false;
};

// The runner of the memory-sharing hook: the dialog with the caller's memories.
MemorySharingResult RunMemorySharing(const PlcMemoryFlags& memories, bool query);
