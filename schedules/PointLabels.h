#pragma once
// Point names: GetPointLabel, from which every view names its points, and the
// remote-label table that names the expanded remote points (RMT-51..255) and the
// extended RES_FLT points (RES_FLT-41..255) from the project's remote-label files.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kRemoteLabelCount = 512;
inline constexpr std::size_t kRemoteLabelChars = 32; // kept of each line
inline constexpr std::size_t kRemoteLabelShown = 19; // of a label as answered
// The most a valid remote-label file holds: the header, 512 lines and "[FIN]",
// each read into 250 characters, with its CR LF.
inline constexpr std::uintmax_t kRemoteLabelsLargest = (kRemoteLabelCount + 2) * 251;

// The remote labels and the lookup's flags, as a fresh program has them:
// ResetPointLabels puts them back.
struct PointLabelsState {
    std::array<std::string, kRemoteLabelCount> remoteLabels; // empty until loaded from the project
    int remoteLabelsLoaded = 0;   // loaded once per run, again on a reload request
    std::string remoteLabelText;  // GetPointLabel's answer for remote points, at most 19 characters
    int labelDialogActive = 0;    // GetPointLabel is running the label cache dialog
    int labelDialogSuspended = 0; // the PLC editor's label editor runs: answer the previous text

    bool operator==(const PointLabelsState&) const = default;
};
inline PointLabelsState g_pointLabelsState;
inline std::array<std::string, kRemoteLabelCount>& g_remoteLabels = g_pointLabelsState.remoteLabels;
inline int& g_remoteLabelsLoaded = g_pointLabelsState.remoteLabelsLoaded;
inline std::string& g_remoteLabelText = g_pointLabelsState.remoteLabelText;
inline int& g_labelDialogActive = g_pointLabelsState.labelDialogActive;
inline int& g_labelDialogSuspended = g_pointLabelsState.labelDialogSuspended;
// Other names the same flag goes by in the PLC editor and its documentation.
inline int& g_labelEditorActive = g_labelDialogSuspended;
inline int& g_labelLookupSuspended = g_labelDialogSuspended;

inline void ResetPointLabels() {
    g_pointLabelsState = {};
}

inline constexpr const char* kDualCoreLabelsFile = "REMOTE_DUAL_CORE_LABELS.INI";
inline constexpr const char* kExpandedLabelsFile = "REMOTE_EXPANDED_LABELS.INI";
inline constexpr const char* kDualCoreLabelsHeader = "[REMOTE_DUAL_CORE_LABELS]";
inline constexpr const char* kExpandedLabelsHeader = "[REMOTE_EXPANDED_LABELS]";

using RemoteLabelTable = std::array<std::string, kRemoteLabelCount>;

// The name of a point (type and one-based number, each taken as one byte): a
// cache entry, a remote label or the text of g_pointLabelText, as a copy, so two
// names asked one after the other can be shown side by side. Runs CGetLabel when
// the label cache is not loaded or a reload is asked.
std::string GetPointLabel(std::uint8_t type, std::uint8_t number, std::uint8_t reload);

// GetPointLabel with reload 0 where it needs no dialog; blank where it would
// have to run the label cache dialog first (a drawing never opens a window).
std::string CachedPointLabel(std::uint8_t type, std::uint8_t number);

// Makes the next GetPointLabel run the label cache dialog.
void InvalidateLabelCache();

// --- remote labels ---

// Empties the table and fills it from a remote-label file: the first line is
// skipped, each further line is one slot (cut at its line end and after 32
// characters) until "[FIN]", the end of the file or slot 512. A missing file
// leaves every slot empty.
void LoadRemoteLabels(const std::string& path);
// The same into a dialog's own table; false when the file cannot be read (every
// slot then empty).
bool ReadRemoteLabels(const std::string& path, RemoteLabelTable& labels);
// Rewrites a remote-label file whole: the header, the 512 slots one per line (each
// cut at a line end and after 32 characters, so a slot never spills into the
// next), "[FIN]". Through a temporary: a failure keeps the previous file.
bool WriteRemoteLabels(const std::string& path, std::string_view header, const RemoteLabelTable& labels);

// The slot that names a point, or -1 when the point is not named from the table.
int RemoteLabelSlot(int type, int number, bool dualCore);

// A slot as answered: cut at its first control character and after 19 characters.
std::string RemoteLabelShown(std::string_view slot);
