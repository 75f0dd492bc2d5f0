/*
 * Edits the COM3 settings of the dual core as one 13-byte record in extended memory. The dialog
 * reads the record when it opens, decodes it into a Com3Record, exchanges that with the controls
 * and encodes the whole record again on save. The free functions hold the record format, the
 * defaults and the protocol rule, and do not touch the dialog. Changes stay in the dialog's fields
 * until the save button is pressed, and a failed read leaves those fields as they were.
 */
#include "config/Com3.h"

#include "config/PortFields.h"
#include "config/SystemHelpTexts.h"
#include "device/DeviceTexts.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/SystemConfigTemplates.h"
#include "state/Language.h"

namespace {

// Reading and writing both use this address in the same bank, so a saved record lands where the
// next read looks for it.
constexpr int kRecordAddress = 2;
// Used both as the minimum reply check and as the size of the write buffer. A new field means
// changing this, the decoder and the encoder together.
constexpr int kRecordBytes = 13;
constexpr int kMasterByte = 11;
constexpr int kSavePauseMs = 300;

const Texts6 kTitle = {W(" Configuración COM3 doble núcleo"), " Configuration COM3 dual core",
                       W(" Configuration COM3 double cœur"), " Konfiguration COM3 Doppelkern",
                       " Configurazione COM3 doppio core", " Configuratie COM3 dubbele kern"};

// Built on the first call and then kept, so the returned reference stays valid for the rest of the
// program.
const std::vector<DialogCaption>& Captions() {
    static const std::vector<DialogCaption> captions = {
        {IDT_COM3_GROUP,
         {W("Configuración COM3 doble núcleo"), "Configuration COM3 dual core", W("Configuration COM3 double cœur"),
          "Konfiguration COM3 Doppelkern", "Configurazione COM3 doppio core", "Configuratie COM3 dubbele kern"}},
        {IDT_COM3_ADDRESS, {W("Dirección"), "Address", "Adresse", "Adresse", "Indirizzo", "Adres"}},
        {IDT_COM3_BAUD, {"Velocidad", "Baud rate", "Vitesse", "Baudrate", "Velocità", "Baudrate"}},
        {IDT_COM3_STOP, {"Bits de paro", "Stop bits", W("Bits d'arrêt"), "Stoppbits", "Bit di stop", "Stopbits"}},
        {IDT_COM3_PARITY, {"Paridad", "Parity", W("Parité"), W("Parität"), W("Parità"), "Pariteit"}},
        {IDT_COM3_PROTOCOL, {"Protocolo", "Protocol", "Protocole", "Protokoll", "Protocollo", "Protocol"}},
        {IDT_COM3_MASTER,
         {"Maestro de RMT-51.255", "Master of RMT-51.255", W("Maître de RMT-51.255"), "Master von RMT-51.255",
          "Master di RMT-51.255", "Master van RMT-51.255"}},
        {IDT_COM3_BRIDGING,
         {"Puente Min/Max entre: COM3<->COM2", "Min/Max bridging between: COM3<->COM2",
          "Pont Min/Max entre : COM3<->COM2", W("Brücke Min/Max zwischen: COM3<->COM2"),
          "Ponte Min/Max tra: COM3<->COM2", "Brug Min/Max tussen: COM3<->COM2"}},
        {IDT_COM3_ALTERNATE,
         {"Puente alterno entre: COM3<->COM2", "Alternate bridging between: COM3<->COM2",
          "Pont alternatif entre : COM3<->COM2", W("Alternative Brücke zwischen: COM3<->COM2"),
          "Ponte alternativo tra: COM3<->COM2", "Alternatieve brug tussen: COM3<->COM2"}},
        {IDT_COM3_BACNET,
         {W("Configuración BACnet/MSTP en COM3"), "BACnet/MSTP setup en COM3", "Configuration BACnet/MSTP sur COM3",
          "BACnet/MSTP-Einstellung an COM3", "Impostazione BACnet/MSTP su COM3", "BACnet/MSTP-instelling op COM3"}},
        {IDCANCEL, {"Salir", "Exit", "Quitter", "Beenden", "Esci", "Afsluiten"}},
        {IDC_COM3_READ,
         {W("Leer configuración del equipo"), "Read configuration from device", "Lire la configuration de l'appareil",
          W("Konfiguration vom Gerät lesen"), "Leggi configurazione dal dispositivo", "Configuratie van apparaat lezen"}},
        {IDC_COM3_SAVE,
         {"Guardar cambios", "Save changes", "Enregistrer", W("Änderungen speichern"), "Salva modifiche",
          "Wijzigingen opslaan"}},
        {IDC_COM3_DEFAULTS,
         {"Valores por defecto", "Default values", W("Valeurs par défaut"), "Standardwerte", "Valori predefiniti",
          "Standaardwaarden"}},
    };
    return captions;
}

const Texts6 kNotSupported = {
    "Protocolo no soportado en COM3.", "Protocol not supported in COM3.", W("Protocole non supporté sur COM3."),
    W("Protokoll an COM3 nicht unterstützt."), "Protocollo non supportato su COM3.",
    "Protocol niet ondersteund op COM3.",
};

// The position is what the record stores in `master`: 0 for COM2 and 1 for COM3. The device uses 2
// and 3 instead, and the decoder and encoder translate.
const std::vector<std::string> kMasterItems = {"COM2 master RMT-51..255", "COM3 master RMT-51..255"};
const std::vector<std::string> kNpduItems = {"Local (NAE)", "Remote"};
// The record carries the list position, not the number in the text: choosing the second item sends
// 1, not 76.
const std::vector<std::string> kDiscoveryItems = {"36 = HW+10 Rmt", "76 = HW+50 Rmt"};

} // namespace

// --- record format ---

std::string Com3ReadFrame() {
    return TableReadFrame(kTableExtMemory, kBankDualCoreRemotes, kRecordAddress);
}

// Returns nothing when the reply does not hold all 13 bytes, so a half-filled record never gets
// out. Byte positions here must match the order of `values` in Com3WriteFrame.
std::optional<Com3Record> DecodeCom3Reply(const std::string& reply) {
    if (!ReplyHasBytes(reply, kRecordBytes)) return std::nullopt;
    auto b = [&reply](int i) { return HexToByte(ReplyByteOffset(i), reply); };
    Com3Record r;
    r.address = b(0), r.baud = b(1), r.stop = b(2), r.parity = b(3), r.protocol = b(4), r.maxMaster = b(5);
    r.discovery = b(6), r.npdu = b(7), r.alternate = b(8), r.bridgeMin = b(9), r.bridgeMax = b(10);
    // Only byte 2 becomes index 0 (COM2); any other value becomes 1 (COM3). An unexpected byte
    // such as 255 is therefore shown as COM3 and goes back as 3 on the next save.
    r.master = b(kMasterByte) == 2 ? 0 : 1;
    r.maxRemote = b(12);
    return r;
}

// Lists the fields in the byte order that DecodeCom3Reply reads. Values are not checked here: the
// cast keeps the low 8 bits, so 256 would go out as 0, and the limits set in DoDataExchange are
// what prevents that.
std::string Com3WriteFrame(const Com3Record& r) {
    const int values[kRecordBytes] = {r.address,   r.baud,      r.stop,      r.parity,     r.protocol,
                                      r.maxMaster, r.discovery, r.npdu,      r.alternate,  r.bridgeMin,
                                      r.bridgeMax, r.master == 0 ? 2 : 3, r.maxRemote};
    std::array<std::uint8_t, kRecordBytes> bytes{};
    for (int i = 0; i < kRecordBytes; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(values[i]);
    return ExtMemoryWriteFrame(kBankDualCoreRemotes, kRecordAddress, bytes);
}

// Protocols 4, 6 and 7 are refused and any other number passes, 5 included. The numbers are
// positions in the protocol list, so inserting an item there shifts this rule.
bool Com3ProtocolSupported(int protocol) {
    return protocol != 4 && protocol != 6 && protocol != 7;
}

// Replaces the whole record by position, so the order of the values must follow the order of the
// members in Com3Record. The maximum remote is carried over from the current record and has no
// default.
void SetCom3Defaults(Com3Record& r) {
    const int maxRemote = r.maxRemote;
    r = {3, 2, 1, 0, 1, 127, 1, 1, 255, 0, 0, 1, maxRemote};
}

// --- the dialog ---

CCom3::CCom3() : CDeviceDialog(IDD_COM3) {
    ON_BN_CLICKED(IDC_COM3_READ, &CCom3::ReadFromDevice);
    ON_BN_CLICKED(IDC_COM3_SAVE, &CCom3::WriteToDevice);
    ON_BN_CLICKED(IDC_COM3_DEFAULTS, &CCom3::SetDefaultValues);
    ON_CBN_SELCHANGE(IDC_COM3_PROTOCOL, &CCom3::CheckProtocol);
    // The help ids must be consecutive, because OnHelp uses the distance from the first one as an
    // index.
    ON_COMMAND_RANGE(IDC_COM3_HELP_ADDRESS, IDC_COM3_HELP_BACNET, &CCom3::OnHelp);
}

void CCom3::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    Com3Record& r = m_fields;
    const auto edit = [pDX](int id, int& value, int low, int high) { DDX_BoundedInt(pDX, id, value, low, high); };
    DDX_SerialPort(pDX, {IDC_COM3_ADDRESS, IDC_COM3_BAUD, IDC_COM3_STOP, IDC_COM3_PARITY, IDC_COM3_PROTOCOL},
                   {r.address, r.baud, r.stop, r.parity, r.protocol}, 1, 254);
    // The default of 127 is the upper limit here. Defaults and limits are kept in separate places,
    // so a change to one has to respect the other.
    edit(IDC_COM3_MAX_MASTER, r.maxMaster, 10, 127);
    DDX_CBIndex(pDX, IDC_COM3_DISCOVERY, r.discovery);
    DDX_CBIndex(pDX, IDC_COM3_NPDU, r.npdu);
    edit(IDC_COM3_ALT_ADDRESS, r.alternate, 1, 255);
    edit(IDC_COM3_BRIDGE_MIN, r.bridgeMin, 0, 255);
    edit(IDC_COM3_BRIDGE_MAX, r.bridgeMax, 0, 255);
    DDX_CBIndex(pDX, IDC_COM3_MASTER, r.master);
    edit(IDC_COM3_MAX_REMOTE, r.maxRemote, 0, 255);
}

BOOL CCom3::OnInitDialog() {
    // The lists are filled before the base OnInitDialog, which in MFC copies the fields to the
    // controls: an index can be selected only when its item already exists.
    const auto fill = [this](int id, const std::vector<std::string>& items) { FillCombo(*this, id, items); };
    fill(IDC_COM3_BAUD, Com3BaudItems());
    fill(IDC_COM3_STOP, Com3StopItems());
    fill(IDC_COM3_PARITY, SystemParityItems());
    fill(IDC_COM3_PROTOCOL, Com3ProtocolItems());
    fill(IDC_COM3_MASTER, kMasterItems);
    fill(IDC_COM3_NPDU, kNpduItems);
    fill(IDC_COM3_DISCOVERY, kDiscoveryItems);
    CDeviceDialog::OnInitDialog();
    SetWindowText(Tr6(kTitle));
    SetDialogCaptions(*this, Captions());
    // Comes last, when the lists can show the values read. If the read fails, the dialog still
    // opens after the error message.
    ReadFromDevice();
    return TRUE;
}

void CCom3::ReadFromDevice() {
    std::string reply;
    std::optional<Com3Record> record;
    // A failed exchange and a reply that is too short both leave `record` empty and so end in the
    // same message.
    if (SendAndWait(Com3ReadFrame(), reply) == 0) record = DecodeCom3Reply(reply);
    if (!record) {
        // Nothing of a failed reply is shown as the record.
        AfxMessageBox(Tr6(kTextReadDevice));
        return;
    }
    m_fields = *record;
    UpdateData(FALSE);
}

void CCom3::WriteToDevice() {
    if (!UpdateData(TRUE)) return;
    // CheckProtocol runs only when the user changes the list. This second test also catches an
    // unsupported protocol that came from the device with the record.
    if (!Com3ProtocolSupported(m_fields.protocol)) {
        AfxMessageBox(W("Protocolo no soportado en núcleo dos."));
        return;
    }
    std::string reply;
    const bool written = SendAndWait(Com3WriteFrame(m_fields), reply) == 0;
    // The two pauses add up to 600 ms and run whether the write worked or not, so the failure
    // message appears only after them. A successful save shows no message.
    Sleep(kSavePauseMs);
    Sleep(kSavePauseMs);
    if (!written) AfxMessageBox(Tr6(kTextWriteDevice));
}

// Changes only the fields and the display. The device keeps its old record until the user saves.
void CCom3::SetDefaultValues() {
    SetCom3Defaults(m_fields);
    UpdateData(FALSE);
}

void CCom3::CheckProtocol() {
    if (!UpdateData(TRUE)) return;
    // RefuseProtocol is called for each choice; a null text marks a supported protocol, and the
    // lambda is how it shows the message.
    RefuseProtocol(*this, m_fields.protocol, Com3ProtocolSupported(m_fields.protocol) ? nullptr : &kNotSupported,
                   [](const std::string& text) { AfxMessageBox(text); });
}

// The array order must match the id order from address help to BACnet help. The index is not
// checked, as the range in the constructor lets only those ids through.
void CCom3::OnHelp(UINT id) {
    const Texts6* texts[] = {&kHelpCom3Address, &kHelpCom3Protocol, &kHelpCom3Bridging, &kHelpCom3Alternate,
                             &kHelpBacnetSetup};
    AfxMessageBox(Tr6(*texts[id - IDC_COM3_HELP_ADDRESS]), MB_ICONINFORMATION);
}
