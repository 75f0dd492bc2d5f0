/*
 * Edits the serial and service settings that a GTW7 gateway keeps as bytes at scattered addresses.
 * Opening the dialog fills the lists, reads the blocks into the members, then shows the BACnet ID
 * source and the timing notes. Saving validates the controls, sends the members block by block
 * and, when the link uses IP, sends the device ID as a frame of its own. A list position is the
 * code stored in the gateway, so the item tables, the read positions and the write order have to
 * agree.
 */
#include "config/CommSetupGTW7.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <span>

#include "device/GatewayBacnetId.h"
#include "device/VersionID.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/GatewayPortTemplates.h"
#include "state/Identity.h"
#include "state/Settings.h"
#include "views/Reset.h"

namespace {

constexpr int kPortBlock = 32;       // COM1 address, protocol, baud, parity; COM2's at 39
constexpr int kCom2Offset = 7;
constexpr int kStopBits = 78;
constexpr int kMaxMaster = 50;
constexpr int kMstpId = 70;          // with the fire-printer mapping at 73..75 and the break at 84
constexpr int kFireMapping = 73;
constexpr int kBreakNoToken = 84;
constexpr int kModbusTimings = 850;
constexpr int kFloatOptions = 32456;
constexpr int kWriteFunctions = 32458;
constexpr int kFireTargetResFlt = kObjResFlt;
constexpr int kFireTargetRemotes = kObjRemote;
constexpr float kIdOverIpFirmware = 3.03f;
constexpr float kFireParserFirmware = 3.11f;
constexpr int kChainPauseMs = 500;
constexpr int kRestartPauseMs = 1000;
constexpr int kEmulatorRestartPauseMs = 50;
constexpr const char* kExtendedGatewayWord = "QP+";

// The position is the protocol code that is read and written, so moving an entry changes what a
// stored code means. IsFireConverter relies on 13 and 14 being the two printer converters.
const std::array<const char*, kGatewayProtocols> kCom1Protocols = {
    "+TERMINAL ASCII",       "+ OPTOMUX slave",     "+ N2-BUS slave",
    "+ MODBUS slave",        "+ BACNET-MSTP master/slave", "+ MASTER_OPTOMUX/N2-BUS",
    "+ MASTER_MODBUS",       "+ ARDUINO QUERY",     "- WEIGHT_NHSF",
    "- WEIGHT_IQPLUS",       "- JSON",              "- XML",
    "+ FIRE_PRINTER e-mail", "+ FIRE_PRINTER conv. KV-6100", "+ FIRE_PRINTER conv. Marvolnet",
    "+ ECM Surveyor Plus",
};
// COM2 uses the same codes as COM1; only the sign in front of entry 4 differs.
std::array<const char*, kGatewayProtocols> Com2Protocols() {
    auto items = kCom1Protocols;
    items[4] = "- BACNET-MSTP master/slave";
    return items;
}
const std::array<const char*, kGatewayProtocols> kCom2Protocols = Com2Protocols();

const char* const kBauds[] = {"2,400", "4,800", "9,600", "19,200", "38,400", "57,600", "76,800"};
const char* const kStopBitItems[] = {"1 stop bit", "2 stop bits"};
const char* const kParities[] = {"Sin/No/Sans", "Non/Odd/impair", "Par/Pair/Pair"};
const char* const kFloatTypeItems[kFloatTypes] = {
    "Long - AB CD",           "Long - CD AB - Word swapped",       "Long - BA CD - Byte swapped",
    "Long - DC BA - Word & Byte swap",  "Float32 - AB CD",        "Float32 - CD AB - Word swapped",
    "Float32 - BA CD - Byte swapped",   "Float32 - DC BA - Word & Byte swap", "Double64 - AB CD EF GH",
    "Double64 - GH EF CD AB - Word swapped", "Double64 - BA DC FE HG - Byte swapped",
    "Double64 - HG FE DC BA - Word & Byte swap",
};

bool IsFireConverter(int protocol) {
    return protocol == 13 || protocol == 14;
}

// Keeps the low 8 bits, which WriteToDevice uses to split 16-bit values: 1000 gives 232, and 1000
// / 256 gives the high byte 3.
std::uint8_t Byte(int value) {
    return static_cast<std::uint8_t>(value);
}

// A read whose reply is never decoded unless accepted with its bytes.
bool ReadBytes(int address, int count, std::string& reply) {
    // The length is checked only after the exchange succeeded. ReadFromDevice reuses one string
    // for all its reads, so it may decode the string only when this returns true.
    return SendAndWait(EepromReadFrame(address), reply) == 0 && ReplyHasBytes(reply, count);
}

int ReplyByte(const std::string& reply, int index) {
    return HexToByte(ReplyByteOffset(index), reply);
}

// Sends consecutive bytes from one address in a single frame and returns the result of
// SendAndWait, where 0 means accepted. The span only borrows the list, which lives until the call
// ends.
int Write(int address, std::initializer_list<std::uint8_t> bytes) {
    std::string reply;
    return SendAndWait(ExtMemoryWriteFrame(kBankSystem, address, std::span<const std::uint8_t>(bytes.begin(), bytes.size())),
                       reply);
}

} // namespace

const std::array<const char*, kGatewayProtocols>& GatewayProtocolItems(int port) {
    return port == 0 ? kCom1Protocols : kCom2Protocols;
}

std::string ModbusTimeoutLabel(int value) {
    // The value counts tens of milliseconds: 20 gives "200 ms", while 19 and below give the note.
    return value > 19 ? Format("%d ms", value * 10) : "**Min 200 ms";
}

std::string ModbusPollDelayLabel(int value) {
    // Here the value is already in milliseconds, so 5 is the first one shown as a number.
    return value > 4 ? Format("%d ms", value) : "**Min 5 ms";
}

// Checks the ports before the range, so a register message appears only when exactly one port is a
// converter. The highest accepted starts still fit 60 registers: 940 ends at 999, 1940 at 1999 and
// 195 at 254.
std::string FireParserMessage(int com1Protocol, int com2Protocol, bool remotePoints, int d) {
    const bool com1 = IsFireConverter(com1Protocol);
    const bool com2 = IsFireConverter(com2Protocol);
    if (com1 && com2) return "E R R O R:\n\nOnly one port, COM1 or COM2 should be set to fire printer port parser";
    if (!com1 && !com2)
        return "E R R O R:\n\nAt least one port, COM1 or COM2 should be set to fire printer port parser";
    if (remotePoints) {
        if (d >= 1 && d <= 940) return Format("The 60 registers will be from:\nRMT-%d to %d that belong to COM1", d, d + 59);
        if (d >= 1001 && d <= 1940)
            return Format("The 60 registers will be from:\nRMT-%d to %d that belong to COM2", d, d + 59);
        return "E R R O R:\n\nThe start of the 60 registers should lie within RMT-1..940 or RMT-1001..1940";
    }
    if (d >= 1 && d <= 195) return Format("The 60 registers will be from:\nRES_FLT-%d to %d", d, d + 59);
    return "E R R O R:\n\nThe start of the 60 registers should lie within RES_FLT-1 and RES_FLT-1 and RES_FLT-195";
}

CCommSetupGTW7::CCommSetupGTW7() : CDeviceDialog(IDD_COMM_SETUP_GTW7) {
    ON_BN_CLICKED(IDC_GP_SAVE, &CCommSetupGTW7::WriteToDevice);
    ON_BN_CLICKED(IDC_GP_SAVE_RESTART, &CCommSetupGTW7::SaveAndRestart);
    ON_BN_CLICKED(IDC_GP_DEFAULTS, &CCommSetupGTW7::SetDefaultValues);
    ON_BN_CLICKED(IDC_GP_SAVE_ID, &CCommSetupGTW7::SaveBacnetIdOverIp);
    ON_BN_CLICKED(IDC_GP_FIRE_CHECK, &CCommSetupGTW7::CheckFireParserMapping);
    // Both ports share the handlers; COM2's control ids lie IDC_GP_PORT_STEP above COM1's.
    for (int port = 0; port < 2; ++port) {
        const int d = port * IDC_GP_PORT_STEP;
        ON_CBN_SELCHANGE(IDC_GP_BAUD + d, &CCommSetupGTW7::OnBaudChange);
        ON_CBN_SELCHANGE(IDC_GP_STOP + d, &CCommSetupGTW7::OnStopBitsChange);
        ON_CBN_SELCHANGE(IDC_GP_PARITY + d, &CCommSetupGTW7::OnParityChange);
    }
}

void CCommSetupGTW7::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    for (int port = 0; port < 2; ++port) {
        Port& p = m_ports[static_cast<std::size_t>(port)];
        const int d = port * IDC_GP_PORT_STEP;
        DDX_Text(pDX, IDC_GP_ADDRESS + d, p.address);
        // A range check has to follow the transfer of its own control, because MFC reports a
        // failed check against the control transferred last.
        DDV_MinMaxInt(pDX, p.address, 1, 254);
        DDX_CBIndex(pDX, IDC_GP_PROTOCOL + d, p.protocol);
        DDX_CBIndex(pDX, IDC_GP_BAUD + d, p.baud);
        DDX_CBIndex(pDX, IDC_GP_STOP + d, p.stopBits);
        DDX_CBIndex(pDX, IDC_GP_PARITY + d, p.parity);
        DDX_Text(pDX, IDC_GP_TIMEOUT + d, p.timeout);
        DDV_MinMaxInt(pDX, p.timeout, 0, 255);
        DDX_Text(pDX, IDC_GP_DELAY + d, p.pollDelay);
        DDV_MinMaxInt(pDX, p.pollDelay, 0, 255);
        // The id names the first button of the group; the member holds the position of the chosen
        // one.
        DDX_Radio(pDX, IDC_GP_FUNC16 + d, p.writeFunc);
    }
    DDX_Text(pDX, IDC_GP_MAX_MASTER, m_maxMaster);
    DDV_MinMaxInt(pDX, m_maxMaster, 0, 127);
    DDX_Text(pDX, IDC_GP_MSTP_ID, m_mstpId);
    DDV_MinMaxInt(pDX, m_mstpId, 0, 65535);
    DDX_Text(pDX, IDC_GP_BREAK, m_breakNoToken);
    DDV_MinMaxInt(pDX, m_breakNoToken, 0, 60);
    DDX_Radio(pDX, IDC_GP_ID_SOURCE, m_idSource);
    DDX_Text(pDX, IDC_GP_IP_ID, m_ipBacnetId);
    DDV_MinMaxInt(pDX, m_ipBacnetId, 0, 65535);
    DDX_Radio(pDX, IDC_GP_FIRE_RESFLT, m_fireTarget);
    DDX_Text(pDX, IDC_GP_FIRE_FIRST, m_fireFirstRegister);
    DDV_MinMaxInt(pDX, m_fireFirstRegister, 0, 65535);
    DDX_CBIndex(pDX, IDC_GP_FLOAT_TYPE, m_floatType);
    DDX_Check(pDX, IDC_GP_FLOAT_SUPPORT, m_floatSupport);
}

BOOL CCommSetupGTW7::OnInitDialog() {
    // Adds the items in table order, as the position becomes the stored code. An id that yields no
    // combo box is passed over.
    auto fill = [this](int id, auto begin, auto end) {
        if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id)))
            for (auto item = begin; item != end; ++item)
                combo->AddString(*item);
    };
    for (int port = 0; port < 2; ++port) {
        const int d = port * IDC_GP_PORT_STEP;
        const auto& protocols = GatewayProtocolItems(port);
        fill(IDC_GP_PROTOCOL + d, protocols.begin(), protocols.end());
        fill(IDC_GP_BAUD + d, std::begin(kBauds), std::end(kBauds));
        fill(IDC_GP_STOP + d, std::begin(kStopBitItems), std::end(kStopBitItems));
        fill(IDC_GP_PARITY + d, std::begin(kParities), std::end(kParities));
    }
    fill(IDC_GP_FLOAT_TYPE, std::begin(kFloatTypeItems), std::end(kFloatTypeItems));
    // Comes after the filling, because DDX_CBIndex can select only positions that already exist.
    CDeviceDialog::OnInitDialog();
    ReadFromDevice();
    return TRUE;
}

// --- reading ---

void CCommSetupGTW7::ReadFromDevice() {
    // Each block is taken only when its read was accepted; a field whose code the
    // lists do not know shows no selection, and a save then asks for one.
    auto code = [](int value, int count) { return value < count ? value : -1; };
    std::string r;
    // Eleven bytes from address 32 cover both ports in one read: COM1 at positions 0 to 3, COM2 at
    // 7 to 10.
    if (ReadBytes(kPortBlock, kCom2Offset + 4, r))
        for (int port = 0; port < 2; ++port) {
            Port& p = m_ports[static_cast<std::size_t>(port)];
            const int b = port * kCom2Offset;
            p.address = ReplyByte(r, b);
            p.protocol = code(ReplyByte(r, b + 1), kGatewayProtocols);
            p.baud = code(ReplyByte(r, b + 2), static_cast<int>(std::size(kBauds)));
            p.parity = code(ReplyByte(r, b + 3), 3);
        }
    if (ReadBytes(kStopBits, 2, r))
        for (int port = 0; port < 2; ++port)
            m_ports[static_cast<std::size_t>(port)].stopBits = code(ReplyByte(r, port), 2);
    // Limited to the highest value DoDataExchange accepts; a stored 255 would otherwise fail the
    // range check at the next UpdateData(TRUE).
    if (ReadBytes(kMaxMaster, 1, r)) m_maxMaster = std::min(ReplyByte(r, 0), 127);
    // One read of 15 bytes spans addresses 70 to 84: the ID at positions 0 and 1, the fire mapping
    // at 3 to 5 and the break at 14. Two-byte values come low byte first, so 232 and 3 give 3 *
    // 256 + 232 = 1000.
    if (ReadBytes(kMstpId, kBreakNoToken - kMstpId + 1, r)) {
        m_mstpId = ReplyByte(r, 1) * 256 + ReplyByte(r, 0);
        // Any code other than the RES_FLT one shows as remote points.
        m_fireTarget = ReplyByte(r, kFireMapping - kMstpId) == kFireTargetResFlt ? 0 : 1;
        m_fireFirstRegister = ReplyByte(r, 5) * 256 + ReplyByte(r, 4);
        m_breakNoToken = ReplyByte(r, kBreakNoToken - kMstpId);
    }
    if (ReadBytes(kFloatOptions, 2, r)) {
        m_floatType = code(ReplyByte(r, 0), kFloatTypes);
        m_floatSupport = ReplyByte(r, 1) != 0 ? 1 : 0; // as the gateway holds it
    }
    // The four bytes are grouped by kind, not by port: timeouts at 0 and 1, poll delays at 2 and
    // 3. WriteToDevice sends them in the same order.
    if (ReadBytes(kModbusTimings, 4, r))
        for (int port = 0; port < 2; ++port) {
            m_ports[static_cast<std::size_t>(port)].timeout = ReplyByte(r, port);
            m_ports[static_cast<std::size_t>(port)].pollDelay = ReplyByte(r, 2 + port);
        }
    if (ReadBytes(kWriteFunctions, 2, r))
        for (int port = 0; port < 2; ++port)
            m_ports[static_cast<std::size_t>(port)].writeFunc = ReplyByte(r, port) == 0 ? 0 : 1;
    // The members must reach the controls before the two calls below, since both start by copying
    // the controls back into the members.
    UpdateData(FALSE);
    ShowBacnetIdSource();
    ShowModbusTimings();
}

void CCommSetupGTW7::ShowModbusTimings() {
    if (!UpdateData(TRUE)) return;
    for (int port = 0; port < 2; ++port) {
        const Port& p = m_ports[static_cast<std::size_t>(port)];
        const int d = port * IDC_GP_PORT_STEP;
        SetDlgItemText(IDC_GP_TIMEOUT_NOTE + d, ModbusTimeoutLabel(p.timeout));
        SetDlgItemText(IDC_GP_DELAY_NOTE + d, ModbusPollDelayLabel(p.pollDelay));
    }
}

void CCommSetupGTW7::ShowBacnetIdSource() {
    // Takes in what the controls hold now, so that the UpdateData(FALSE) at the end does not put
    // older values over it.
    if (!UpdateData(TRUE)) return;
    std::string line;
    if (!g_useIp) {
        line = Format("Using serial, BACnetID: %d", m_ipBacnetId);
    } else {
        ScopedDeviceAddress gateway(g_gtw7BusAddress);
        const GatewayBacnetId id = ReadGatewayBacnetId();
        // The first three outcomes change only the text of the line and keep the number in
        // m_ipBacnetId; the two read failures also raise a message.
        if (id.outcome == GatewayBacnetId::SignatureUnread) {
            line = Format("Using IP(NV**), BACnetID: %d", m_ipBacnetId);
            AfxMessageBox("Error reading EEPROM at NV_SYS_ID_0");
        } else if (id.outcome == GatewayBacnetId::OtherSignature) {
            line = Format("Using IP(%s), BACnetID: %d", kExtendedGatewayWord, m_ipBacnetId);
        } else if (id.outcome == GatewayBacnetId::SourceUnread) {
            line = Format("Using IP(NV**), BACnetID: %d", m_ipBacnetId);
            AfxMessageBox("Error reading EEPROM at NV_SYS_BACNET_DEVICE_ID_FLAG");
        } else {
            m_idSourceKnown = true;
            // With source 2 the number already in the dialog stays; otherwise the instance read
            // from the gateway replaces it. Source 0 also locks the ID field.
            if (id.source != 2) m_ipBacnetId = id.instance;
            m_idSource = id.source <= 2 ? id.source : 0;
            if (CWnd* field = GetDlgItem(IDC_GP_IP_ID)) field->EnableWindow(id.source != 0);
            line = Format("Using IP(NV), BACnetID: %d", m_ipBacnetId);
        }
    }
    // Until an ID read has reached the last branch above and set m_idSourceKnown, the three
    // buttons stay disabled, as they do when only a serial link was used.
    for (int i = 0; i < 3; ++i)
        if (CWnd* button = GetDlgItem(IDC_GP_ID_SOURCE + i)) button->EnableWindow(m_idSourceKnown);
    UpdateData(FALSE);
    SetDlgItemText(IDC_GP_ID_LINE, line);
}

// --- writing ---

// A list left without a selection (a code the gateway held that the list does
// not know) would be written as 0xFF.
bool CCommSetupGTW7::ListsSelected() {
    // Judges the members, so UpdateData(TRUE) has to run before it; an empty list then shows up as
    // -1.
    bool selected = m_floatType >= 0;
    for (const Port& p : m_ports)
        selected = selected && p.protocol >= 0 && p.baud >= 0 && p.stopBits >= 0 && p.parity >= 0;
    if (!selected) AfxMessageBox("Select a value in every list before saving.");
    return selected;
}

void CCommSetupGTW7::WriteToDevice() {
    // Both checks come before the first frame, so a number out of range or an empty list sends
    // nothing.
    if (!UpdateData(TRUE) || !ListsSelected()) return;
    const Port& com1 = m_ports[0];
    const Port& com2 = m_ports[1];
    Write(kPortBlock, {Byte(com1.address), Byte(com1.protocol), Byte(com1.baud), Byte(com1.parity)});
    Write(kStopBits, {Byte(com1.stopBits), Byte(com2.stopBits)});
    Write(kFloatOptions, {Byte(m_floatType), Byte(m_floatSupport ? 1 : 0)});
    Write(kModbusTimings, {Byte(com1.timeout), Byte(com2.timeout), Byte(com1.pollDelay), Byte(com2.pollDelay)});
    BeginWaitCursor();
    // The result of this write decides what follows: on failure the COM2 block, the max master,
    // the MSTP ID and the fire mapping are not sent.
    if (Write(kBreakNoToken, {Byte(m_breakNoToken)}) != 0) {
        EndWaitCursor();
        AfxMessageBox("Error saving settings.");
    } else {
        // The chain stops at the first write that fails, and the pause follows only when all three
        // were accepted. The fire mapping is sent in either case.
        if (Write(kPortBlock + kCom2Offset, {Byte(com2.address), Byte(com2.protocol), Byte(com2.baud), Byte(com2.parity)}) ==
                0 &&
            Write(kMaxMaster, {Byte(m_maxMaster)}) == 0 && Write(kMstpId, {Byte(m_mstpId), Byte(m_mstpId / 256)}) == 0)
            Sleep(kChainPauseMs);
        Write(kFireMapping, {Byte(m_fireTarget == 1 ? kFireTargetRemotes : kFireTargetResFlt), Byte(m_fireFirstRegister),
                             Byte(m_fireFirstRegister / 256)});
        EndWaitCursor();
    }
    // Runs after either outcome above and takes the controls in again itself.
    SaveBacnetIdOverIp();
    ShowModbusTimings();
}

void CCommSetupGTW7::SaveBacnetIdOverIp() {
    if (!UpdateData(TRUE)) return;
    // The version dialog does not stop the save on older firmware. A serial link does, since the
    // ID frame is sent only when g_useIp is set.
    if (g_firmwareVersion < kIdOverIpFirmware) {
        CVersionID gate;
        gate.m_requiredVersion = kIdOverIpFirmware;
        gate.DoModal(); // informs only
    }
    if (!g_useIp) return;
    ScopedDeviceAddress gateway(g_gtw7BusAddress);
    std::string reply;
    if (SendAndWait(BacnetIdOverIpFrame(m_idSource, m_ipBacnetId), reply) != 0)
        AfxMessageBox("Error saving NVRAM BACnet_ID for IP");
}

void CCommSetupGTW7::CheckFireParserMapping() {
    if (!UpdateData(TRUE)) return;
    CVersionID gate;
    gate.m_requiredVersion = kFireParserFirmware;
    gate.DoModal();
    // Here, unlike in SaveBacnetIdOverIp, the version decides whether to go on. The message then
    // judges the values in the controls, which may not have been saved yet.
    if (!gate.m_versionOk) return;
    AfxMessageBox(FireParserMessage(m_ports[0].protocol, m_ports[1].protocol, m_fireTarget == 1, m_fireFirstRegister));
}

void CCommSetupGTW7::SaveAndRestart() {
    WriteToDevice();
    BeginWaitCursor();
    // Separates the last write from the reset, which the new baud rate, stop bits and parity need
    // to take effect. With the emulator the pause is 50 ms instead of 1000.
    Sleep(g_emulatorMode ? kEmulatorRestartPauseMs : kRestartPauseMs);
    EndWaitCursor();
    CReset reset;
    reset.DoModal();
}

void CCommSetupGTW7::SetDefaultValues() {
    // Changes only members and controls; nothing is sent until a save. The addresses become 1 and
    // 2, and the list positions mean OPTOMUX slave, 9,600, 1 stop bit and no parity. The timings
    // are the lowest that the labels show as numbers, 200 ms and 5 ms.
    for (int port = 0; port < 2; ++port) {
        Port& p = m_ports[static_cast<std::size_t>(port)];
        p.address = port + 1;
        p.baud = 2;
        p.stopBits = 0;
        p.parity = 0;
        p.protocol = 1;
        p.timeout = 20;
        p.pollDelay = 5;
    }
    UpdateData(FALSE);
}

// Only a reminder: the choice stays in the control until a save writes it, and a reset applies it.
// The next two handlers do the same for their lists.
void CCommSetupGTW7::OnBaudChange() {
    AfxMessageBox("NOTE: \n\nTo apply  the change to the baud rate you must reset the controller.");
}

void CCommSetupGTW7::OnStopBitsChange() {
    AfxMessageBox("NOTE: \n\nTo apply  the change to the stop bit you must reset the controller.");
}

void CCommSetupGTW7::OnParityChange() {
    AfxMessageBox("NOTE: \n\nTo apply  the change to parity you must reset the controller.");
}
