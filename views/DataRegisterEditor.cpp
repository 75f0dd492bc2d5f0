#include "views/DataRegisterEditor.h"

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

int LargestValue(RegisterWidth width) {
    return width == RegisterWidth::Byte ? 0xFF : 0xFFFF;
}

} // namespace

std::string RegisterLine(RegisterWidth width, float value) {
    if (width == RegisterWidth::Float) return FloatLine(value);
    return Format("%u", static_cast<unsigned>(TruncateToInt(value) & LargestValue(width)));
}

std::optional<float> RegisterValueFromLine(RegisterWidth width, std::string_view line) {
    const std::optional<float> value = ScanFloat(line);
    if (!value) return std::nullopt;
    if (width == RegisterWidth::Float) {
        if (!(*value >= -kFloatLimit && *value <= kFloatLimit)) return std::nullopt;
        return value;
    }
    // The truncated value must fit, or the write would store its low bits instead.
    if (!std::isfinite(*value)) return std::nullopt;
    const int truncated = TruncateToInt(*value);
    if (truncated < 0 || truncated > LargestValue(width)) return std::nullopt;
    return value;
}

float RegisterValueFromDevice(RegisterWidth width, float value) {
    if (width == RegisterWidth::Float) return value;
    return static_cast<float>(TruncateToInt(value) & LargestValue(width));
}

CDataRegisterEditor::CDataRegisterEditor(const RegisterEditorKind& kind)
    : CDeviceDialog(static_cast<UINT>(kind.templateId), kind.section), m_kind(kind) {
    MapStandardButtons();
    ON_BN_CLICKED(IDC_VIEW_PREVIOUS, &CDataRegisterEditor::OnPreviousPage);
    ON_BN_CLICKED(IDC_VIEW_NEXT, &CDataRegisterEditor::OnNextPage);
    ON_BN_CLICKED(IDC_VIEW_GATEWAY, &CDataRegisterEditor::OnGatewayBox);
}

void CDataRegisterEditor::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VIEW_PROGRESS, m_progress);
    for (int row = 0; row < kRegistersPerPage; ++row) {
        const int id = m_kind.firstValueEdit + row;
        bool& known = m_known[static_cast<std::size_t>(row)];
        if (m_kind.width == RegisterWidth::Float) {
            float& value = m_floatValues[static_cast<std::size_t>(row)];
            DDX_KnownText(pDX, id, value, known);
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
    if (InProjectTransfer()) {
        if (!TakeTransferTick()) return;
        if (m_kind.width == RegisterWidth::Float && g_commandLineMode) ConsoleWrite("start ADF\n");
        RunProjectTransfer();
    } else if (TakeFirstTick()) {
        ReadRegisterPage();
    }
}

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

void CDataRegisterEditor::SetField(int row, float value) {
    const auto i = static_cast<std::size_t>(row);
    if (m_kind.width == RegisterWidth::Float)
        m_floatValues[i] = value;
    else
        m_intValues[i] = TruncateToInt(value);
    m_known[i] = true;
}

void CDataRegisterEditor::ReadRegisterPage() {
    const int first = m_page * kRegistersPerPage;
    std::vector<std::string> unread;
    {
        OperationPort port(*this);
        if (!port) return;
        BeginWaitCursor();
        for (int row = 0; row < kRegistersPerPage; ++row) {
            float value = 0;
            if (ReadPointValue(0, g_busAddress, m_kind.objectType, first + row, value) == kPointOk) {
                SetField(row, RegisterValueFromDevice(m_kind.width, value));
            } else {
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
        UpdateData(FALSE);
        EndWaitCursor();

        for (int k = 1; k <= kRegistersPerPage; ++k)
            SetDlgItemText(RegisterCaptionId(k), RegisterName(first + k));
        BeginWaitCursor();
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
    if (!UpdateData(TRUE)) return;
    g_gtw7DatabaseMode = m_gatewayBox;
    if (m_gatewayBox) {
        if (!m_gatewayAddress) m_gatewayAddress.emplace(g_gtw7BusAddress);
    } else {
        m_gatewayAddress.reset();
    }
    ReadRegisterPage();
}

void CDataRegisterEditor::OnGatewayBox() {
    g_gtw7Standalone = IsDlgButtonChecked(IDC_VIEW_GATEWAY) != BST_UNCHECKED ? 1 : 0;
    ReadFromDevice();
}

void CDataRegisterEditor::OnPreviousPage() {
    m_page = m_page == 0 ? kRegisterPages - 1 : m_page - 1;
    ReadRegisterPage();
}

void CDataRegisterEditor::OnNextPage() {
    m_page = m_page == kRegisterPages - 1 ? 0 : m_page + 1;
    ReadRegisterPage();
}

void CDataRegisterEditor::WriteToDevice() {
    if (!UpdateData(TRUE)) return;
    OperationPort port(*this);
    if (!port) return;
    CWaitCursor wait;
    if (m_kind.width == RegisterWidth::Word && (g_busAddress == 0 || g_busAddress > 255)) g_busAddress = 255;
    const int first = m_page * kRegistersPerPage;
    for (int row = 0; row < kRegistersPerPage; ++row) {
        // A row that was never read and not typed holds no value to write.
        if (!m_known[static_cast<std::size_t>(row)]) continue;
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
    std::vector<std::string> unread;
    std::vector<std::string> uncarried;
    bool saved = false;
    {
        OperationPort port(*this);
        SectionFileWriter file;
        if (!port || !BeginSectionSave(file)) return;
        {
            LongOperation work(*this, &m_progress, 1, kRegisterCount);
            file.Line(m_kind.header);
            for (int i = 0; i < kRegisterCount && work.Pump(); ++i) {
                float value = 0;
                if (ReadPointValue(0, g_busAddress, m_kind.objectType, i, value) == kPointOk) {
                    const std::string line = RegisterLine(m_kind.width, value);
                    // A value its restore would refuse (no number, out of range) is not saved.
                    if (!RegisterValueFromLine(m_kind.width, line))
                        uncarried.push_back(RegisterName(i + 1) + " holds " + line);
                    file.Line(line);
                } else {
                    // An empty line: the register keeps its place, and the file shows the gap.
                    file.Line("");
                    unread.push_back(RegisterName(i + 1));
                }
                work.Position(i);
            }
            saved = FinishSectionSave(file, work, uncarried);
        }
        m_progress.SetRange32(1, kRegistersPerPage);
    }
    if (saved) ReportUnread(unread);
}

bool CDataRegisterEditor::ZeroValueSkipOn() {
    return g_compilerDownloadActive && g_firmwareVersion >= kZeroSkipFirmware && g_skipZeroValues;
}

void CDataRegisterEditor::RestoreFromDisk() {
    std::vector<std::string> unparsed;
    std::optional<float> lastValue;
    {
        OperationPort port(*this);
        SectionFileReader file;
        // The header, one line per register and "[FIN]".
        if (!port || !BeginSectionRestore(file, m_kind.tag, kRegisterCount + 2)) return;
        {
            LongOperation work(*this, &m_progress, 1, kRegisterCount);
            std::string line;
            for (int i = 0; i < kRegisterCount && work.Pump(); ++i) {
                MarkRecord();
                if (!file.Next(line)) break;
                lastValue = file.Refused() ? std::nullopt : RegisterValueFromLine(m_kind.width, line);
                if (!lastValue) {
                    unparsed.push_back(
                        Format("%s (line %d)", RegisterName(i + 1).c_str(), file.LineNumber()));
                } else if (!(ZeroValueSkipOn() && *lastValue == 0.0f) &&
                           WritePoint(0, g_busAddress, m_kind.objectType, i, *lastValue, kWrite) !=
                               kPointOk) {
                    NoteProblem(RegisterName(i + 1) + " not written");
                    Tell(Tr6(kTextWriteDevice));
                }
                work.Position(i);
            }
            MarkRestoreDone();
            if (work.Stopped()) NoteProblem("the restore was stopped");
        }
        m_progress.SetRange32(1, kRegistersPerPage);
    }
    ReportUnparsed(unparsed);
    if (IsEnded()) return;
    if (!(ZeroValueSkipOn() && lastValue && *lastValue == 0.0f)) ReadRegisterPage();
}
