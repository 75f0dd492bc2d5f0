/*
 * Runs a dialog that talks to the device over the serial link, one frame and one reply at a time.
 * Most handlers first copy the controls into the members, then call an operation that opens the
 * port, exchanges its frames and closes the port again. DetectMemoryBanks is the centre: it
 * applies the gateway box, reads the bus enables and the page, then compares signature bytes to
 * fill m_fitted, which decides the radios and boxes on offer. ReadPage fills m_page, and ShowPage
 * draws from it without using the link. Port use must not overlap, so an operation closes the port
 * before it calls another that opens it.
 */
#include "views/Eeprom.h"

#include <algorithm>

#include "device/DeviceTexts.h"
#include "device/Passwords.h"
#include "device/PortReport.h"
#include "link/CommPort.h"
#include "link/Frame.h"
#include "link/Points.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Console.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/MaintenanceTemplates.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"

namespace {

constexpr float kNewBanksFirmware = 2.74f; // the 64 KB base and the 8 KB NVRAM
constexpr int kProgrammerLevel = 4;
constexpr int kBase32kLimit = 32768;
constexpr int kTestAddress = 1000;
constexpr int kXeeObject = 255; // ADF object shown beside "readWriteXEE( )"
constexpr int kInstalledIds[8] = {IDC_EE_INSTALLED_BASE, IDC_EE_INSTALLED_1A,      IDC_EE_INSTALLED_1B,
                                  IDC_EE_INSTALLED_2A,   IDC_EE_INSTALLED_2B,      IDC_EE_NV_32K,
                                  IDC_EE_NV_8K,          IDC_EE_INSTALLED_BASE_64K};
// The gateway's bus enables (EEPROM bytes of its own database).
constexpr int kSpiByte = 8;
constexpr int kCtxByte = 67;
constexpr int kLcdByte = 69;
constexpr int kIoxByte = 72;
// Any other value read from the SPI byte counts as enabled; WriteBusEnables stores 0 for that
// state.
constexpr int kSpiDisabled = 0x5A;
constexpr int kBusEnableDelayMs = 50;
constexpr int kByteWriteDelayMs = 100;

constexpr const char* kAddressTooHigh = "Verificar dirección, es mayor a 32767 (0x7FFF).";

// Sixteen data bytes of an accepted read.
std::optional<std::array<std::uint8_t, kReadBytes>> ReadSixteen(const std::string& frame) {
    std::string reply;
    // A reply counts only if the exchange returned 0, it starts with "A" and it is long enough, so
    // the loop below never decodes past a short reply.
    if (SendAndWait(frame, reply) != 0 || !reply.starts_with("A") || !ReplyHasBytes(reply, kReadBytes))
        return std::nullopt;
    std::array<std::uint8_t, kReadBytes> bytes{};
    for (int i = 0; i < kReadBytes; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(HexToByte(ReplyByteOffset(i), reply));
    return bytes;
}

// Tells only whether the exchange returned 0; the reply text is not looked at, unlike in
// ReadSixteen. The caller must hold the port open.
bool Send(const std::string& frame) {
    std::string reply;
    return SendAndWait(frame, reply) == 0;
}

// The two bytes at `offset` of a read are the signature.
bool SignatureAt(const std::array<std::uint8_t, kReadBytes>& bytes, int offset, int first, int second) {
    // `offset` may be at most 14, as the second byte must still lie within the sixteen. The
    // callers pass 0 or 14.
    return bytes[static_cast<std::size_t>(offset)] == first &&
           bytes[static_cast<std::size_t>(offset) + 1] == second;
}

} // namespace

CEeprom::CEeprom() : CDialogEx(IDD_EEPROM) {
    ON_BN_CLICKED(IDC_EE_UPDATE, &CEeprom::OnUpdate);
    ON_BN_CLICKED(IDC_EE_READ, &CEeprom::OnRead);
    ON_BN_CLICKED(IDC_EE_WRITE, &CEeprom::OnWrite);
    ON_BN_CLICKED(IDC_EE_VIEW_SEGMENT, &CEeprom::OnViewSegment);
    ON_BN_CLICKED(IDC_EE_ADDRESS_DOWN, &CEeprom::OnAddressDown);
    ON_BN_CLICKED(IDC_EE_ADDRESS_UP, &CEeprom::OnAddressUp);
    ON_COMMAND_RANGE(IDC_EE_BACK_64, IDC_EE_FORWARD_4K, &CEeprom::OnPageStep);
    ON_COMMAND_RANGE(IDC_EE_PAGE_0000, IDC_EE_PAGE_8000, &CEeprom::OnPageJump);
    ON_COMMAND_RANGE(IDC_EE_PAGE_C000, IDC_EE_PAGE_C000, &CEeprom::OnPageJump);
    ON_COMMAND_RANGE(IDC_EE_BANK_FIRST, IDC_EE_BANK_FIRST + kMemoryBanks - 1, &CEeprom::OnBank);
    ON_BN_CLICKED(IDC_EE_INSTALLED_BASE, &CEeprom::OnMarkBase);
    ON_BN_CLICKED(IDC_EE_INSTALLED_BASE_64K, &CEeprom::OnMarkBase);
    ON_BN_CLICKED(IDC_EE_INSTALLED_1A, &CEeprom::OnMark1A);
    ON_BN_CLICKED(IDC_EE_INSTALLED_1B, &CEeprom::OnMark1B);
    ON_BN_CLICKED(IDC_EE_INSTALLED_2A, &CEeprom::OnMark2A);
    ON_BN_CLICKED(IDC_EE_INSTALLED_2B, &CEeprom::OnMark2B);
    // Both NVRAM boxes share the 2B handler because Mark2B writes the signatures for bank 2B and
    // for both NVRAM sizes.
    ON_BN_CLICKED(IDC_EE_NV_32K, &CEeprom::OnMark2B);
    ON_BN_CLICKED(IDC_EE_NV_8K, &CEeprom::OnMark2B);
    ON_COMMAND_RANGE(IDC_EE_SPI_FIRST, IDC_EE_IOX_FIRST + 1, &CEeprom::OnBusEnable);
    ON_BN_CLICKED(kGatewayBoxId, &CEeprom::OnGatewayBox);
    ON_BN_CLICKED(IDC_EE_TEST, &CEeprom::OnTest);
}

// Leaving gives a switched bus address back (m_gatewayAddress ends).
CEeprom::~CEeprom() = default;

void CEeprom::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_EE_DATA, m_data);
    DDV_MinMaxInt(pDX, m_data, 0, 255);
    DDX_Text(pDX, IDC_EE_ADDRESS, m_address);
    // This is the widest range a bank can take. The tighter limit of the 32 KB base depends on the
    // bank and is left to AddressValid.
    DDV_MinMaxUInt(pDX, m_address, 0, 65535);
    DDX_Radio(pDX, IDC_EE_BANK_FIRST, m_bank);
    DDX_Radio(pDX, IDC_EE_SPI_FIRST, m_spiEnable);
    DDX_Radio(pDX, IDC_EE_LCD_FIRST, m_lcdEnable);
    DDX_Radio(pDX, IDC_EE_CTX_FIRST, m_ctxEnable);
    DDX_Radio(pDX, IDC_EE_IOX_FIRST, m_ioxEnable);
    DDX_Check(pDX, kGatewayBoxId, m_gatewayBox);
    // Box and value are paired by position: kInstalledIds, m_installed and the list in
    // EnableBankControls must keep the same order.
    for (std::size_t i = 0; i < m_installed.size(); ++i)
        DDX_Check(pDX, kInstalledIds[i], m_installed[i]);
}

BOOL CEeprom::OnInitDialog() {
    CDialogEx::OnInitDialog();
    m_gatewayBox = g_gtw7Standalone;
    m_data = 0;
    m_address = 0;
    m_pageStart = 0;
    // The members must reach the controls before the detection, which starts by reading the
    // controls back and would otherwise replace the values set above.
    UpdateData(FALSE);
    if (g_useIp) GetDlgItem(kGatewayBoxId)->EnableWindow(TRUE);
    m_gatewayAddress.reset();
    DetectMemoryBanks();
    // Detection reads the page before it examines the base size and may then change m_bank, so the
    // page is read again for the bank finally chosen.
    ReadPage();
    if (m_closeAfterDetection) OnOK();
    return TRUE;
}

// --- port, gateway and access bytes ---

bool CEeprom::OpenPort(bool plainText) {
    if (OpenCommPort(g_portName, 1) == 0) return true;
    if (plainText)
        ReportPortOpenFailure("Error opening serial communication port");
    else
        ReportPortOpenFailure();
    return false;
}

// Ends what OpenPort began; the same call opens with 1 and closes with 0.
void CEeprom::ClosePort() {
    OpenCommPort(g_portName, 0);
}

// Carries the gateway box into the two global modes, the bus enable radios and the bus address. It
// has to run before the frames of an operation are sent, since these settings choose whose
// database is addressed.
void CEeprom::ApplyGatewayAccess() {
    g_gtw7DatabaseMode = m_gatewayBox;
    g_gtw7Standalone = m_gatewayBox;
    for (int id = IDC_EE_SPI_FIRST; id <= IDC_EE_IOX_FIRST + 1; ++id)
        GetDlgItem(id)->EnableWindow(m_gatewayBox != 0);
    if (m_gatewayBox) {
        // This runs at each detection, read and write, so an address already held is kept rather
        // than taken a second time.
        if (!m_gatewayAddress) m_gatewayAddress.emplace(g_gtw7BusAddress);
    } else {
        m_gatewayAddress.reset();
    }
}

// A granted level is remembered for the life of the dialog. A refused one is not, so the next
// access to a protected byte asks again.
bool CEeprom::MayShowAccessBytes() {
    if (m_accessBytesAllowed) return true;
    CPassword login;
    login.DoModal();
    m_accessBytesAllowed = login.m_grantedLevel >= kProgrammerLevel;
    if (!m_accessBytesAllowed) AfxMessageBox(Tr6(kProgrammerLevelText));
    return m_accessBytesAllowed;
}

// Only the 32 KB base is checked: 32767 passes and 32768 is refused. For the other banks the range
// of the address field is the only limit here.
bool CEeprom::AddressValid() {
    if (m_bank == kBankBase32k && m_address >= kBase32kLimit) {
        AfxMessageBox(W(kAddressTooHigh));
        return false;
    }
    return true;
}

// --- page and byte ---

void CEeprom::ReadPage() {
    // The last whole page of the 32 KB base starts at 32768 - 64 = 32704 (0x7FC0). A start beyond
    // it, for example left over from a larger bank, goes back to 0.
    if (m_bank == kBankBase32k && m_pageStart > kBase32kLimit - kPageBytes) m_pageStart = 0;
    if (!OpenPort()) return;
    BeginWaitCursor();
    for (int id : {IDC_EE_BACK_64, IDC_EE_FORWARD_64, IDC_EE_WRITE})
        GetDlgItem(id)->EnableWindow(FALSE);
    for (int row = 0; row < kPageBytes / kReadBytes; ++row) {
        // A failed read empties only its own row of sixteen; the other rows are still read. With
        // the page at 0x0040, row 3 is read from 0x0070.
        const auto bytes = ReadSixteen(BankReadFrame(m_bank, m_pageStart + kReadBytes * row));
        for (int i = 0; i < kReadBytes; ++i)
            m_page[static_cast<std::size_t>(kReadBytes * row + i)] =
                bytes ? std::optional<std::uint8_t>((*bytes)[static_cast<std::size_t>(i)]) : std::nullopt;
    }
    for (int id : {IDC_EE_BACK_64, IDC_EE_FORWARD_64, IDC_EE_WRITE})
        GetDlgItem(id)->EnableWindow(TRUE);
    EndWaitCursor();
    // The port has to be closed here because ReadByte below opens it for itself. ReadByte
    // refreshes the single byte at m_address, which need not lie on this page.
    ClosePort();
    ShowPage();
    ReadByte();
}

void CEeprom::ShowPage() {
    SetDlgItemText(IDC_EE_DESCRIPTION,
                   BankDescription(m_bank, m_pageStart, m_gatewayBox != 0, m_fitted.nvram32k));
    for (int row = 0; row < kPageBytes / kReadBytes; ++row)
        SetDlgItemText(IDC_EE_ROW_ADDRESS_FIRST + row, Format("%04X", m_pageStart + kReadBytes * row));
    // The page is shown as eight texts of eight bytes, two to a row. Half 3, cell 5 is index 29,
    // the byte at m_pageStart + 29.
    for (int half = 0; half < 2 * kPageBytes / kReadBytes; ++half) {
        std::string text;
        for (int i = 0; i < 8; ++i) {
            const int index = 8 * half + i;
            const auto& byte = m_page[static_cast<std::size_t>(index)];
            std::string cell = byte ? Format("%02X", *byte) : "--";
            // The mask is applied last, so it also covers a protected byte that could not be read
            // and would show as "--".
            if (IsAccessByte(m_bank, m_pageStart + index) && !m_accessBytesAllowed) cell = "**";
            text += cell + (i == 3 ? "\t" : (i == 7 ? "" : " "));
        }
        SetDlgItemText(IDC_EE_HALF_ROW_FIRST + half, text);
    }
}

// Uses the same mask as ShowPage, so that the status line does not reveal a byte the page hides.
void CEeprom::ShowByteStatus(std::optional<std::uint8_t> value) {
    std::string shown = value ? Format("0x%02X", *value) : "--";
    if (IsAccessByte(m_bank, static_cast<int>(m_address)) && !m_accessBytesAllowed) shown = "**";
    SetDlgItemText(IDC_EE_STATUS, Format("[%d] : 0x%04X = %s", m_bank, m_address, shown.c_str()));
}

void CEeprom::ReadByte() {
    if (!AddressValid() || !OpenPort()) return;
    // Sixteen bytes are fetched although only the first is used, since ReadSixteen accepts nothing
    // shorter.
    const auto bytes = ReadSixteen(BankReadFrame(m_bank, static_cast<int>(m_address)));
    ClosePort();
    const bool hidden = IsAccessByte(m_bank, static_cast<int>(m_address)) && !m_accessBytesAllowed;
    // A failed read or a hidden byte leaves m_data as it was, so the protected value never enters
    // the field's variable.
    if (bytes && !hidden) m_data = (*bytes)[0];
    UpdateData(FALSE);
    // Must follow UpdateData(FALSE), which has just put the old m_data into the field; beside a
    // hidden address that number would look like its content.
    if (hidden) SetDlgItemText(IDC_EE_DATA, "");
    ShowByteStatus(bytes ? std::optional<std::uint8_t>((*bytes)[0]) : std::nullopt);
}

void CEeprom::WriteByte() {
    if (!AddressValid()) return;
    // The login comes before the port is opened, and a refusal ends the call with nothing sent.
    if (IsAccessByte(m_bank, static_cast<int>(m_address)) && !MayShowAccessBytes()) return;
    if (!OpenPort(true)) return;
    Send(BankByteWriteFrame(m_bank, static_cast<int>(m_address), m_data));
    Sleep(kByteWriteDelayMs);
    ClosePort();
    // The result is shown by reading back, not by trusting the write. ReadPage ends in ReadByte,
    // so the written address is shown even when it is off the current page.
    ReadPage();
}

void CEeprom::ViewSegment() {
    if (!AddressValid()) return;
    // The integer division rounds down to a page boundary: address 100 gives 100 / 64 * 64 = 64,
    // page 0x0040.
    m_pageStart = static_cast<int>(m_address) / kPageBytes * kPageBytes;
    DetectMemoryBanks(); // shows the page
}

// --- detection ---

void CEeprom::DetectMemoryBanks() {
    // The order matters. The controls come first because the next steps use the box and the bank;
    // then the gateway access, which ReadBusEnables and the frames depend on. ReadBusEnables and
    // ReadPage open and close the port themselves, so it is opened for the signatures only
    // afterwards.
    if (!UpdateData(TRUE)) return;
    ApplyGatewayAccess();
    ReadBusEnables();
    ReadPage();
    if (!OpenPort()) return;
    BeginWaitCursor();
    bool complete = true; // every signature read answered
    // One unanswered read clears `complete`, which later blocks the update of the installed-memory
    // byte. The flag concerned then keeps its value from the detection before.
    const auto read = [&complete](int bank, int address) {
        auto bytes = ReadSixteen(BankReadFrame(bank, address));
        if (!bytes) complete = false;
        return bytes;
    };
    const bool newBanks = g_firmwareVersion >= kNewBanksFirmware;

    // Base size: "Z2" at 0x7FFE and 0xA5 0x64 at 0xFFFE mark the 64 KB part.
    if (!newBanks) {
        m_fitted.base64k = false;
    } else if (const auto low = read(kBankBase64k, 0x7FF0)) {
        // Offset 14 of a read from 0x7FF0 is 0x7FFE. Without this mark the part counts as 32 KB,
        // and a selected 64 KB bank falls back to the 32 KB one, whose radio is the one enabled.
        if (!SignatureAt(*low, 14, 0x5A, 0x32)) {
            m_fitted.base64k = false;
            m_bank = m_bank == kBankBase64k ? kBankBase32k : m_bank;
        } else if (const auto high = read(kBankBase64k, 0xFFF0); high && SignatureAt(*high, 14, 0xA5, 0x64)) {
            m_fitted.base64k = true;
            if (m_bank == kBankBase32k && !m_gatewayBox) m_bank = kBankBase64k;
        }
    }
    // The base memory is taken as present without a signature.
    m_fitted.base = true;

    const struct {
        bool FittedMemories::*flag;
        int bank;
        int signature;
    } expansions[] = {{&FittedMemories::bank1A, kBank1A, 0x11},
                      {&FittedMemories::bank1B, kBank1B, 0x22},
                      {&FittedMemories::bank2A, kBank2A, 0x33}};
    // Each bank has its own first byte and shares 0xAA as the second: 0x11 0xAA at address 0 means
    // bank 1A is fitted.
    for (const auto& e : expansions)
        if (const auto bytes = read(e.bank, 0)) m_fitted.*e.flag = SignatureAt(*bytes, 0, e.signature, 0xAA);

    // In gateway database mode bank 2B is not read, and EnableBankControls disables its radio
    // whatever bank2B still holds. Otherwise the second byte decides: 0xAA means bank 2B and 0xA5
    // the 32 KB NVRAM, so one read sets at most one of the two.
    if (g_gtw7DatabaseMode) {
        m_fitted.nvram32k = false;
    } else if (const auto bytes = read(kBank2B, 0x8000)) {
        m_fitted.bank2B = SignatureAt(*bytes, 0, 0x44, 0xAA);
        m_fitted.nvram32k = SignatureAt(*bytes, 0, 0x44, 0xA5);
    }
    if (!newBanks) {
        m_fitted.nvram8k = false;
    } else if (const auto bytes = read(kBank8k, 0)) {
        m_fitted.nvram8k = SignatureAt(*bytes, 0, 0xA4, 0x08);
    }
    EndWaitCursor();
    EnableBankControls();
    // Has to come after EnableBankControls, which fills the m_installed values shown by the boxes.
    UpdateData(FALSE);

    // The installed-memory byte follows only a detection that read every signature.
    const auto stored = ReadSixteen(EepromReadFrame(kEepromInstalledMemory));
    if (stored) {
        SetDlgItemText(IDC_EE_INSTALLED_ID, W(Format("ID memorias instaladas: [0x%02X]", (*stored)[0])));
        const int wanted = InstalledMemoryByte(m_fitted);
        // An equal byte is left alone, so repeated detections of the same memories do not write to
        // the EEPROM.
        if (complete && wanted != (*stored)[0]) Send(EepromWriteFrame(kEepromInstalledMemory, wanted));
    }
    float xee = 0;
    if (ReadPointValue(0, g_busAddress, kObjADF, kXeeObject, xee) == kPointOk)
        SetDlgItemText(IDC_EE_XEE_VALUE, Format("[%05.0f]", static_cast<double>(xee)));
    ClosePort();
}

// Turns m_fitted into box values and enabled controls. Of the two base sizes exactly one can be
// selected. With only the 32 KB NVRAM found, the 2B box stays clear while the 2B radio is enabled
// outside gateway database mode.
void CEeprom::EnableBankControls() {
    const FittedMemories& f = m_fitted;
    m_installed = {1, f.bank1A, f.bank1B, f.bank2A, f.bank2B, f.nvram32k, f.nvram8k, f.base64k};
    const auto enable = [this](int id, bool on) { GetDlgItem(id)->EnableWindow(on); };
    enable(IDC_EE_BANK_FIRST + kBankBase32k, !f.base64k);
    enable(IDC_EE_INSTALLED_BASE, !f.base64k);
    enable(IDC_EE_BANK_FIRST + kBankBase64k, f.base64k);
    enable(IDC_EE_INSTALLED_BASE_64K, f.base64k);
    enable(IDC_EE_BANK_FIRST + kBank1A, f.bank1A);
    enable(IDC_EE_BANK_FIRST + kBank1B, f.bank1B);
    enable(IDC_EE_BANK_FIRST + kBank2A, f.bank2A);
    // The 32 KB NVRAM answers on bank 2B: its radio shows it.
    enable(IDC_EE_BANK_FIRST + kBank2B, !g_gtw7DatabaseMode && (f.bank2B || f.nvram32k));
    enable(IDC_EE_BANK_FIRST + kBank8k, f.nvram8k);
}

// --- gateway bus enables ---

void CEeprom::ReadBusEnables() {
    if (!g_gtw7Standalone) return;
    CWaitCursor wait;
    if (!OpenPort()) return;
    const auto spi = ReadSixteen(EepromReadFrame(kSpiByte));
    // The flag records whether this read answered; WriteBusEnables refuses to write the byte
    // without it.
    m_spiRead = spi.has_value();
    if (spi) m_spiEnable = (*spi)[0] != kSpiDisabled;
    const auto bytes = ReadSixteen(EepromReadFrame(kCtxByte));
    m_gatewayBytesRead = bytes.has_value();
    if (bytes) {
        m_gatewayByte67 = (*bytes)[0];
        // One read from byte 67 covers 67 to 82, so byte 69 is at index 2 and byte 72 at index 5.
        m_gatewayByte72 = (*bytes)[kIoxByte - kCtxByte];
        m_lcdEnable = (*bytes)[kLcdByte - kCtxByte] == 0xFF;
        // Only the top bit of bytes 67 and 72 is the enable. The whole bytes are kept so that a
        // later write can put the other seven bits back.
        m_ctxEnable = (m_gatewayByte67 & 0x80) != 0;
        m_ioxEnable = (m_gatewayByte72 & 0x80) != 0;
    }
    UpdateData(FALSE);
    ClosePort();
}

void CEeprom::WriteBusEnables() {
    bool written = false;
    {
        CWaitCursor wait;
        if (!OpenPort()) return;
        // All four bytes are prepared whichever radio was clicked. For 67 and 72 only the top bit
        // changes: 0x35 becomes 0xB5 when enabled, and 0xB5 becomes 0x35 when disabled.
        const int writes[4][2] = {
            {kSpiByte, m_spiEnable ? 0 : kSpiDisabled},
            {kLcdByte, m_lcdEnable ? 0xFF : 0},
            {kCtxByte, m_ctxEnable ? (m_gatewayByte67 | 0x80) : (m_gatewayByte67 & 0x7F)},
            {kIoxByte, m_ioxEnable ? (m_gatewayByte72 | 0x80) : (m_gatewayByte72 & 0x7F)},
        };
        written = true;
        for (const auto& w : writes) {
            // A byte whose enable was never read is not written: 67 and 72 would lose their other bits.
            if (!(w[0] == kSpiByte ? m_spiRead : m_gatewayBytesRead)) {
                written = false;
                continue;
            }
            // Send stands on the left of && so that an earlier failure does not skip the remaining
            // writes.
            written = Send(EepromWriteFrame(w[0], w[1])) && written;
            Sleep(kBusEnableDelayMs);
        }
        ClosePort();
        // Detection reads the enables again, so the radios end up showing what the gateway holds.
        // The port had to be closed first.
        DetectMemoryBanks();
    }
    AfxMessageBox(written ? "Changes saved" : Tr6(kTextWriteDevice));
}

// --- base EEPROM test ---

// Writes the bytes at the test address and counts the bytes that do not read back.
int CEeprom::TestPattern(std::span<const std::uint8_t> bytes) {
    // The result of the write is not used; the read back judges it. The span must hold at least
    // sixteen bytes and the port must be open.
    Send(BaseBlockWriteFrame(kTestAddress, bytes));
    const auto back = ReadSixteen(EepromReadFrame(kTestAddress));
    if (!back) return kReadBytes; // nothing read back: every byte counts
    int errors = 0;
    for (int i = 0; i < kReadBytes; ++i)
        if ((*back)[static_cast<std::size_t>(i)] != bytes[static_cast<std::size_t>(i)]) ++errors;
    return errors;
}

void CEeprom::TestBaseEeprom() {
    if (!OpenPort(true)) return;
    // The content at the test address is saved first. If it cannot be read the test does not
    // start, because there would be nothing to restore.
    const auto kept = ReadSixteen(EepromReadFrame(kTestAddress));
    if (!kept) {
        AfxMessageBox("### Failure reading Base EEPROM ###");
        ClosePort();
        return;
    }
    int errors = 0;
    {
        CWaitCursor wait;
        // The values are 0 to 39, 0x55 and 0xAA (alternating bits), and 216 to 255: 82 patterns,
        // each filling all sixteen bytes.
        std::vector<int> values;
        for (int v = 0; v <= 39; ++v)
            values.push_back(v);
        values.push_back(0x55);
        values.push_back(0xAA);
        for (int v = 216; v <= 255; ++v)
            values.push_back(v);
        for (int v : values) {
            std::array<std::uint8_t, kReadBytes> pattern;
            pattern.fill(static_cast<std::uint8_t>(v));
            errors += TestPattern(pattern);
        }
        // Restores the saved bytes through the same check, so a faulty restore counts as well. The
        // highest possible count is 83 * 16 = 1328.
        errors += TestPattern(*kept);
    }
    AfxMessageBox(errors == 0 ? std::string("Base EEPROM test OK")
                              : Format("%d errors during Base EEPROM test", errors));
    ClosePort();
}

// --- handlers ---

void CEeprom::OnUpdate() {
    DetectMemoryBanks();
}

void CEeprom::OnRead() {
    if (!UpdateData(TRUE)) return;
    ApplyGatewayAccess();
    // The answer is not needed here: after a refused login ReadByte still runs and hides the
    // value.
    if (IsAccessByte(m_bank, static_cast<int>(m_address))) MayShowAccessBytes();
    ReadByte();
    // Redraws the page from m_page, so bytes unlocked by the login just made replace their "**"
    // without another page read.
    ShowPage();
}

void CEeprom::OnWrite() {
    if (!UpdateData(TRUE)) return;
    ApplyGatewayAccess();
    WriteByte();
}

void CEeprom::OnViewSegment() {
    if (!UpdateData(TRUE)) return;
    ViewSegment();
}

// The stepped address is shown before the read, also when the read refuses it,
// so that the next Read or Write works on the address the user sees.
void CEeprom::OnAddressDown() {
    if (!UpdateData(TRUE)) return;
    // Stops at 0; the address is unsigned and would otherwise wrap to a huge number.
    if (m_address > 0) --m_address;
    UpdateData(FALSE);
    ReadByte();
}

void CEeprom::OnAddressUp() {
    if (!UpdateData(TRUE)) return;
    m_address = NextByteAddress(m_address, m_bank, m_fitted);
    UpdateData(FALSE);
    ReadByte();
}

void CEeprom::OnPageStep(UINT id) {
    if (!UpdateData(TRUE)) return;
    static constexpr int kSteps[3] = {0x0040, 0x0400, 0x1000};
    // Relies on six consecutive ids, three steps back and then the same three forward. Index 4
    // gives kSteps[1], a step of 0x0400 forward.
    const int index = static_cast<int>(id) - IDC_EE_BACK_64;
    const int step = kSteps[index % 3];
    m_pageStart = index < 3 ? PageBack(m_pageStart, step, m_bank, m_fitted)
                            : PageForward(m_pageStart, step, m_bank, m_fitted);
    ReadPage();
}

void CEeprom::OnPageJump(UINT id) {
    // These two banks have nothing at 0x8000 or above, so both upper jumps lead to page 0. The
    // bank is the one from the last exchange with the controls.
    const bool small = m_bank == kBankBase32k || m_bank == kBank8k;
    switch (id) {
    case IDC_EE_PAGE_0000:
        m_pageStart = 0;
        break;
    case IDC_EE_PAGE_4000:
        m_pageStart = 0x4000;
        break;
    case IDC_EE_PAGE_8000:
        m_pageStart = small ? 0 : 0x8000;
        break;
    default:
        m_pageStart = small ? 0 : 0xC000;
        break;
    }
    ReadPage();
}

// The page start is kept across a change of bank; ReadPage resets it only where the 32 KB base
// cannot hold it.
void CEeprom::OnBank(UINT) {
    if (!UpdateData(TRUE)) return;
    ReadPage();
}

void CEeprom::OnMarkBase() {
    DetectMemoryBanks();
    if (!OpenPort()) return;
    // Where 0xFFFE wraps onto 0x7FFE the two marks share one place and cannot both stand, so only
    // a real 64 KB part passes both tests of the detection.
    Send(SignatureWriteFrame(0, 0xFFFE, 0xA5, 0x64));
    Send(SignatureWriteFrame(0, 0x7FFE, 0x5A, 0x32));
    ClosePort();
    DetectMemoryBanks();
}

void CEeprom::Mark1B() {
    Send(SignatureWriteFrame(kBank1B, 0, 0x22, 0xAA));
}

void CEeprom::Mark2B() {
    // The order matters. Where 0x8000 wraps to 0, the second write replaces the first, and the
    // detection's read at 0x8000 finds 0xA5 (32 KB NVRAM) instead of 0xAA (bank 2B).
    Send(SignatureWriteFrame(kBank2B, 0x8000, 0x44, 0xAA));
    Send(SignatureWriteFrame(kBank2B, 0, 0x44, 0xA5));
    // Uses the same firmware limit as the detection, which does not look for the 8 KB NVRAM below
    // it.
    if (g_firmwareVersion >= kNewBanksFirmware) Send(SignatureWriteFrame(kBank8k, 0, 0xA4, 0x08));
}

void CEeprom::OnMark1A() {
    if (!OpenPort()) return;
    // The upper mark goes first: where 0x8000 wraps to 0, the write below then leaves 0x11 0xAA,
    // which the detection looks for at address 0.
    Send(SignatureWriteFrame(kBank1A, 0x8000, 0x01, 0x55));
    Send(SignatureWriteFrame(kBank1A, 0, 0x11, 0xAA));
    Mark1B();
    ClosePort();
    // The clicked box proves nothing by itself; detection sets it again from the signatures that
    // read back. The other mark handlers end the same way.
    DetectMemoryBanks();
}

void CEeprom::OnMark1B() {
    if (!OpenPort()) return;
    Mark1B();
    ClosePort();
    DetectMemoryBanks();
}

void CEeprom::OnMark2A() {
    if (!OpenPort()) return;
    Send(SignatureWriteFrame(kBank2A, 0x8000, 0x03, 0x55));
    Send(SignatureWriteFrame(kBank2A, 0, 0x33, 0xAA));
    // Bank 2B and the NVRAMs are marked along with 2A, as 1B is with 1A. Detection then keeps only
    // those that answer with their signature.
    Mark2B();
    ClosePort();
    DetectMemoryBanks();
}

void CEeprom::OnMark2B() {
    if (!OpenPort()) return;
    Mark2B();
    ClosePort();
    DetectMemoryBanks();
}

void CEeprom::OnBusEnable(UINT) {
    if (!g_gtw7DatabaseMode || !UpdateData(TRUE)) return;
    WriteBusEnables();
}

void CEeprom::OnGatewayBox() {
    // The box changes which database is addressed, so the fitted banks, the byte and the page are
    // all read anew.
    DetectMemoryBanks();
    ReadByte();
    ReadPage();
}

void CEeprom::OnTest() {
    if (!UpdateData(TRUE)) return;
    TestBaseEeprom();
}
