/*
 * Shows, edits, commands, clears, saves and restores the extended remote points RMT-51..255 and
 * RES_FLT-41..255 of a dual-core controller. Free functions at the top convert between a point's
 * four stored bytes, its mapping fields and its text forms, and the codec and the dialog both use
 * them. Edits run through SaveMapping, which checks the fields, and then StoreRecord, which writes
 * the record, keeps the label and stamps it; a restore enters at StoreRecord, its records having
 * been checked by the codec. OnInitDialog must pass the port, firmware and second-core checks
 * before it starts the list timer. Most handlers first pull the controls into the shared fields
 * with UpdateData(TRUE) and push them back afterwards.
 */
#include "remote/RemotosDobleNucleo.h"

#include <algorithm>

#include "device/DeviceTexts.h"
#include "device/FactoryTest.h"
#include "device/ReportWriter.h"
#include "link/ControllerFacts.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/Points.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "remote/Remote.h"
#include "remote/RemotoModbus.h"
#include "remote/RemoteFormats.h"
#include "remote/RemoteTexts.h"
#include "resources/celmora/RemoteTemplates.h"
#include "state/BusAddress.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"

namespace {

// Below this firmware OnInitDialog refuses to go on without asking the controller about a second
// core.
constexpr float kDualCoreFirmware = 2.48f;
// From this firmware on, RefreshListKind also calls ReadRemoteRange and can start the RES_FLT list
// at a different point.
constexpr float kRangeQueryFirmware = 2.77f;
constexpr int kPortAddress = 2; // bank 3: the port byte is data byte 11 of this read
constexpr int kPortByte = 11;
constexpr int kCorePort = 3;    // COM3: the second core polls
constexpr int kReadOnlyPoint = 55; // RMT-55 is never overridden
constexpr int kListingHeadWidth = 30;
constexpr const char* kHeader = "[INICIO REMOTOS DOBLE NUCLEO]";
constexpr const char* kListingFile = "REMOTE_DUAL_CORE.TXT";

// Timer 1.
constexpr UINT kFirstTickMs = 300;
constexpr int kFailedPauseMs = 200;
constexpr int kClearPauseMs = 50;
constexpr UINT kWriteAllTickMs = 1000;

// The link test: a pattern written to the second core's buffer and read back.
constexpr int kLinkTestSub = 16;
constexpr int kLinkTestAddress = 8000;
// OnWrite1X reads the test address once through each of these, in this order, before it writes
// through the first one alone.
constexpr int kLinkTestViews[] = {kLinkTestSub, 1, 2};
constexpr std::uint8_t kLinkTestPattern[] = {0x00, 0x01, 0x02, 0x03, 0x00, 0x04, 0x05, 0x06,
                                             0x00, 0x07, 0x08, 0x09, 0x00, 0x0A, 0x0B, 0x0C};

const Texts6 kTitle = {
    W("Puntos para comunicaciones remotas doble núcleo 51..255"),
    "Points for remote communications dual core 51..255",
    W("Points pour communications à distance double noyau 51..255"),
    "Punkte für Fernkommunikation Dual-Core 51..255",
    "Punti per comunicazioni remote doppio nucleo 51..255",
    "Punten voor communicatie op afstand dual core 51..255",
};
const Texts6 kAutoText = {
    "Auto++ texto", "Auto++ text", "Auto++ texte", "Auto++ Text", "Auto++ testo", "Auto++ tekst",
};
const Texts6 kCacheInfo = {
    W("Info caché"), "Cache info", "Info cache", "Cache-Info", "Info cache", "Cache-info",
};

const Texts6 kReservedPoints = {
    W("Los puntos remotos:\n\n\tRMT-51..54\n\tRES_FLT-41..44\n\nSon reservados sólo para esclavos TQ8 con las "
      "direcciones 100..103."),
    "Remote points: RMT-41..44 51..54 and RES_FLT-sn reserved only for slaves with addresses 100..103.",
    W("Points éloignés: RMT-41..44 51..54 et RES_FLT-SN réservé uniquement pour les esclaves avec des adresses "
      "100..103."),
    W("Remote-Punkte: RMT-41..44 51..54 und RES_FLT-Sn nur für Slaves mit Adressen 100..103 vorbehalten."),
    "Punti remoti: RMT-41..44 51..54 e RES_FLT-sn riservato solo per slave con gli indirizzi 100..103.",
    "Remote punten: RMT-41..44 51..54 en RES_FLT-sn gereserveerd voor slaves met adressen 100..103.",
};
const Texts6 kCom3Warning = {
    W("Asegúrese de no registrar en COM3 un esclavo con la misma dirección que uno ya existente en COM2. Si "
      "ocurre, habrá problemas de comunicación con los esclavos de dirección repetida en COM2 / COM3. Se permite "
      "registrar en COM3 uno o más esclavos TQ8 con una dirección distinta que no se haya registrado antes en "
      "COM2 y viceversa."),
    "Be sure not to register a slave in the same address in COM3 with one that already exists on COM2. If it does "
    "occur communication problems with the slaves who repeated direction in the COM2 / COM3. It is allowed to "
    "register one or more slaves TQ8 with a different address in COM3 that has not been previously registered in "
    "COM2 and vice versa.",
    W("Veillez à ne pas enregistrer sur COM3 un esclave à la même adresse qu'un esclave déjà présent sur COM2. "
      "Sinon, les esclaves à l'adresse répétée sur COM2 / COM3 auront des problèmes de communication. Il est permis "
      "d'enregistrer sur COM3 un ou plusieurs esclaves TQ8 à une adresse différente qui n'a pas été enregistrée "
      "sur COM2, et inversement."),
    W("Registrieren Sie an COM3 keinen Slave mit einer Adresse, die an COM2 bereits vorhanden ist. Sonst haben "
      "die Slaves mit der doppelten Adresse an COM2 / COM3 Kommunikationsprobleme. Erlaubt ist, an COM3 einen oder "
      "mehrere TQ8-Slaves mit einer anderen Adresse zu registrieren, die an COM2 noch nicht registriert ist, und "
      "umgekehrt."),
    W("Non registrare su COM3 uno slave con lo stesso indirizzo di uno già presente su COM2. Altrimenti gli "
      "slave con l'indirizzo ripetuto su COM2 / COM3 avranno problemi di comunicazione. È consentito registrare su "
      "COM3 uno o più slave TQ8 con un indirizzo diverso non ancora registrato su COM2 e viceversa."),
    "Registreer op COM3 geen slave met hetzelfde adres als een slave die al op COM2 bestaat. Anders krijgen de "
    "slaves met het dubbele adres op COM2 / COM3 communicatieproblemen. Het is toegestaan op COM3 een of meer "
    "TQ8-slaves te registreren met een ander adres dat nog niet op COM2 is geregistreerd, en omgekeerd.",
};
const Texts6 kClearRmtQuestion = {
    W("¿Seguro quiere borrar todos los puntos RMT-51..255 del doble núcleo?"),
    "Are you sure you want to delete all RMT-51..255 points from the dual core?",
    W("Êtes-vous sûr de vouloir supprimer tous les points RMT-51..255 du double noyau ?"),
    W("Sind Sie sicher, dass Sie alle RMT-51..255 Punkte des Dual-Core löschen möchten?"),
    "Sei sicuro di voler eliminare tutti i punti RMT-51..255 dal doppio nucleo?",
    "Weet u zeker dat u alle RMT-51..255 punten van de dual core wilt verwijderen?",
};
const Texts6 kClearResFltQuestion = {
    W("¿Seguro quiere borrar todos los puntos RST_FLT-41..255 del doble núcleo?"),
    "Are you sure you want to delete all RST_FLT-41..255 points from the dual core?",
    W("Êtes-vous sûr de vouloir supprimer tous les points RST_FLT-41..255 du double noyau ?"),
    W("Sind Sie sicher, dass Sie alle RST_FLT-41..255 Punkte des Dual-Core löschen möchten?"),
    "Sei sicuro di voler eliminare tutti i punti RST_FLT-41..255 dal doppio nucleo?",
    "Weet u zeker dat u alle RST_FLT-41..255 punten van de dual core wilt verwijderen?",
};
// One Format call fills whichever language is chosen, so every translation has to keep the
// placeholders in the order name, COM port, core.
const Texts6 kInfoText = {
    W("Los puntos remotos DC \n%s-51..255 \nson comandados por COM%d \nen el núcleo %d."),
    "The DC remote points \n%s-51..255 \nare commanded by COM%d \nin core %d.",
    "Les points distants DC \n%s-51..255 \nsont pilotés par COM%d \ndans le noyau %d.",
    "Die DC-Fernpunkte \n%s-51..255 \nwerden von COM%d \nim Kern %d gesteuert.",
    "I punti remoti DC \n%s-51..255 \nsono comandati da COM%d \nnel nucleo %d.",
    "De DC externe punten \n%s-51..255 \nworden bestuurd door COM%d \nin kern %d.",
};
// Spanish in every language, as the controller's users know them.
constexpr const char* kSaveFailed = "Error al guardar cambios.";
constexpr const char* kReadOnlyText = "El punto remoto RMT-55 es de solo lectura.";

} // namespace

// --- record formats ---

int DualCoreTypeIndex(int code) {
    // The slave code is tested first because it lies outside the range of list indexes. Codes
    // within that range stand for themselves, and whatever is left, negative codes included, falls
    // back to 0, the NULL type.
    if (code == kSlaveCode) return kSlaveTypeIndex;
    return code >= 0 && code <= kWirelessTypeIndex ? code : 0;
}

// Reverses DualCoreTypeIndex for valid entries: 8 becomes 102 and comes back as 8. A stored code
// the list lacks is not recovered, as it has already been read as 0.
int DualCoreTypeCode(int typeIndex) {
    return typeIndex == kSlaveTypeIndex ? kSlaveCode : typeIndex;
}

// Bytes 2 and 3 hold the number counted from zero, high byte first. For example {5, 102, 1, 4}
// gives address 5, type index 8 and number 1 * 256 + 4 + 1 = 261.
ExpandedMapping DualCoreMappingOf(const ExpandedRecord& r) {
    ExpandedMapping m{r[0], DualCoreTypeIndex(r[1]), r[2] * 256 + r[3] + 1};
    if (m.typeIndex == 0 && m.address == 0) m.address = 1;
    return m;
}

// The high byte of the number is written as 0, so the number has to be in 1..256 to survive the
// trip: 1 is stored as 0 and 255 as 254. Callers have to keep the address within one byte too.
ExpandedRecord DualCoreRecordOf(const ExpandedMapping& m) {
    return {static_cast<std::uint8_t>(m.address), static_cast<std::uint8_t>(DualCoreTypeCode(m.typeIndex)), 0,
            static_cast<std::uint8_t>(m.number - 1)};
}

// Both SaveMapping and the restore path ask this, so the dialog and the file follow the same rule
// about which points are reserved.
bool DualCoreReservedPoint(ExpandedKind kind, int n) {
    return kind == ExpandedKind::Rmt ? n >= 51 && n <= 54 : n >= 41 && n <= 44;
}

ExpandedKind DualCoreRecordKind(int record) {
    return record <= kDualCoreRmtRecords ? ExpandedKind::Rmt : ExpandedKind::ResFlt;
}

// Records count from 1 and the RMT block comes first: record 1 is point 51 and 205 is 255, then
// 206 is 206 - 205 + 40 = 41 and 420 is again 255. The point number alone is therefore ambiguous
// and needs DualCoreRecordKind beside it.
int DualCorePointOfRecord(int record) {
    return record <= kDualCoreRmtRecords ? record + 50 : record - kDualCoreRmtRecords + 40;
}

std::string DualCoreRecordName(int record) {
    return Format("%s-%d", ExpandedKindName(DualCoreRecordKind(record)), DualCorePointOfRecord(record));
}

namespace {

// The type byte alone decides. A slot with an address or number left in it still counts as unused
// when its type is NULL or unknown.
bool DualCoreRecordUnused(int, std::span<const std::uint8_t> bytes) {
    return DualCoreTypeIndex(bytes[1]) == 0;
}

// The index counts from 0 while records count from 1, hence the + 1 in each call. The number is
// rebuilt from the raw bytes instead of through DualCoreMappingOf, which would turn an address of
// 0 on an untyped record into 1 and so change what is saved.
std::vector<std::string> DualCoreRecordLines(int index, std::span<const std::uint8_t> bytes) {
    const ExpandedKind kind = DualCoreRecordKind(index + 1);
    const std::string recordLine = Format("[%s-%03d]", ExpandedKindName(kind), DualCorePointOfRecord(index + 1));
    const int address = bytes[0];
    const int number = bytes[2] * 256 + bytes[3] + 1;
    // As its restore writes it back: the address and number it has, where the fields take them.
    if (DualCoreRecordUnused(index, bytes))
        return ExpandedSectionLines(recordLine, {address <= 254 ? address : 0, 0, number <= 255 ? number : 1});
    // As read: an address of 255 or a number above 255 too, which no other point stands for.
    return ExpandedSectionLines(recordLine, {address, DualCoreTypeIndex(bytes[1]), number});
}

// Turns the saved lines of one record back into its four bytes. Bytes are filled in only when the
// mapping passes both checks; otherwise the record returns without them.
RecordFromLines DualCoreRecordOfLines(int index, std::span<const std::string> lines) {
    RecordFromLines record;
    const std::optional<RemoteMapping> m =
        RemoteMappingToWrite(lines, DualCoreRecordName(index + 1), ModbusSlaveAddressAllowed, record);
    if (!m) return record;
    // NULL is let through on the reserved points so that a restore can still empty them. A type
    // index of 1 on RMT-52, for instance, is passed over by name, while the same mapping on RMT-60
    // is written.
    if (m->typeIndex != 0 && m->typeIndex != kSlaveTypeIndex &&
        DualCoreReservedPoint(DualCoreRecordKind(index + 1), DualCorePointOfRecord(index + 1))) {
        record.passedOver = DualCoreRecordName(index + 1) + " (kept for slaves)";
        return record;
    }
    const ExpandedRecord bytes = DualCoreRecordOf({m->address, m->typeIndex, m->number});
    record.bytes.assign(bytes.begin(), bytes.end());
    return record;
}

} // namespace

// The codec numbers records from 0 and the name function from 1, which the lambda bridges. The
// record count and the size of 4 bytes must stay in step with DualCorePointOfRecord and
// ExpandedRecord.
const SectionCodec kDualCoreCodec = {
    "REMOTE_DUAL_CORE.INI", kHeader, kDualCoreRecords, 4, true,
    [](int i) { return DualCoreRecordName(i + 1); }, DualCoreRecordLines, DualCoreRecordOfLines, DualCoreRecordUnused,
};

// A point with no address or no type gets dashes in place of a status, since its status would
// describe no device. The value column is printed all the same.
std::string DualCoreListRow(ExpandedKind kind, int n, int status, float value, const ExpandedMapping& m,
                            float firmware, int language) {
    const bool unmapped = m.address == 0 || m.typeIndex == 0;
    const std::string statusText = unmapped ? "---     \t" : OptomuxStatusText(status, firmware, false);
    return Format("%s-%d    \t%d    \t\t%s-%03d    \t%s    \t%3.2f", kind == ExpandedKind::Rmt ? "RMT" : "REF_FLT",
                  n, m.address, RemoteShortName(m.typeIndex, language).c_str(), m.number, statusText.c_str(),
                  static_cast<double>(value));
}

std::string DualCoreListingLine(ExpandedKind kind, int n, const ExpandedMapping& m, const std::string& label,
                                int language) {
    std::string head = Format("%s-%2d\t %3d     %s-%d", ExpandedKindName(kind), n, m.address,
                              RemoteShortName(m.typeIndex, language).c_str(), m.number);
    // resize both pads and cuts, so the label column starts after exactly 30 characters, with the
    // tab inside the head counted as one. A longer head loses its end instead of pushing the label
    // along.
    head.resize(kListingHeadWidth, ' ');
    return head + "\t[" + label + "]\n";
}

// --- the dialog: construction and opening ---

CRemotosDobleNucleo::CRemotosDobleNucleo()
    : CExpandedPointsDialog(IDD_REMOTOS_DOBLE_NUCLEO, kDualCoreCodec, ExpandedStore::DualCore,
                            {kDualCoreLabelsFile, kDualCoreLabelsHeader}) {
    // The write, override and auto buttons all end in CommandPoint and the two clear buttons in
    // ClearRange, so a change to either method affects each of its buttons.
    ON_BN_CLICKED(IDC_XP_COMMAND_READ, &CRemotosDobleNucleo::OnCommandRead);
    ON_BN_CLICKED(IDC_RMT_WRITE, &CRemotosDobleNucleo::OnWriteCommand);
    ON_BN_CLICKED(IDC_RMT_OVERRIDE, &CRemotosDobleNucleo::OnOverrideCommand);
    ON_BN_CLICKED(IDC_RMT_AUTO, &CRemotosDobleNucleo::OnReleaseCommand);
    ON_BN_CLICKED(IDC_XP_CLEAR_RMT, &CRemotosDobleNucleo::OnClearRmt);
    ON_BN_CLICKED(IDC_XP_CLEAR_RESFLT, &CRemotosDobleNucleo::OnClearResFlt);
    ON_BN_CLICKED(IDC_XP_SYNCH, &CRemotosDobleNucleo::OnSynchCache);
    ON_BN_CLICKED(IDC_XP_WRITE_1X, &CRemotosDobleNucleo::OnWrite1X);
    ON_BN_CLICKED(IDC_XP_WRITE_ALL, &CRemotosDobleNucleo::OnWriteAll);
}

void CRemotosDobleNucleo::DoDataExchange(CDataExchange* pDX) {
    CExpandedPointsDialog::DoDataExchange(pDX);
    // The box reaches m_cacheInfo at an UpdateData(TRUE), and ListCycleEnded reads the member, not
    // the control.
    DDX_Check(pDX, IDC_XP_CACHE_INFO, m_cacheInfo);
}

BOOL CRemotosDobleNucleo::OnInitDialog() {
    // The type list is filled before the base class set-up runs, so its entries already exist when
    // field values are first put into the controls.
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_RMT_TYPE)))
        for (const std::string& item : RemoteTypeItems())
            combo->AddString(item);
    CRemotePointDialog::OnInitDialog();
    SetExpandedCaptions(kTitle);
    SetCaptions(kTitle, {{IDC_XP_COMMAND_READ, &kExpandedCaptionRead},
                         {IDC_XP_AUTO_TEXT, &kAutoText},
                         {IDC_XP_CACHE_INFO, &kCacheInfo}});
    // Without a port the dialog stays up but no timer is started, so the list does not poll.
    if (!OpenPort(kRemoteSerialPortText)) {
        AbandonTransferIfAny();
        return TRUE;
    }
    const bool oldFirmware = g_firmwareVersion < kDualCoreFirmware;
    // Three outcomes are kept apart: true for a second core, false for none, and empty when the
    // check could not be read. Old firmware counts as false without the check being made. The last
    // two both stop the opening, but with different messages and noted problems.
    const std::optional<bool> dualCore = oldFirmware ? std::optional<bool>(false) : kSecondCoreCheck.fitted();
    if (!dualCore.value_or(false)) {
        if (!g_commandLineMode)
            Tell(Tr6(oldFirmware ? kExpandedFirmware248Text : dualCore ? kExpandedNoDualCoreText : kTextReadDevice));
        NoteProblem(oldFirmware ? "the controller's firmware is below 2.48"
                    : dualCore  ? kSecondCoreCheck.lacking
                                : kSecondCoreCheck.unread);
        // During a project transfer the whole transfer is given up; otherwise just this dialog is
        // cancelled. Returning here also keeps the list timer from being started.
        if (InProjectTransfer())
            AbandonProjectTransfer();
        else
            OnCancel();
        return TRUE;
    }
    OpenForCommandLine("dual core remote points O22/N2", 45);
    m_progress.SetRange(1, kExpandedListRows);
    m_paused = false;
    m_busy = false;
    m_row = 0;
    m_fastFill = true;
    // Labels are emptied first, so those of an earlier opening cannot remain when the file is not
    // loaded. In a project transfer the file is not read and they start blank.
    for (std::string& label : m_labels)
        label.clear();
    if (!InProjectTransfer()) {
        const bool loaded = ReadRemoteLabels(ProjectFilePath(kDualCoreLabelsFile), m_labels);
        if (!loaded && !g_commandLineMode) Tell(std::string("Error reading ").append(kDualCoreLabelsFile));
    }
    // Both kinds are refreshed, and the second call decides what the list shows at first, so RMT
    // has to come last.
    RefreshListKind(ExpandedKind::ResFlt);
    RefreshListKind(ExpandedKind::Rmt);
    UpdateData(FALSE);
    // The timer is started last because its ticks work on the row, pause and list-kind fields set
    // above.
    if (!SetListTimer(kFirstTickMs)) AbandonTransferIfAny();
    return TRUE;
}

// --- the list ---

void CRemotosDobleNucleo::RefreshListKind(ExpandedKind kind) {
    m_listKind = kind == ExpandedKind::Rmt ? 0 : 1;
    BlankRows();
    SetDlgItemText(IDC_XP_LIST_RANGE, kind == ExpandedKind::Rmt ? "RMT-51..255" : "RES_FLT-41..255");
    m_firstListed = kExpandedFirstRmt;
    std::string reply;
    int port = 0;
    // The reply must reach byte 11, so at least 12 data bytes are required before it is decoded. A
    // port byte of 2 means COM2, and any other value is taken as COM3.
    if (SendAndWait(TableReadFrame(kTableExtMemory, kBankDualCoreRemotes, kPortAddress), reply) == 0 &&
        ReplyHasBytes(reply, kPortByte + 1))
        port = HexToByte(ReplyByteOffset(kPortByte), reply) == 2 ? 2 : 3;
    // On firmware below 2.77 the core follows from the port: COM2 gives core 1 and COM3 gives core
    // 2.
    int core = port - 1;
    if (g_firmwareVersion >= kRangeQueryFirmware) {
        ReadRemoteRange(kind == ExpandedKind::ResFlt ? kObjResFlt : kObjRemote, port);
        // The core and the range mode are worked out from the port after ReadRemoteRange has run,
        // so these lines must stay below that call. Mode 1 applies just to a RES_FLT list on a
        // port other than COM3; everything else on this firmware is mode 2, and older firmware has
        // mode 0.
        core = port == kCorePort ? 2 : 1;
        m_rangeMode = kind == ExpandedKind::ResFlt && port != kCorePort ? 1 : 2;
        const char* resFltRange = m_rangeMode == 1 ? "RES_FLT-51..255" : "RES_FLT-41..255";
        SetDlgItemText(IDC_XP_LIST_RESFLT, resFltRange);
        SetDlgItemText(IDC_XP_EDIT_RESFLT, resFltRange);
    } else {
        m_rangeMode = 0;
    }
    SetDlgItemText(IDC_XP_INFO, Format(Tr6(kInfoText).c_str(), kind == ExpandedKind::Rmt ? "RMT_X" : "RMT_X_RF",
                                       port, core));
    // The first RES_FLT point depends on m_rangeMode, so it can be set only once the branch above
    // has chosen the mode. Modes 0 and 2 share the same start.
    if (kind == ExpandedKind::ResFlt) m_firstListed = m_rangeMode == 1 ? kNvramFirstResFlt : kDualCoreFirstResFlt;
}

void CRemotosDobleNucleo::ListFailed() {
    Sleep(kFailedPauseMs); // the row is tried again on the next tick
}

void CRemotosDobleNucleo::ListCycleEnded() {
    // The stamp is read at most once per pass through the list, and not while the dialog is busy.
    if (m_cacheInfo && !m_busy) ShowStamp();
}

std::string CRemotosDobleNucleo::ListRow(ExpandedKind kind, int n, int status, float value,
                                         const ExpandedRecord& record) const {
    return DualCoreListRow(kind, n, status, value, DualCoreMappingOf(record), g_firmwareVersion, g_language);
}

void CRemotosDobleNucleo::ShowStamp() {
    std::string reply;
    // When the read fails or the reply cannot be decoded, the stamp shown before stays on screen.
    if (SendAndWait(LabelStampReadFrame(), reply) != 0) return;
    if (const std::optional<LabelStamp> stamp = DecodeLabelStamp(reply))
        SetDlgItemText(IDC_XP_STAMP, LabelStampText(*stamp));
}

// --- the edited point ---

void CRemotosDobleNucleo::TakeRecord(const ExpandedRecord* record) {
    // With no record the fields keep what they had. The address rule is applied again below
    // because that case bypasses DualCoreMappingOf.
    if (record) SetFields(DualCoreMappingOf(*record));
    if (m_typeIndex == 0 && m_address == 0) m_address = 1;
}

// Checks the edited fields and passes them on as record bytes. False means either that a rule
// refused them, with nothing sent, or that the write itself failed.
bool CRemotosDobleNucleo::SaveMapping() {
    if (!UpdateData(TRUE)) return false;
    const bool quiet = (InProjectTransfer() && g_projectRestore) || g_commandLineMode;
    if (m_typeIndex != 0 && m_typeIndex != kSlaveTypeIndex && DualCoreReservedPoint(EditedKind(), m_point)) {
        Tell(Tr6(kReservedPoints));
        return false;
    }
    // This holds for a slave on whichever point, not just the reserved ones: 100 and 103 are
    // accepted, 99 and 104 refused. The explanation is left out when a restore or the command line
    // is running.
    if (m_typeIndex == kSlaveTypeIndex && (m_address < 100 || m_address > 103)) {
        if (!quiet) Tell(Tr6(kExpandedSlaveAddressNote));
        return false;
    }
    return StoreRecord(DualCoreRecordOf(Fields()));
}

// The point and label come from the controls but the mapping comes from the argument, so the
// caller must have the right point on display first. The result is that of the record write alone;
// the label and stamp steps follow in either case.
bool CRemotosDobleNucleo::StoreRecord(const ExpandedRecord& record) {
    if (!UpdateData(TRUE)) return false;
    const bool quiet = (InProjectTransfer() && g_projectRestore) || g_commandLineMode;
    if (record[1] == kSlaveCode && !quiet) Tell(Tr6(kCom3Warning));
    const bool written = WriteRecord(record);
    // During a project transfer the list is not restarted and no failure message appears here; the
    // caller learns of a failure from the returned false.
    if (!InProjectTransfer()) {
        if (!written) Tell(kSaveFailed);
        RestartList();
    }
    const int slot = EditedSlot();
    KeepLabel(slot);
    StampLabels(slot);
    UpdateData(FALSE);
    return written;
}

// --- commanding a point ---

int CRemotosDobleNucleo::CommandType() const {
    // RMT points are commanded as kObjAO and RES_FLT points as kObjAI, the same pairing OnWriteAll
    // uses.
    return m_pointKind == 0 ? kObjAO : kObjAI;
}

void CRemotosDobleNucleo::ReadCommandValue() {
    float value = 0;
    // Objects are addressed from zero, so point 51 is read as 50. A failed read leaves the
    // previous value in the field. The caller moves the result to the screen with
    // UpdateData(FALSE).
    if (ReadPointValue(0, g_busAddress, CommandType(), m_commandPoint - 1, value) == 0) m_commandValue = value;
}

void CRemotosDobleNucleo::OnCommandRead() {
    if (!UpdateData(TRUE)) return;
    ReadCommandValue();
    UpdateData(FALSE);
}

void CRemotosDobleNucleo::StepCommandPoint(int delta) {
    if (!UpdateData(TRUE)) return;
    // Stepping stops at the ends instead of wrapping: a step up from the last point stays there
    // and just reads its value again. The lower end depends on the kind being edited.
    m_commandPoint = std::clamp(m_commandPoint + delta, EditedLowerBound(), kExpandedLastPoint);
    ReadCommandValue();
    UpdateData(FALSE);
}

void CRemotosDobleNucleo::CommandPoint(int mode) {
    if (!UpdateData(TRUE)) return;
    // Only the override of RMT-55 is refused here. Writing or releasing it goes through, and so
    // does overriding RES_FLT-55.
    if (mode == kOverride && m_pointKind == 0 && m_commandPoint == kReadOnlyPoint) {
        Tell(kReadOnlyText);
        return;
    }
    WritePoint(0, g_busAddress, CommandType(), m_commandPoint - 1, m_commandValue, mode);
}

// --- whole ranges and the cache ---

void CRemotosDobleNucleo::ClearRange(ExpandedKind kind) {
    // Empties the labels of one kind, then sends the clear writes of its plan, and finally reads
    // and saves the last point of the range. Factory test mode 1 skips the question.
    if (!UpdateData(TRUE)) return;
    const bool rmt = kind == ExpandedKind::Rmt;
    if (g_factoryTestMode != 1 && !AskYesNo(Tr6(rmt ? kClearRmtQuestion : kClearResFltQuestion))) return;
    BusyScope busy(*this);
    // Label slots follow the record order: 0..204 belong to RMT and the rest to RES_FLT, so
    // clearing one kind leaves the other's names alone.
    const std::size_t from = rmt ? 0 : kDualCoreRmtRecords;
    const std::size_t to = rmt ? kDualCoreRmtRecords : kRemoteLabelCount;
    for (std::size_t slot = from; slot < to; ++slot)
        m_labels[slot].clear();
    m_label.clear();
    // The blank label has to reach the control before SaveMapping, whose own UpdateData(TRUE)
    // would otherwise bring the old text back.
    UpdateData(FALSE);
    SaveMapping();
    // The pause is raised before the list restarts and dropped after the clear loop, whether that
    // ran to its end or was broken off.
    m_paused = true;
    BlankRows();
    RestartList();
    {
        // The inner block ends the long operation before the pause is lifted and the fields are
        // used again.
        LongOperation work(*this, &m_progress);
        for (const ClearWrite& write : ClearPlan(ExpandedStore::DualCore, kind)) {
            if (!work.Pump()) break;
            SetDlgItemText(IDC_XP_LIST_RANGE, Format(rmt ? "clr: RMT=%d" : "clr: RES_FLT=%d", write.firstPoint));
            std::string reply;
            const bool written = SendAndWait(ClearFrame(ExpandedStore::DualCore, write, false), reply) == 0;
            Sleep(kClearPauseMs);
            // The first failed write ends the clear. Points handled by earlier writes stay
            // cleared, and the noted problem names the first point of the write that failed.
            if (!written) {
                NoteProblem(Format("the clear stopped at %s-%d", ExpandedKindName(kind), write.firstPoint));
                break;
            }
        }
    }
    m_paused = false;
    // The dialog may have been ended while the loop was pumping, so this is checked before its
    // controls are touched again.
    if (IsEnded()) return;
    m_pointKind = rmt ? 0 : 1;
    m_point = kExpandedLastPoint;
    UpdateData(FALSE);
    // The read must come before the save: the fields still hold the mapping of the point edited
    // earlier, and SaveMapping would write that onto point 255.
    ReadMapping();
    SaveMapping(); // the label file, and the stamp with every change bit
}

// Moves to RES_FLT-255, reads its mapping and saves it again, so that StoreRecord stamps the
// labels for that slot. Reading before saving keeps the previously edited mapping off this point,
// and the last read shows what the controller holds afterwards.
void CRemotosDobleNucleo::OnSynchCache() {
    if (!UpdateData(TRUE)) return;
    m_pointKind = 1;
    m_point = kExpandedLastPoint;
    UpdateData(FALSE);
    ReadMapping();
    SaveMapping();
    ReadMapping();
}

// --- the link tests ---

// The second core's side of the link is not judged here: nothing is looked at.
void CRemotosDobleNucleo::OnWrite1X() {
    if (!UpdateData(TRUE)) return;
    std::string reply;
    for (int sub : kLinkTestViews)
        SendAndWait(TableReadFrame(kTableDualCoreLink, sub, kLinkTestAddress), reply);
    SendAndWait(TableWriteFrame(kTableDualCoreLink, kLinkTestSub, kLinkTestAddress, kLinkTestPattern), reply);
    for (int i = 0; i < 2; ++i)
        SendAndWait(TableReadFrame(kTableDualCoreLink, kLinkTestSub, kLinkTestAddress), reply);
    UpdateData(FALSE);
}

// Overrides the points of both ranges with values that tell them apart: point 60 gets 600 as
// RES_FLT and 6.0 as RMT.
void CRemotosDobleNucleo::OnWriteAll() {
    if (!UpdateData(TRUE)) return;
    const auto overrideRange = [this](ExpandedKind kind, int first, float (*value)(int)) {
        for (int n = first; n <= kExpandedLastPoint; ++n) {
            SetDlgItemText(IDC_XP_LIST_RANGE, Format("%s-%d", ExpandedKindName(kind), n));
            const int type = kind == ExpandedKind::Rmt ? kObjAO : kObjAI;
            // The first failed write ends its range, and a failure in RES_FLT also keeps the RMT
            // range from starting. Points already overridden stay so.
            if (WritePoint(0, g_busAddress, type, n - 1, value(n), kOverride) != 0) return false;
        }
        return true;
    };
    if (overrideRange(ExpandedKind::ResFlt, kDualCoreFirstResFlt, [](int n) { return 10.0f * static_cast<float>(n); }))
        overrideRange(ExpandedKind::Rmt, kExpandedFirstRmt, [](int n) { return static_cast<float>(n) / 10.0f; });
    // Sets the list timer to the slower 1000 ms tick, whether or not the writes all succeeded.
    SetListTimer(kWriteAllTickMs);
    UpdateData(FALSE);
}

// --- files ---

void CRemotosDobleNucleo::SaveToDisk() {
    // In a project transfer the controls are not consulted; each record is read by its own kind
    // and point number, not by the point on display.
    if (!InProjectTransfer() && !UpdateData(TRUE)) return;
    SaveRecords(
        [this](int i) { return ReadRecordForSave(DualCoreRecordKind(i + 1), DualCorePointOfRecord(i + 1)); },
        Beats::Named);
}

void CRemotosDobleNucleo::RestoreFromDisk() {
    if (!InProjectTransfer() && !UpdateData(TRUE)) return;
    OpenForCommandLine("dual core remote points O22/N2", 45);
    RestoreWithinCounts(ExpandedSection::DualCore, DualCoreRecordKind, DualCorePointOfRecord,
                        [this](ExpandedKind kind, int n, const RestoreLimit&, const ExpandedRecord& record) {
                            // The point is shown before it is stored, because StoreRecord takes
                            // the label slot from the point on display. Its result goes back to
                            // RestoreWithinCounts.
                            ShowRestoredPoint(kind, n, DualCoreMappingOf(record));
                            return StoreRecord(record);
                        });
}

// Reads the points one after another through the edit fields and writes a line for each, so the
// point on display moves during the listing.
void CRemotosDobleNucleo::WriteSectionListing() {
    const int language = g_language;
    g_dualCoreActive = 1;
    // The result is dropped; the call is made for its effect, ahead of the label lookups made for
    // each record.
    GetPointLabel(kObjRemote, kExpandedFirstRmt, 1);
    WriteListing(
        kListingFile, kDualCoreRecords,
        [](ReportWriter& report) {
            WriteSpanishListingHead(report);
            report.Banner({"  [PUNTOS REMOTOS DOBLE NUCLEO RMT-51..255]"});
            report.Row("");
            report.Row("  #       Dir     ID        \t[Nombre]");
            report.Row("----      ----    ----      \t--------");
        },
        [this, language](ReportWriter& report, int record) {
            const ExpandedKind kind = DualCoreRecordKind(record);
            const int n = DualCorePointOfRecord(record);
            // Record 206 is the first RES_FLT point, so the second heading goes in just before its
            // line.
            if (record == kDualCoreRmtRecords + 1) {
                report.Text("\n\n");
                report.Banner({"  [PUNTOS REMOTOS DOBLE NUCLEO RES_FLT-41..255]"});
                report.Row("");
                report.Row("  #              Dir     ID      \tNombre]");
                report.Row("----             ----    ----    \t--------");
            }
            // ReadMapping works on the edited point, so kind and number are set and shown first. A
            // point that cannot be read gets its own line in the report and the listing goes on.
            m_pointKind = kind == ExpandedKind::Rmt ? 0 : 1;
            m_point = n;
            UpdateData(FALSE);
            if (ReadMapping())
                report.Text(DualCoreListingLine(kind, n, Fields(),
                                                GetPointLabel(static_cast<std::uint8_t>(ExpandedLabelType(kind)),
                                                              static_cast<std::uint8_t>(n), 0),
                                                language));
            else
                report.NotRead(Format("%s-%2d", ExpandedKindName(kind), n));
        },
        "\n[FIN]\n\n", Tr6(kRemoteNotepadText));
    // The loop leaves the last RES_FLT point on display, so the dialog is brought back to its
    // first point.
    ReturnToFirstPoint();
}
