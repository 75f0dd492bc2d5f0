/*
 * Sets how many objects of each of eleven classes the controller publishes over BACnet, along with
 * the device instance and the access to non-listed objects. The ranges pass through one path: they
 * come from the controller, a preset, the user or the last compile, are checked by
 * OnBnClickedRecalc, and are then packed into two EEPROM frames. During a project restore the
 * dialog does this by itself and closes. The ranges are written only by Ok or a restore, while the
 * instance, its source and the access switch are sent as soon as they are changed or saved. The
 * helpers that compute ranges and frames use no dialog state.
 */
#include "remote/BacnetDiscoverySize.h"

#include <algorithm>
#include <vector>

#include "device/GatewayBacnetId.h"
#include "device/VersionID.h"
#include "link/Frame.h"
#include "link/ScopedGatewayDatabase.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"

namespace {

// Extended EEPROM of the controller.
constexpr int kPresetAddress = 32213;    // preset, point count (low, high), AI..ADI start and end
// Lies 15 bytes after the preset address. The first block holds 3 bytes of header and 6 pairs, 15
// in all, so its sixteenth byte is already the first byte of this block, the start of ADB.
constexpr int kSecondBlock = 32228;      // ADB..RMT start and end
constexpr int kBtlSwitchAddress = 32245; // XEE_BACNET_BOUND_TO_DISCOVERY
constexpr int kBacnetIdAddress = 32451;  // XEE_SYS_BACnet__ID_IP
constexpr int kFirstBlockCount = 16;
// One more than the count given to the controller: the frame carries 17 data bytes but announces
// 16.
constexpr int kFirstBlockSent = 17;
constexpr int kSecondBlockCount = 10;
constexpr int kSecondBlockSent = 11;
constexpr int kFirstBlockClasses = 6; // AI..ADI
// The value written for compliant behaviour. When read back, anything other than 255 counts as
// access to non-listed objects, not just the 1 written here.
constexpr int kBtlCompliant = 255;
constexpr int kNonListedAccessible = 1;
// Both bytes at 255: the controller holds no instance of its own, and the source is then taken to
// be the IP.
constexpr int kNoInstance = 0xFFFF;
constexpr int kSourceIp = 0;
constexpr int kSourceController = 2;
constexpr float kBacnetIdFirmware = 3.03f;

// The order of the rows is shared by the preset table, the edits, the captions and the byte order
// in the EEPROM, so a row can't be moved here alone. The number is the largest end accepted for
// the class, and the text is shown when it is exceeded.
constexpr std::array<DiscoveryClass, kBacnetDiscoveryClasses> kClasses{{
    {"AI", kObjAI, 40, "AI must be <= 40"},
    {"BI", kObjBI, 40, "BI must be <= 40"},
    {"AO", kObjAO, 10, "AO must be <= 10"},
    {"BO", kObjBO, 60, "BO must be <= 60"},
    {"ADF", kObjADF, 100, "ADF must be <= 100"},
    {"ADI", kObjADI, 100, "ADI must be <= 100"},
    {"ADB", kObjADB, 100, "ADB must be <= 100"},
    {"RES_BIT", kObjResBit, 255, "RES_BIT must be <= 255"},
    {"RES_FLT", kObjResFlt, 255, "RES_FLT must be <= 255"},
    {"TMR", kObjTimer, 16, "TMR must be <= 16"},
    {"RMT", kObjRemote, 255, "RMT_PT must be <= 255"},
}};
// Positions of these two classes in kClasses; they have to follow the table if its rows change.
constexpr std::size_t kResBit = 7;
constexpr std::size_t kResFlt = 8;

// Ends of the presets Small, Medium, Full standard, Full dual core, Manual/Script.
constexpr std::array<std::array<int, kBacnetDiscoveryClasses>, kBacnetDiscoveryPresets> kPresetEnds{{
    {8, 8, 2, 8, 1, 1, 1, 1, 1, 1, 10},
    {8, 8, 2, 8, 1, 1, 1, 1, 1, 1, 50},
    {40, 40, 10, 60, 100, 100, 100, 255, 40, 16, 50},
    {40, 40, 10, 60, 100, 100, 100, 255, 255, 16, 255},
    {8, 8, 2, 8, 10, 10, 10, 40, 40, 16, 50},
}};
// Object totals of the first four presets, as DiscoveryObjectSum counts them. Small is 8 + 8 + 2 +
// 8 + 10 = 36, since its six classes ending at 1 add nothing. A change to kPresetEnds needs the
// matching change here, or the preset is no longer recognised.
constexpr std::array<int, 4> kPresetSums = {36, 76, 811, 1231};
// Also the answer for any total that is not in kPresetSums, such as the 202 of its own row.
constexpr int kManualPreset = 4;

const Texts6 kStartNotOne = {"INICIO debe ser 1", "START must be 1",        W("Le début doit être 1r"),
                             "Start muss 1 sein", "L'inizio deve essere 1", "Start moet 1 zijn1n"};
const Texts6 kEndBelowStart = {
    "INICIO debe ser <= a FIN", "START must be <= to END",           W("Le début doit être <= pour finir"),
    "Start muss <= Ende sein",  "L'inizio deve essere <= alla fine", "Start moet <= zijn om te eindigen"};
const Texts6 kTitle = {
    "Rangos de descubrimiento de la base de datos BACnet",  "Bacnet database discovery ranges",
    W("Plages de découverte de la base de données BACnet"), "Discovery-Bereiche der BACnet-Datenbank",
    "Intervalli di rilevamento del database BACnet",        "Discovery-bereiken van de BACnet-database"};
// Used as a format string with one integer, so every translation must keep exactly one %d.
const Texts6 kPointsText = {"%d puntos", "%d points", "%d points", "%d Punkte", "%d punti", "%d punten"};

// Class captions and radio buttons are addressed as a base id plus an offset, which relies on
// consecutive resource ids and, for the classes, on the order of kClasses.
const DialogCaption kCaptions[] = {
    {IDC_BD_START_HEADING, {"Inicio", "Start", W("Début"), "Start", "Inizio", "Start"}},
    {IDC_BD_END_HEADING, {"Fin", "End", "Fin", "Ende", "Fine", "Einde"}},
    {IDC_BD_CLASS_LABEL + 0,
     {W("Entradas analógicas"), "Analog inputs", W("Entrées analogiques"), W("Analogeingänge"),
      "Ingressi analogici", "Analoge ingangen"}},
    {IDC_BD_CLASS_LABEL + 1,
     {"Entradas binarias", "Binary inputs", W("Entrées binaires"), W("Binäreingänge"), "Ingressi binari",
      "Binaire ingangen"}},
    {IDC_BD_CLASS_LABEL + 2,
     {W("Salidas analógicas"), "Analog outputs", "Sorties analogiques", W("Analogausgänge"),
      "Uscite analogiche", "Analoge uitgangen"}},
    {IDC_BD_CLASS_LABEL + 3,
     {"Salidas binarias", "Binary outputs", "Sorties binaires", W("Binärausgänge"), "Uscite binarie",
      "Binaire uitgangen"}},
    {IDC_BD_CLASS_LABEL + 4,
     {"Reales de 32 bits DF", "32 bit floats DF", "Flottants 32 bits DF", "32-Bit-Gleitkommazahlen DF",
      "Float a 32 bit DF", "32-bits floats DF"}},
    {IDC_BD_CLASS_LABEL + 5,
     {"Enteros de 16 bits DI", "16 bit integers DI", "Entiers 16 bits DI", "16-Bit-Ganzzahlen DI",
      "Interi a 16 bit DI", "16-bits gehele getallen DI"}},
    {IDC_BD_CLASS_LABEL + 6,
     {"Bytes de 8 bits DB", "8 bit bytes DB", "Octets 8 bits DB", "8-Bit-Bytes DB", "Byte a 8 bit DB",
      "8-bits bytes DB"}},
    {IDC_BD_CLASS_LABEL + 7,
     {"Bits de resultado", "Result bits", W("Bits de résultat"), "Ergebnisbits", "Bit di risultato",
      "Resultaatbits"}},
    {IDC_BD_CLASS_LABEL + 8,
     {"Reales de resultado de 32 bits", "32 bit result floats", W("Flottants de résultat 32 bits"),
      "32-Bit-Ergebnisgleitkommazahlen", "Float di risultato a 32 bit", "32-bits resultaatfloats"}},
    {IDC_BD_CLASS_LABEL + 9,
     {"Temporizadores", "Timers", "Temporisateurs", "Zeitgeber", "Temporizzatori", "Timers"}},
    {IDC_BD_CLASS_LABEL + 10,
     {"Puntos remotos", "Remote points", "Points distants", "Fernpunkte", "Punti remoti", "Externe punten"}},
    {IDC_BD_NON_LISTED,
     {"Permitir el acceso a objetos no listados", "Enable non listed objects to be accessed",
      W("Autoriser l'accès aux objets non listés"), "Zugriff auf nicht gelistete Objekte erlauben",
      "Consenti l'accesso agli oggetti non elencati", "Toegang tot niet-vermelde objecten toestaan"}},
    {IDC_BD_SIZE_GROUP, {W("Tamaño"), "Size", "Taille", W("Größe"), "Dimensione", "Grootte"}},
    {IDC_BD_PRESET + 0, {W("Pequeño"), "Small", "Petit", "Klein", "Piccolo", "Klein"}},
    {IDC_BD_PRESET + 1, {"Mediano", "Medium", "Moyen", "Mittel", "Medio", "Middel"}},
    {IDC_BD_PRESET + 2,
     {W("Estándar completo"), "Full standard", "Standard complet", W("Standard vollständig"),
      "Standard completo", "Volledig standaard"}},
    {IDC_BD_PRESET + 3,
     {W("Doble núcleo completo"), "Full dual core", W("Double cœur complet"), W("Doppelkern vollständig"),
      "Doppio core completo", "Volledig dual core"}},
    {IDC_BD_PRESET + 4,
     {"Manual/Script", "Manual/Script", "Manuel/Script", "Manuell/Skript", "Manuale/Script",
      "Handmatig/Script"}},
    {IDC_BD_RECALC,
     {"Recalcular", "Recalculate", "Recalculer", "Neu berechnen", "Ricalcola", "Herberekenen"}},
    {IDC_BD_ID_GROUP,
     {"ID de dispositivo BACnet por IP", "BACnet device ID over IP", "ID d'appareil BACnet sur IP",
      W("BACnet-Geräte-ID über IP"), "ID dispositivo BACnet su IP", "BACnet-apparaat-ID via IP"}},
    {IDC_BD_SOURCE + 0,
     {W("Usar el último dígito de la IP"), "Use last digit of IP", "Utiliser le dernier chiffre de l'IP",
      "Letzte Ziffer der IP verwenden", "Usa l'ultima cifra dell'IP", "Laatste cijfer van IP gebruiken"}},
    {IDC_BD_SOURCE + 1,
     {"Usar la NVRAM del GTW7/QPplus", "Use NVRAM in GTW7/QPplus", "Utiliser la NVRAM du GTW7/QPplus",
      "NVRAM im GTW7/QPplus verwenden", "Usa la NVRAM del GTW7/QPplus", "NVRAM in GTW7/QPplus gebruiken"}},
    {IDC_BD_SOURCE + 2,
     {"Usar la EEPROM del TQ", "Use EEPROM in TQ", "Utiliser l'EEPROM du TQ", "EEPROM im TQ verwenden",
      "Usa la EEPROM del TQ", "EEPROM in TQ gebruiken"}},
    {IDC_BD_INSTANCE_LABEL,
     {"Instancia del dispositivo", "Device instance", "Instance de l'appareil", W("Geräteinstanz"),
      "Istanza del dispositivo", "Apparaatinstantie"}},
    {IDC_BD_SAVE_ID, {"Guardar ID", "Save ID", "Enregistrer l'ID", "ID speichern", "Salva ID", "ID opslaan"}},
    {IDOK, {"Aceptar", "Ok", "OK", "OK", "OK", "OK"}},
    {IDCANCEL, {"Cancelar", "Cancel", "Annuler", "Abbrechen", "Annulla", "Annuleren"}},
};

constexpr const char* kNonListedText =
    "BACnet objects are not BTL compliant and are able to be read/written even if they are not part of the "
    "object discovery list.\n\nThis allows manual mapping (binding) of any point from the TQ database.";
constexpr const char* kBtlCompliantText =
    "BACnet objects are BTL compliant.\nAn error is provided at the protocol leve when tryng to access them."
    "\n\nThis prevents manual mapping (binding) of any point from the TQ database.";

// Keeps the low eight bits; callers shift a wider number first to get its high byte.
std::uint8_t Byte(int value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

// ">aa2E" 0x71 bank 0: the count the controller takes, then every byte sent.
std::string CountedWriteFrame(int address, int count, const std::vector<std::uint8_t>& sent) {
    // The count is the first data byte and is passed separately, because the frames built here may
    // carry more bytes than they announce.
    std::vector<std::uint8_t> data{Byte(count)};
    data.insert(data.end(), sent.begin(), sent.end());
    return TableWriteFrame(kTableExtMemory, kBankSystem, address, data);
}

// True only when the exchange succeeded and the reply holds all the bytes asked for, so callers
// may then decode any index below count.
bool ReadEeprom(int address, int count, std::string& reply) {
    return SendAndWait(EepromReadFrame(address), reply) == 0 && ReplyHasBytes(reply, count);
}

int ReplyByte(const std::string& reply, int index) {
    return HexToByte(ReplyByteOffset(index), reply);
}

} // namespace

// --- the ranges and their frames ---

const std::array<DiscoveryClass, kBacnetDiscoveryClasses>& DiscoveryClasses() {
    return kClasses;
}

// A range whose start equals its end counts as publishing nothing, so 1..1 adds 0 while 1..8 adds
// 8. The result is meaningful once CheckDiscoveryRanges has passed the ranges, as an end below its
// start would lower the sum.
int DiscoveryObjectSum(const DiscoveryRanges& ranges) {
    int sum = 0;
    for (std::size_t i = 0; i < kBacnetDiscoveryClasses; ++i)
        if (ranges.end[i] != ranges.start[i]) sum += ranges.end[i] - ranges.start[i] + 1;
    return sum;
}

// Recognises a preset by its total alone: 76 gives Medium, and so do other ranges that happen to
// add up to 76.
int PresetForSum(int objects) {
    const auto at = std::find(kPresetSums.begin(), kPresetSums.end(), objects);
    return at == kPresetSums.end() ? kManualPreset : static_cast<int>(at - kPresetSums.begin());
}

// An index outside 0..4 is brought to the nearest preset, so the table is never read out of
// bounds.
DiscoveryRanges PresetRanges(int preset) {
    DiscoveryRanges ranges;
    ranges.start.fill(1);
    ranges.end = kPresetEnds[static_cast<std::size_t>(std::clamp(preset, 0, kManualPreset))];
    return ranges;
}

// Returns the first refusal found, or nothing when all ranges are good. All starts are checked
// before the ends, and ends below 1 before ends that are too large, so the user gets one message
// at a time. With every start at 1, an end below 1 is the same as an end below its start.
std::optional<RangeRefusal> CheckDiscoveryRanges(const DiscoveryRanges& ranges) {
    for (int start : ranges.start)
        if (start != 1) return RangeRefusal{RangeRefusal::StartNotOne};
    for (int end : ranges.end)
        if (end < 1) return RangeRefusal{RangeRefusal::EndBelowOne};
    // RES_FLT is looked at before RES_BIT.
    static constexpr std::size_t kOrder[] = {0, 1, 2, 3, 4, 5, 6, kResFlt, kResBit, 9, 10};
    // For EndTooLarge the class index goes along, so the caller can pick the text of that class:
    // an AI end of 41 gives class 0.
    for (std::size_t i : kOrder)
        if (ranges.end[i] > kClasses[i].largestEnd)
            return RangeRefusal{RangeRefusal::EndTooLarge, static_cast<int>(i)};
    return std::nullopt;
}

// Uses the highest number the compile recorded for each object type as the end of its class,
// looked up by type and not by row. A type with 0 becomes 1..1, which publishes nothing, and an AI
// maximum of 120 is cut to 40; the result therefore always passes CheckDiscoveryRanges.
DiscoveryRanges RangesFromCompile(const std::array<int, kLabelTypes>& labelTypeMaxNumber) {
    DiscoveryRanges ranges;
    ranges.start.fill(1);
    for (std::size_t i = 0; i < kBacnetDiscoveryClasses; ++i)
        ranges.end[i] = std::clamp(labelTypeMaxNumber[static_cast<std::size_t>(kClasses[i].objectType)], 1,
                                   kClasses[i].largestEnd);
    return ranges;
}

// Builds the two frames in the order they must be sent. The first one covers 16 bytes, and its
// last is a zero that falls on the start of ADB; the second frame then writes the real value
// there. Sent the other way round, ADB would be left with a start of 0.
std::array<std::string, 2> DiscoveryRangeFrames(int preset, const DiscoveryRanges& ranges) {
    // One more than the published objects, the same number the dialog displays. It needs two
    // bytes: Full dual core gives 1231 + 1 = 1232, sent as 208 and 4.
    const int points = DiscoveryObjectSum(ranges) + 1;
    std::vector<std::uint8_t> first{Byte(preset), Byte(points), Byte(points >> 8)};
    std::vector<std::uint8_t> second;
    for (std::size_t i = 0; i < kBacnetDiscoveryClasses; ++i) {
        // The first six classes follow the header in the first block; the other five make up the
        // ten bytes of the second.
        std::vector<std::uint8_t>& block = i < kFirstBlockClasses ? first : second;
        block.push_back(Byte(ranges.start[i]));
        block.push_back(Byte(ranges.end[i]));
    }
    // Fills with zeros up to the length sent: two bytes after the 15 of the first block, one after
    // the 10 of the second.
    first.resize(kFirstBlockSent, 0);
    second.resize(kSecondBlockSent, 0);
    return {CountedWriteFrame(kPresetAddress, kFirstBlockCount, first),
            CountedWriteFrame(kSecondBlock, kSecondBlockCount, second)};
}

// Writes a single byte, 1 for access to non-listed objects and 255 for none.
std::string BtlSwitchFrame(bool nonListedAccessible) {
    return CountedWriteFrame(kBtlSwitchAddress, 1,
                             {Byte(nonListedAccessible ? kNonListedAccessible : kBtlCompliant)});
}

// Low byte first: instance 1000 goes out as 232 and 3. The two zeros that follow are sent but lie
// outside the announced count of 2.
std::string ControllerBacnetIdFrame(int instance) {
    return CountedWriteFrame(kBacnetIdAddress, 2, {Byte(instance), Byte(instance >> 8), 0, 0});
}

// --- the dialog ---

CBacnetDiscoverySize::CBacnetDiscoverySize() : CDeviceDialog(IDD_BACNET_DISCOVERY) {
    // These values stay in place for any block that ReadRanges can't read.
    m_ranges = PresetRanges(0); // a fresh dialog: the Small ends under the Medium preset
    ON_BN_CLICKED(IDC_BD_RECALC, &CBacnetDiscoverySize::OnRecalcButton);
    // The radio ids of the presets, and below those of the ID sources, have to be consecutive,
    // since the handlers and DDX_Radio work with offsets from the first.
    ON_COMMAND_RANGE(IDC_BD_PRESET, IDC_BD_PRESET + kBacnetDiscoveryPresets - 1,
                     &CBacnetDiscoverySize::OnPreset);
    ON_BN_CLICKED(IDC_BD_SAVE_ID, &CBacnetDiscoverySize::SaveBacnetId);
    ON_COMMAND_RANGE(IDC_BD_SOURCE, IDC_BD_SOURCE + kBacnetIdSources - 1,
                     &CBacnetDiscoverySize::OnSourceRadio);
    ON_BN_CLICKED(IDC_BD_NON_LISTED, &CBacnetDiscoverySize::OnNonListed);
}

// Accepts 1..255 for all starts and ends, the span of the single byte each is stored in. The
// tighter limit of each class is left to CheckDiscoveryRanges, which has a message of its own for
// it.
void CBacnetDiscoverySize::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    for (std::size_t i = 0; i < kBacnetDiscoveryClasses; ++i) {
        DDX_Text(pDX, kBacnetClassEdits[i].start, m_ranges.start[i]);
        DDV_MinMaxInt(pDX, m_ranges.start[i], 1, 255);
        DDX_Text(pDX, kBacnetClassEdits[i].end, m_ranges.end[i]);
        DDV_MinMaxInt(pDX, m_ranges.end[i], 1, 255);
    }
    DDX_Radio(pDX, IDC_BD_PRESET, m_preset);
    DDX_Radio(pDX, IDC_BD_SOURCE, m_source);
    DDX_Text(pDX, IDC_BD_INSTANCE, m_instance);
    DDV_MinMaxInt(pDX, m_instance, 0, 65535);
    DDX_Check(pDX, IDC_BD_NON_LISTED, m_nonListed);
}

// Opens the port, obtains the ranges from the last compile or from the controller, and checks
// them. For a user the dialog then stays open; in a restore it closes without waiting for input.
BOOL CBacnetDiscoverySize::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    SetWindowText(Tr6(kTitle));
    SetDialogCaptions(*this, kCaptions);
    OpenForCommandLine("BACnet discovery", 40);
    OpenPort();
    BeginTransferRecord();
    // A restore writes what the last compile of this run computed; with no compile
    // yet, it has nothing of its own to write and leaves the controller's ranges.
    const bool restore = g_projectRestore != 0;
    // A bus address of -1 stands for no compile so far in this run.
    const bool compiled = g_firstCompileBusAddress != -1;
    if (restore && compiled) {
        // Only provisional: the recalculation below replaces it with the preset whose total
        // matches the compiled ranges, if there is one.
        m_preset = kManualPreset;
        m_ranges = RangesFromCompile(g_labelTypeMaxNumber);
    } else {
        ReadRanges();
    }
    // Has to come before the recalculation, which starts by reading the controls and would
    // otherwise replace the new ranges with what the edits held before.
    UpdateData(FALSE);
    const bool valid = OnBnClickedRecalc();
    // Writing needs both a compile and accepted ranges. The record is committed, the port closed
    // and the dialog ended in either case.
    if (restore) {
        if (compiled && valid) WriteRanges();
        CommitTransfer("BACnet discovery ranges");
        ClosePort();
        EndDialog(IDOK);
    }
    ReadBacnetIdSettings();
    return TRUE;
}

// Reads three separate places. A failure is reported and leaves the fields of that part as they
// were, and the following parts are still read.
void CBacnetDiscoverySize::ReadRanges() {
    std::string reply;
    if (ReadEeprom(kPresetAddress, kFirstBlockCount, reply)) {
        m_preset = std::clamp(ReplyByte(reply, 0), 0, kManualPreset);
        for (std::size_t i = 0; i < kFirstBlockClasses; ++i) {
            // The pairs start after the preset and the two count bytes: AI is at 3 and 4, ADI at
            // 13 and 14. The stored count is not used, as it is worked out again from the ranges.
            m_ranges.start[i] = ReplyByte(reply, 3 + 2 * static_cast<int>(i));
            m_ranges.end[i] = ReplyByte(reply, 4 + 2 * static_cast<int>(i));
        }
        m_ranges.start[kFirstBlockClasses] = ReplyByte(reply, 15); // ADB's start, read again below
    } else {
        AfxMessageBox("Error reading EEPROM at CBacnetDiscoverySize::OnBnClickedRecalc()");
    }
    if (ReadEeprom(kSecondBlock, kSecondBlockCount, reply)) {
        for (std::size_t i = kFirstBlockClasses; i < kBacnetDiscoveryClasses; ++i) {
            // This block has no header, so ADB is at 0 and 1 and RMT at 8 and 9.
            m_ranges.start[i] = ReplyByte(reply, 2 * static_cast<int>(i - kFirstBlockClasses));
            m_ranges.end[i] = ReplyByte(reply, 2 * static_cast<int>(i - kFirstBlockClasses) + 1);
        }
    } else {
        AfxMessageBox("Error reading EEPROM at CBacnetDiscoverySize::OnBnClickedRecalc()");
    }
    if (ReadEeprom(kBtlSwitchAddress, 1, reply))
        m_nonListed = ReplyByte(reply, 0) != kBtlCompliant ? 1 : 0;
    else
        AfxMessageBox("Error reading EEPROM at XEE_BACNET_BOUND_TO_DISCOVERY");
}

// Checks what the controls hold and brings the preset, the enabled edits and the point count in
// line with it. False means that the input was refused and the user told; Ok and a restore rely on
// this result to write nothing in that case.
bool CBacnetDiscoverySize::OnBnClickedRecalc() {
    if (!UpdateData(TRUE)) return false;
    if (const std::optional<RangeRefusal> refusal = CheckDiscoveryRanges(m_ranges)) {
        if (refusal->kind == RangeRefusal::StartNotOne)
            AfxMessageBox(Tr6(kStartNotOne));
        else if (refusal->kind == RangeRefusal::EndBelowOne)
            AfxMessageBox(Tr6(kEndBelowStart));
        else
            AfxMessageBox(kClasses[static_cast<std::size_t>(refusal->cls)].tooLarge);
        return false;
    }
    EnableClassEdits();
    const int objects = DiscoveryObjectSum(m_ranges);
    // The preset shown follows from the total and not from the button last pressed, so editing an
    // end under Small usually moves the selection to Manual/Script.
    m_preset = PresetForSum(objects);
    UpdateData(FALSE);
    SetDlgItemText(IDC_BD_POINTS, Format(Tr6(kPointsText).c_str(), objects + 1));
    return true;
}

void CBacnetDiscoverySize::OnRecalcButton() {
    OnBnClickedRecalc();
}

// Disables both edits of a class that publishes nothing. Such a class can be opened again by
// choosing a preset that gives it a longer range: ADF is closed under Small with 1..1 and open
// under Manual/Script with 1..10.
void CBacnetDiscoverySize::EnableClassEdits() {
    for (std::size_t i = 0; i < kBacnetDiscoveryClasses; ++i) {
        const bool publishes = m_ranges.end[i] != m_ranges.start[i];
        if (CWnd* start = GetDlgItem(kBacnetClassEdits[i].start)) start->EnableWindow(publishes);
        if (CWnd* end = GetDlgItem(kBacnetClassEdits[i].end)) end->EnableWindow(publishes);
    }
}

// Replaces all ranges with those of the preset, so ends typed before are lost. The controls are
// filled first because the recalculation reads them back.
void CBacnetDiscoverySize::OnPreset(UINT id) {
    m_preset = static_cast<int>(id) - IDC_BD_PRESET;
    m_ranges = PresetRanges(m_preset);
    UpdateData(FALSE);
    OnBnClickedRecalc();
}

// Refused ranges keep the dialog open with nothing written. After that the dialog closes whatever
// the outcome of the writes, since WriteRanges returns no result.
void CBacnetDiscoverySize::OnOK() {
    if (!OnBnClickedRecalc()) return;
    WriteRanges();
    ClosePort();
    EndDialog(IDOK);
}

void CBacnetDiscoverySize::OnCancel() {
    CloseDeviceDialog(*this);
}

void CBacnetDiscoverySize::WriteRanges() {
    BeginWaitCursor();
    // The frames go out in the order DiscoveryRangeFrames gives them, and a failure of the first
    // doesn't hold back the second.
    for (const std::string& frame : DiscoveryRangeFrames(m_preset, m_ranges)) {
        std::string reply;
        // The user is not told; a project restore names the failure in its summary.
        if (SendAndWait(frame, reply) != 0) NoteProblem("the discovery ranges were not written");
    }
    EndWaitCursor();
}

// Takes the instance from the controller and then, over IP, lets the gateway's own setting
// override it where one can be read. It also decides whether the source can be chosen, and is
// called again after each save to show what was really stored.
void CBacnetDiscoverySize::ReadBacnetIdSettings() {
    // The controls are read first because the UpdateData(FALSE) at the end rewrites them all;
    // ranges typed but not yet saved would be lost without this. The emulator has no settings to
    // ask for, so the method ends here.
    if (!UpdateData(TRUE) || g_emulatorMode) return;
    std::string reply;
    if (ReadEeprom(kBacnetIdAddress, 2, reply)) {
        // Low byte first, as ControllerBacnetIdFrame writes it: 232 and 3 give 232 + 256 * 3 =
        // 1000.
        m_instance = ReplyByte(reply, 0) + 256 * ReplyByte(reply, 1);
        m_source = m_instance == kNoInstance ? kSourceIp : kSourceController;
    } else {
        AfxMessageBox("Error reading EEPROM at XEE_SYS_BACnet__ID_IP");
    }
    std::string line;
    if (g_useIp) {
        // Has to stay alive while the gateway is asked; it ends with this block.
        const ScopedGatewayDatabase gateway;
        const GatewayBacnetId id = ReadGatewayBacnetId();
        if (id.outcome == GatewayBacnetId::SignatureUnread) {
            AfxMessageBox("Error reading EEPROM at NV_SYS_ID_0");
            line = Format("Using IP(NV**), BACnetID: %d", m_instance);
        } else if (id.outcome == GatewayBacnetId::OtherSignature) {
            line = Format("Using IP(QP), BACnetID: %d", m_instance);
        } else if (id.outcome == GatewayBacnetId::SourceUnread) {
            AfxMessageBox("Error reading EEPROM at NV_SYS_BACNET_DEVICE_ID_FLAG");
            line = Format("Using IP(NV**), BACnetID: %d", m_instance);
        } else {
            m_sourceAllowed = true;
            // A stored source above 2 matches none of the three radio buttons and is treated as
            // the IP.
            m_source = id.source <= kSourceController ? id.source : kSourceIp;
            if (CWnd* instance = GetDlgItem(IDC_BD_INSTANCE)) instance->EnableWindow(m_source != kSourceIp);
            // With the controller as source, the instance read from its EEPROM above is kept; for
            // the other two the gateway's number is shown. The line below must come after this
            // choice.
            if (m_source != kSourceController) m_instance = id.instance;
            line = Format("Using IP(NV), BACnetID: %d", m_instance);
        }
    } else {
        line = Format("Using serial, BACnetID: %d", m_instance);
    }
    for (int i = 0; i < kBacnetIdSources; ++i)
        if (CWnd* radio = GetDlgItem(IDC_BD_SOURCE + i)) radio->EnableWindow(m_sourceAllowed);
    UpdateData(FALSE);
    SetDlgItemText(IDC_BD_ID_LINE, line);
}

// Stores the source and instance in the gateway when the connection runs over IP, and the instance
// in the controller in every case. A failure of one is reported and doesn't stop the other.
void CBacnetDiscoverySize::SaveBacnetId() {
    if (!UpdateData(TRUE)) return;
    if (g_firmwareVersion < kBacnetIdFirmware) {
        CVersionID notice;
        notice.m_requiredVersion = kBacnetIdFirmware;
        notice.DoModal(); // informs only: the ID is saved whatever it found
    }
    std::string reply;
    if (g_useIp) {
        const ScopedGatewayDatabase gateway;
        if (SendAndWait(BacnetIdOverIpFrame(m_source, m_instance), reply) != 0)
            AfxMessageBox("Error saving NVRAM BACnet_ID for IP");
    }
    if (SendAndWait(ControllerBacnetIdFrame(m_instance), reply) != 0)
        AfxMessageBox("Error saving XEEPROM BACnet_ID for IP");
    // Reads everything back, so after a failed write the dialog shows the stored values and not
    // those typed.
    ReadBacnetIdSettings();
}

// Choosing a source saves it at once, together with the instance now in the edit; SaveBacnetId
// picks up the new selection from the controls.
void CBacnetDiscoverySize::OnSourceRadio(UINT) {
    SaveBacnetId();
}

// Takes effect with the click: the switch is written here and not by Ok, so a later Cancel doesn't
// undo it. The explanation of the chosen mode appears only after a successful write.
void CBacnetDiscoverySize::OnNonListed() {
    if (!UpdateData(TRUE)) return;
    std::string reply;
    if (SendAndWait(BtlSwitchFrame(m_nonListed != 0), reply) != 0)
        AfxMessageBox("Error saving XEEPROM XEE_BACNET_BOUND_TO_DISCOVERY", MB_ICONERROR);
    else if (m_nonListed)
        AfxMessageBox(kNonListedText, MB_ICONWARNING);
    else
        AfxMessageBox(kBtlCompliantText, MB_ICONINFORMATION);
}

// Runs the dialog until it closes. Its result is not passed on, so a caller can't tell Ok from
// Cancel.
void RunBacnetDiscoverySize() {
    CBacnetDiscoverySize dialog;
    dialog.DoModal();
}
