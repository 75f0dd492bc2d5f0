/*
 * Edits a page of registers in one of three widths and moves all 100 between the controller and a
 * section file. Both paths meet in the byte conversions here: values become big-endian record
 * bytes for the file and turn back into values on restore. The window's state is a value and a
 * known flag per row, plus the page number. A read sets the flags, and a write sends just the rows
 * that have them. Each device operation takes its own port, and a port that can't be had ends that
 * operation.
 */
#include "views/DataRegisterEditor.h"

#include <bit>
#include <cmath>
#include <vector>

#include "device/DeviceTexts.h"
#include "link/Points.h"
#include "platform/io/Console.h"
#include "resources/celmora/LiveDataTemplates.h"
#include "schedules/PointLabels.h"
#include "state/CompileStatus.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"

namespace {

constexpr UINT kFirstTickMs = 250;
constexpr float kFloatLimit = 1e13f;
constexpr float kZeroSkipFirmware = 3.0f;

// The result serves both as the upper limit of a typed value and as a bit mask, which works
// because it is all ones.
int LargestValue(RegisterWidth width) {
    return width == RegisterWidth::Byte ? 0xFF : 0xFFFF;
}

} // namespace

std::string RegisterLine(RegisterWidth width, float value) {
    if (width == RegisterWidth::Float) return FloatLine(value);
    return Format("%u", static_cast<unsigned>(TruncateToInt(value) & LargestValue(width)));
}

// Masking wraps instead of clamping: a byte register turns 300 into 44, and a word register turns
// 70000 into 4464.
float RegisterValueFromDevice(RegisterWidth width, float value) {
    if (width == RegisterWidth::Float) return value;
    return static_cast<float>(TruncateToInt(value) & LargestValue(width));
}

// The order is fixed by shifts, so it doesn't depend on the machine: the float 1.0 gives 3F 80 00
// 00, and the word 258 gives 01 02.
SectionBytes RegisterBytes(RegisterWidth width, float value) {
    if (width == RegisterWidth::Float) {
        const auto word = std::bit_cast<std::uint32_t>(value);
        return {static_cast<std::uint8_t>(word >> 24), static_cast<std::uint8_t>(word >> 16),
                static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word)};
    }
    const int held = TruncateToInt(RegisterValueFromDevice(width, value));
    if (width == RegisterWidth::Byte) return {static_cast<std::uint8_t>(held)};
    return {static_cast<std::uint8_t>(held >> 8), static_cast<std::uint8_t>(held)};
}

// Reverses RegisterBytes by shifting each byte in from the right, so 01 02 gives 258. A float
// needs its full four bytes, since the word is then taken as the bit pattern and not as a number.
float RegisterValueOfBytes(RegisterWidth width, std::span<const std::uint8_t> bytes) {
    std::uint32_t word = 0;
    for (std::uint8_t b : bytes)
        word = (word << 8) | b;
    if (width == RegisterWidth::Float) return std::bit_cast<float>(word);
    return static_cast<float>(word);
}

namespace {

template <RegisterWidth width> constexpr const char* kRegisterKind =
    width == RegisterWidth::Byte ? "ADB" : width == RegisterWidth::Word ? "ADI" : "ADF";

template <RegisterWidth width> std::string RegisterRecordName(int index) {
    return Format("%s-%d", kRegisterKind<width>, index + 1);
}

template <RegisterWidth width> std::vector<std::string> RegisterRecordLines(int, std::span<const std::uint8_t> bytes) {
    return {RegisterLine(width, RegisterValueOfBytes(width, bytes))};
}

// Returns either a fault, with no bytes set, or the bytes of the one line.
template <RegisterWidth width> RecordFromLines RegisterRecordOfLines(int, std::span<const std::string> lines) {
    RecordFromLines record;
    const std::optional<float> value = ScanFloat(lines[0]);
    if (width == RegisterWidth::Float) {
        // Whatever number the save wrote, an erased one ("nan") too.
        if (!value) record.fault = "no number";
        else record.bytes = RegisterBytes(width, *value);
        return record;
    }
    // The truncated value must fit, or the write would store its low bits instead.
    const int largest = LargestValue(width);
    // The finite test comes before the truncation, because NaN and infinity have no integer value.
    // For a byte, 255.9 passes as 255 and 256 is refused.
    if (!value || !std::isfinite(*value) || TruncateToInt(*value) < 0 || TruncateToInt(*value) > largest) {
        record.fault = Format("no number in 0..%d", largest);
        return record;
    }
    record.bytes = RegisterBytes(width, *value);
    return record;
}

template <RegisterWidth width> bool RegisterUnused(int, std::span<const std::uint8_t> bytes) {
    return width == RegisterWidth::Float && std::isnan(RegisterValueOfBytes(width, bytes));
}

// The width is a template argument, so the codec can hold plain functions that need no width
// passed to them.
template <RegisterWidth width> constexpr SectionCodec RegisterCodec(const char* file, const char* header) {
    return {file,
            header,
            kRegisterCount,
            1,
            true, // a file of fewer registers leaves the others as they are
            RegisterRecordName<width>,
            RegisterRecordLines<width>,
            RegisterRecordOfLines<width>,
            RegisterUnused<width>};
}

} // namespace

const SectionCodec kAdbCodec = RegisterCodec<RegisterWidth::Byte>("ADB.INI", "[INICIO ADB]");
const SectionCodec kAdiCodec = RegisterCodec<RegisterWidth::Word>("ADI.INI", "[INICIO ADI]");
const SectionCodec kAdfCodec = RegisterCodec<RegisterWidth::Float>("ADF.INI", "[INICIO ADF]");

// The kind is kept by reference and must outlive the dialog; the derived editors pass constants at
// namespace scope.
CDataRegisterEditor::CDataRegisterEditor(const RegisterEditorKind& kind)
    : CDeviceDialog(static_cast<UINT>(kind.templateId), *kind.codec), m_kind(kind) {
    MapStandardButtons();
    ON_BN_CLICKED(IDC_VIEW_PREVIOUS, &CDataRegisterEditor::OnPreviousPage);
    ON_BN_CLICKED(IDC_VIEW_NEXT, &CDataRegisterEditor::OnNextPage);
    ON_BN_CLICKED(IDC_VIEW_GATEWAY, &CDataRegisterEditor::OnGatewayBox);
}

void CDataRegisterEditor::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VIEW_PROGRESS, m_progress);
    for (int row = 0; row < kRegistersPerPage; ++row) {
        // The value edits of a page need consecutive ids, starting at the kind's first one.
        const int id = m_kind.firstValueEdit + row;
        bool& known = m_known[static_cast<std::size_t>(row)];
        if (m_kind.width == RegisterWidth::Float) {
            float& value = m_floatValues[static_cast<std::size_t>(row)];
            DDX_KnownText(pDX, id, value, known);
            // The range check directly follows the exchange of the same control, as MFC expects,
            // so that a refused value returns the focus to its edit. An unknown row has no number
            // to check.
            if (known) DDV_MinMaxFloat(pDX, value, -kFloatLimit, kFloatLimit);
        } else {
            int& value = m_intValues[static_cast<std::size_t>(row)];
            DDX_KnownText(pDX, id, value, known);
            if (known) DDV_MinMaxInt(pDX, value, 0, LargestValue(m_kind.width));
        }
    }
    DDX_Check(pDX, IDC_VIEW_GATEWAY, m_gatewayBox);
}

BOOL CDataRegisterEditor::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    // Set before UpdateData, which copies it to the check box.
    m_gatewayBox = g_gtw7Standalone;
    UpdateData(FALSE);
    OpenForCommandLine(m_kind.name, m_kind.percentage);
    EnableGatewayBox();
    SetCaptions(*m_kind.title, {});
    SetStandardCaptions();
    m_progress.SetRange32(1, kRegistersPerPage);
    m_page = 0;
    // No traffic yet: the first tick reads, once the window is drawn.
    StartTimer(kFirstTickMs);
    return TRUE;
}

void CDataRegisterEditor::OnTimer(UINT_PTR idEvent) {
    if (idEvent != 1) return;
    // A project transfer takes the place of the first page read. Until its tick is granted, the
    // handler just returns and waits for the next one.
    if (InProjectTransfer()) {
        if (!TakeTransferTick()) return;
        if (m_kind.width == RegisterWidth::Float && g_commandLineMode) ConsoleWrite("start ADF\n");
        RunProjectTransfer();
    } else if (TakeFirstTick()) {
        ReadRegisterPage();
    }
}

// The save below reads every register from the device itself; this page read only fills the
// window.
void CDataRegisterEditor::TransferSave() {
    ReadRegisterPage();
    SaveToDisk();
}

std::string CDataRegisterEditor::RegisterName(int number) const {
    return Format("%s-%d", m_kind.name, number);
}

float CDataRegisterEditor::FieldValue(int row) const {
    const auto i = static_cast<std::size_t>(row);
    return m_kind.width == RegisterWidth::Float ? m_floatValues[i] : static_cast<float>(m_intValues[i]);
}

// Marks the row as known, so that the next write includes it.
void CDataRegisterEditor::SetField(int row, float value) {
    const auto i = static_cast<std::size_t>(row);
    if (m_kind.width == RegisterWidth::Float)
        m_floatValues[i] = value;
    else
        m_intValues[i] = TruncateToInt(value);
    m_known[i] = true;
}

void CDataRegisterEditor::ReadRegisterPage() {
    // Rows and device indexes count from 0, names from 1: page 2 starts at index 40 and shows
    // registers 41 to 60.
    const int first = m_page * kRegistersPerPage;
    std::vector<std::string> unread;
    {
        // The port is held for the values and the labels, and given back before any failed reads
        // are reported.
        OperationPort port(*this);
        if (!port) return;
        BeginWaitCursor();
        for (int row = 0; row < kRegistersPerPage; ++row) {
            float value = 0;
            if (ReadPointValue(0, g_busAddress, m_kind.objectType, first + row, value) == kPointOk) {
                SetField(row, RegisterValueFromDevice(m_kind.width, value));
            } else {
                // Clearing the flag empties the row and keeps the old value from being written to
                // a register that couldn't be read.
                m_known[static_cast<std::size_t>(row)] = false;
                unread.push_back(RegisterName(first + row + 1));
            }
            m_progress.SetPos(row);
        }
        if (m_kind.width == RegisterWidth::Byte) {
            float unused = 0;
            ReadPointValue(0, g_busAddress, kObjADB, 255, unused);
        }
        m_progress.SetPos(0);
        // The values appear before the labels are looked up.
        UpdateData(FALSE);
        EndWaitCursor();

        for (int k = 1; k <= kRegistersPerPage; ++k)
            SetDlgItemText(RegisterCaptionId(k), RegisterName(first + k));
        BeginWaitCursor();
        // Placeholders for the first three labels; the loop below replaces them.
        for (int i = 0; i < 3; ++i)
            SetDlgItemText(RegisterLabelId(1 + i), kUpdatingNames[i]);
        for (int k = 1; k <= kRegistersPerPage; ++k)
            SetDlgItemText(RegisterLabelId(k), GetPointLabel(static_cast<std::uint8_t>(m_kind.objectType),
                                                             static_cast<std::uint8_t>(first + k), 0));
        EndWaitCursor();
    }
    // A project save reports its failed reads once, with the file.
    if (!InProjectTransfer()) ReportUnread(unread);
}

void CDataRegisterEditor::ReadFromDevice() {
    // A typed value out of range stops the read here, before the gateway state changes.
    if (!UpdateData(TRUE)) return;
    g_gtw7DatabaseMode = m_gatewayBox;
    if (m_gatewayBox) {
        // The address change lasts as long as this object, so it is made once and kept over
        // repeated reads. Resetting it restores the former address before the page is read.
        if (!m_gatewayAddress) m_gatewayAddress.emplace(g_gtw7BusAddress);
    } else {
        m_gatewayAddress.reset();
    }
    ReadRegisterPage();
}

void CDataRegisterEditor::OnGatewayBox() {
    // The box is asked directly because m_gatewayBox still holds the old state until
    // ReadFromDevice exchanges the fields.
    g_gtw7Standalone = IsDlgButtonChecked(IDC_VIEW_GATEWAY) != BST_UNCHECKED ? 1 : 0;
    ReadFromDevice();
}

void CDataRegisterEditor::OnPreviousPage() {
    // Paging wraps around: going back from page 0 leads to page 4, registers 81 to 100. The read
    // then replaces any typed values that weren't written.
    m_page = m_page == 0 ? kRegisterPages - 1 : m_page - 1;
    ReadRegisterPage();
}

void CDataRegisterEditor::OnNextPage() {
    m_page = m_page == kRegisterPages - 1 ? 0 : m_page + 1;
    ReadRegisterPage();
}

void CDataRegisterEditor::WriteToDevice() {
    // One invalid field stops the whole write before anything is sent.
    if (!UpdateData(TRUE)) return;
    OperationPort port(*this);
    if (!port) return;
    CWaitCursor wait;
    if (m_kind.width == RegisterWidth::Word && (g_busAddress == 0 || g_busAddress > 255)) g_busAddress = 255;
    const int first = m_page * kRegistersPerPage;
    for (int row = 0; row < kRegistersPerPage; ++row) {
        // A row that was never read and not typed holds no value to write.
        if (!m_known[static_cast<std::size_t>(row)]) continue;
        // A failed register is noted and told, and the loop goes on with the next row.
        if (WritePoint(0, g_busAddress, m_kind.objectType, first + row, FieldValue(row), kWrite) !=
            kPointOk) {
            NoteProblem(RegisterName(first + row + 1) + " not written");
            Tell(Tr6(kTextWriteDevice));
        }
        m_progress.SetPos(row);
    }
    m_progress.SetPos(0);
}

void CDataRegisterEditor::SaveToDisk() {
    // The page as shown goes to the controller first, so that the backup holds it.
    if (!InProjectTransfer()) WriteToDevice();
    {
        OperationPort port(*this);
        if (!port) return;
        // The callback gets the device index and returns the record, or nothing when the read
        // fails. It reads all registers afresh, not the fields of the page.
        RunSectionSave(
            [this](int i) -> std::optional<SectionBytes> {
                float value = 0;
                if (ReadPointValue(0, g_busAddress, m_kind.objectType, i, value) != kPointOk) return std::nullopt;
                return RegisterBytes(m_kind.width, value);
            },
            &m_progress);
    }
    // The section run shares the progress bar, so the page's range is set again.
    m_progress.SetRange32(1, kRegistersPerPage);
}

// All three conditions must hold: a compiler download is active, the firmware is recent enough and
// the setting is on.
bool CDataRegisterEditor::ZeroValueSkipOn() {
    return g_compilerDownloadActive && g_firmwareVersion >= kZeroSkipFirmware && g_skipZeroValues;
}

void CDataRegisterEditor::RestoreFromDisk() {
    std::optional<float> lastValue;
    bool taken = false;
    {
        // This port ends with the block, before ReadRegisterPage takes its own.
        OperationPort port(*this);
        if (!port) return;
        taken = RunSectionRestore(
            m_kind.tag,
            [this, &lastValue](int i, const SectionBytes& bytes) {
                const float value = RegisterValueOfBytes(m_kind.width, bytes);
                // Kept before the skip test, so that a skipped zero also counts as the last value.
                lastValue = value;
                // The register isn't written and keeps what it held.
                if (ZeroValueSkipOn() && value == 0.0f) return;
                if (WritePoint(0, g_busAddress, m_kind.objectType, i, value, kWrite) != kPointOk) {
                    NoteProblem(RegisterName(i + 1) + " not written");
                    Tell(Tr6(kTextWriteDevice));
                }
            },
            &m_progress);
        m_progress.SetRange32(1, kRegistersPerPage);
    }
    // No page read follows a restore that wasn't taken, or a dialog that has ended meanwhile.
    if (!taken || IsEnded()) return;
    // With zero skipping on, a last value of 0 leaves the page unread, while 7 has it read again.
    // A restore that handed over no record also leads to a read.
    if (!(ZeroValueSkipOn() && lastValue && *lastValue == 0.0f)) ReadRegisterPage();
}
