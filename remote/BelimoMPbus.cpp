/*
 * Lets a user view and change the eight MP-BUS configuration bytes of the controller through a
 * modal dialog. On opening, one read frame is sent, its reply is cut into bytes and the bytes are
 * unpacked into the block of fields that the controls are bound to. Saving goes the other way:
 * controls to block, address checks, block to bytes, one write frame. The position of a device in
 * the block decides what its bits mean, so packing, unpacking and the control table must agree on
 * the device order. The rest is help text in six languages, picked by the button pressed.
 */
#include "remote/BelimoMPbus.h"

#include "link/Frame.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "remote/RemoteTexts.h"
#include "resources/celmora/RemoteTemplates.h"
#include "state/Language.h"

namespace {

constexpr int kBlockAddress = 32496;
// The low four bits hold the address, so 0..15 fits and a larger number would lose its upper bits
// when packed.
constexpr int kAddressBits = 0x0F;
constexpr int kDisabledBit = 0x80;
constexpr int kFixedBit = 0x40;
// Bits 4 and 5 have two readings: alternate output and invert for an actuator, one two-bit number
// for a sensor. The device index must be known before either bit is tested.
constexpr int kAlternateAoBit = 0x20;
constexpr int kInvertBit = 0x10;
constexpr int kVariablesShift = 4;
constexpr const char* kSerialPlaceholder = "xxxxx-xxxxx-xxx-xxx";
// The length of the placeholder pattern, dashes included: 5+1+5+1+3+1+3 = 19. Change both
// together.
constexpr int kSerialChars = 19;

// These values are indexes into the block, the byte array and the control table, so their order is
// the order of the stored bytes. kFirstPoolDevice (4) also serves as the number of devices that
// have more settings than an address and a disabled flag.
enum Device { kMainActuator, kSecondActuator, kMainSensor, kSecondSensor, kFirstPoolDevice };

bool IsActuator(int d) {
    return d == kMainActuator || d == kSecondActuator;
}
bool IsSensor(int d) {
    return d == kMainSensor || d == kSecondSensor;
}

// The two address messages are plain strings, not Texts6, so they appear in English whatever the
// language. The first goes with a refused save, the second with a warning after which the save
// goes on.
constexpr const char* kSameActuators = "Primary and secondary actuators can't have the same MP-BUS address";
constexpr const char* kSameSensors = "Primary and secondary sensors should preferably not have the same MP-BUS address";

// The entries run Spanish, English, French, German, Italian, Dutch, and the other Texts6 tables
// here keep that order. Texts with accented letters are wrapped in W, the pure ASCII ones are not.
const Texts6 kMainActuatorHelp = {
    W("Estas variables se añaden automáticamente cuando el modo de mapeo fijo está habilitado para el primer "
      "actuador.\n\nBI-8 está en ON cuando la Belimo PC-TOOL está conectada, sea cual sea el mapeo fijo.\n\n\nBI-7 "
      "está en ON cuando el actuador MP-BUS está EN LÍNEA\nBO-6 está en ON cuando el desembrague está activo\nBO-7 "
      "está en ON cuando el paro del motor está activo\nBO-8 está en ON cuando la adaptación está activa\nAI-7 es la "
      "posición actual\nAI-8 es la consigna actual\n\nLa posición comandada puede ser AO-1 o AO-9 según la "
      "configuración, y puede invertirse opcionalmente."),
    "These variables are automatically added when the fixed mapping mode is enabled for the first actuator.\n\n"
    "BI-8 is ON when the Belimo PC-TOOL is connected without regard to the fixed mapping setting.\n\n\n"
    "BI-7 is ON when MP-BUS actuator is ONLINE\nBO-6 is ON when the gear disengage is active\n"
    "BO-7 is ON when Stop Motor is active\nBO-8 is ON when adaption is active\nAI-7 is the current position\n"
    "AI-8 is the current Setpoint\n\nThe commanded position can be either AO-1 or AO-9 according to the settings "
    "and it can be optionally inverted as well.",
    W("Ces variables sont ajoutées automatiquement quand le mode de mappage fixe est activé pour le premier "
      "actionneur.\n\nBI-8 est sur ON quand le Belimo PC-TOOL est connecté, quel que soit le mappage fixe.\n\n\nBI-7 "
      "est sur ON quand l'actionneur MP-BUS est EN LIGNE\nBO-6 est sur ON quand le débrayage est actif\nBO-7 est sur "
      "ON quand l'arrêt moteur est actif\nBO-8 est sur ON quand l'adaptation est active\nAI-7 est la position "
      "actuelle\nAI-8 est la consigne actuelle\n\nLa position commandée peut être AO-1 ou AO-9 selon les réglages, "
      "et elle peut aussi être inversée."),
    W("Diese Variablen werden automatisch hinzugefügt, wenn die feste Zuordnung für den ersten Antrieb aktiviert "
      "ist.\n\nBI-8 ist EIN, wenn das Belimo PC-TOOL angeschlossen ist, unabhängig von der festen Zuordnung.\n\n\n"
      "BI-7 ist EIN, wenn der MP-BUS-Antrieb ONLINE ist\nBO-6 ist EIN, wenn die Getriebeausrastung aktiv ist\nBO-7 "
      "ist EIN, wenn der Motorstopp aktiv ist\nBO-8 ist EIN, wenn die Adaption aktiv ist\nAI-7 ist die aktuelle "
      "Position\nAI-8 ist der aktuelle Sollwert\n\nDie befohlene Position kann je nach Einstellung AO-1 oder AO-9 "
      "sein und optional auch umgekehrt werden."),
    W("Queste variabili vengono aggiunte automaticamente quando la mappatura fissa è abilitata per il primo "
      "attuatore.\n\nBI-8 è ON quando il Belimo PC-TOOL è collegato, indipendentemente dalla mappatura fissa.\n\n\n"
      "BI-7 è ON quando l'attuatore MP-BUS è ONLINE\nBO-6 è ON quando lo sblocco del riduttore è attivo\nBO-7 è ON "
      "quando l'arresto motore è attivo\nBO-8 è ON quando l'adattamento è attivo\nAI-7 è la posizione attuale\n"
      "AI-8 è il setpoint attuale\n\nLa posizione comandata può essere AO-1 o AO-9 secondo le impostazioni e può "
      "anche essere invertita."),
    "Deze variabelen worden automatisch toegevoegd wanneer de vaste toewijzing voor de eerste aandrijving is "
    "ingeschakeld.\n\nBI-8 is AAN wanneer de Belimo PC-TOOL is aangesloten, ongeacht de vaste toewijzing.\n\n\n"
    "BI-7 is AAN wanneer de MP-BUS-aandrijving ONLINE is\nBO-6 is AAN wanneer de ontkoppeling actief is\nBO-7 is "
    "AAN wanneer de motorstop actief is\nBO-8 is AAN wanneer de adaptatie actief is\nAI-7 is de huidige positie\n"
    "AI-8 is het huidige setpoint\n\nDe gevraagde positie kan volgens de instellingen AO-1 of AO-9 zijn en kan "
    "desgewenst ook worden omgekeerd.",
};

// A text of its own instead of a renumbered copy of the first: gear disengage, motor stop and
// adaption are BO-6..8 for the first actuator but BI-34..36 for the second, and the PC-TOOL line
// has no counterpart here.
const Texts6 kSecondActuatorHelp = {
    W("Estas variables se añaden automáticamente cuando el modo de mapeo fijo está habilitado para el segundo "
      "actuador.\n\nBI-33 está en ON cuando el actuador MP-BUS está EN LÍNEA\nBI-34 está en ON cuando el desembrague "
      "está activo\nBI-35 está en ON cuando el paro del motor está activo\nBI-36 está en ON cuando la adaptación "
      "está activa\nAI-33 es la posición actual\nAI-34 es la consigna actual\n\nLa posición comandada puede ser AO-2 "
      "o AO-10 según la configuración, y puede invertirse opcionalmente."),
    "These variables are automatically added when the fixed mapping mode is enabled for the second actuator.\n\n"
    "BI-33 is ON when MP-BUS actuator is ONLINE\nBI-34 is ON when the gear disengage is active\n"
    "BI-35 is ON when Stop Motor is active\nBI-36 is ON when adaption is active\nAI-33 is the current position\n"
    "AI-34 is the current Setpoint\n\nThe commanded position can be either AO-2 or AO-10 according to the settings "
    "and it can be optionally inverted as well.",
    W("Ces variables sont ajoutées automatiquement quand le mode de mappage fixe est activé pour le second "
      "actionneur.\n\nBI-33 est sur ON quand l'actionneur MP-BUS est EN LIGNE\nBI-34 est sur ON quand le débrayage "
      "est actif\nBI-35 est sur ON quand l'arrêt moteur est actif\nBI-36 est sur ON quand l'adaptation est active\n"
      "AI-33 est la position actuelle\nAI-34 est la consigne actuelle\n\nLa position commandée peut être AO-2 ou "
      "AO-10 selon les réglages, et elle peut aussi être inversée."),
    W("Diese Variablen werden automatisch hinzugefügt, wenn die feste Zuordnung für den zweiten Antrieb aktiviert "
      "ist.\n\nBI-33 ist EIN, wenn der MP-BUS-Antrieb ONLINE ist\nBI-34 ist EIN, wenn die Getriebeausrastung aktiv "
      "ist\nBI-35 ist EIN, wenn der Motorstopp aktiv ist\nBI-36 ist EIN, wenn die Adaption aktiv ist\nAI-33 ist die "
      "aktuelle Position\nAI-34 ist der aktuelle Sollwert\n\nDie befohlene Position kann je nach Einstellung AO-2 "
      "oder AO-10 sein und optional auch umgekehrt werden."),
    W("Queste variabili vengono aggiunte automaticamente quando la mappatura fissa è abilitata per il secondo "
      "attuatore.\n\nBI-33 è ON quando l'attuatore MP-BUS è ONLINE\nBI-34 è ON quando lo sblocco del riduttore è "
      "attivo\nBI-35 è ON quando l'arresto motore è attivo\nBI-36 è ON quando l'adattamento è attivo\nAI-33 è la "
      "posizione attuale\nAI-34 è il setpoint attuale\n\nLa posizione comandata può essere AO-2 o AO-10 secondo le "
      "impostazioni e può anche essere invertita."),
    "Deze variabelen worden automatisch toegevoegd wanneer de vaste toewijzing voor de tweede aandrijving is "
    "ingeschakeld.\n\nBI-33 is AAN wanneer de MP-BUS-aandrijving ONLINE is\nBI-34 is AAN wanneer de ontkoppeling "
    "actief is\nBI-35 is AAN wanneer de motorstop actief is\nBI-36 is AAN wanneer de adaptatie actief is\nAI-33 is "
    "de huidige positie\nAI-34 is het huidige setpoint\n\nDe gevraagde positie kan volgens de instellingen AO-2 of "
    "AO-10 zijn en kan desgewenst ook worden omgekeerd.",
};

// The two sensors differ only in their ordinal and their points: first, BI-25 and AI-25..28.
const Texts6 kSensorHelpFormat = {
    W("Estas variables se añaden automáticamente cuando el modo de mapeo fijo está habilitado para el %s "
      "sensor.\n\nBI-%d está en ON cuando el sensor MP-BUS está EN LÍNEA\nAI-%d es la temperatura en grados "
      "Celsius\nAI-%d es la humedad relativa en porcentaje\nAI-%d es el nivel de CO2 en PPM\nAI-%d es la consigna "
      "de temperatura en grados Celsius"),
    "These variables are automatically added when the fixed mapping mode is enabled for the %s sensor.\n\n"
    "BI-%d is ON when MP-BUS sensor is ONLINE\nAI-%d is temperature in degrees Celsius\n"
    "AI-%d is humidity RH in percent\nAI-%d is the CO2 level in PPM\n"
    "AI-%d is the temperature set point in degrees Celsius",
    W("Ces variables sont ajoutées automatiquement quand le mode de mappage fixe est activé pour le %s "
      "capteur.\n\nBI-%d est sur ON quand le capteur MP-BUS est EN LIGNE\nAI-%d est la température en degrés "
      "Celsius\nAI-%d est l'humidité relative en pour cent\nAI-%d est le niveau de CO2 en PPM\nAI-%d est la consigne "
      "de température en degrés Celsius"),
    W("Diese Variablen werden automatisch hinzugefügt, wenn die feste Zuordnung für den %s Fühler aktiviert "
      "ist.\n\nBI-%d ist EIN, wenn der MP-BUS-Fühler ONLINE ist\nAI-%d ist die Temperatur in Grad Celsius\nAI-%d ist "
      "die relative Feuchte in Prozent\nAI-%d ist der CO2-Gehalt in PPM\nAI-%d ist der Temperatursollwert in Grad "
      "Celsius"),
    W("Queste variabili vengono aggiunte automaticamente quando la mappatura fissa è abilitata per il %s "
      "sensore.\n\nBI-%d è ON quando il sensore MP-BUS è ONLINE\nAI-%d è la temperatura in gradi Celsius\nAI-%d è "
      "l'umidità relativa in percentuale\nAI-%d è il livello di CO2 in PPM\nAI-%d è il setpoint di temperatura in "
      "gradi Celsius"),
    "Deze variabelen worden automatisch toegevoegd wanneer de vaste toewijzing voor de %s sensor is "
    "ingeschakeld.\n\nBI-%d is AAN wanneer de MP-BUS-sensor ONLINE is\nAI-%d is de temperatuur in graden Celsius\n"
    "AI-%d is de relatieve vochtigheid in procent\nAI-%d is het CO2-niveau in PPM\nAI-%d is het "
    "temperatuursetpoint in graden Celsius",
};
// The ordinals are inflected to fit the %s slot of the sensor sentence in their language, for
// example German "ersten" after "für den". Rewording that sentence may need another form here.
const Texts6 kFirst = {"primer", "first", "premier", "ersten", "primo", "eerste"};
const Texts6 kSecond = {"segundo", "second", "second", "zweiten", "secondo", "tweede"};

// One text covers devices 4..7 of the block, which users see counted from one as the 5th to 8th.
const Texts6 kPoolHelp = {
    W("Los dispositivos MP-BUS 5º a 8º solo pueden ser dispositivos de data pool y se mapean en los puntos "
      "remotos.\n\nEn este diálogo solo se ajusta la dirección MP-BUS que debe tener cada uno para poder ser "
      "descubierto por los modos de direccionamiento automático, semiautomático y manual definidos en el MP.BUS."),
    "The 5th to 8th MP-BUS devices can be data pool devices only and they are mapped into the remote points.\n\n"
    "In this settings dialog only set the MP-BUS address that each one should have in order to be able to be "
    "discovered by the automatic, semi-automatic and manual addressing modes defined in the MP.BUS.",
    W("Les 5e à 8e appareils MP-BUS ne peuvent être que des appareils data pool et ils sont mappés dans les points "
      "distants.\n\nDans ce dialogue, réglez seulement l'adresse MP-BUS que chacun doit avoir pour être découvert "
      "par les modes d'adressage automatique, semi-automatique et manuel définis dans le MP.BUS."),
    W("Die 5. bis 8. MP-BUS-Geräte können nur Data-Pool-Geräte sein und werden in die Fernpunkte abgebildet.\n\n"
      "In diesem Dialog wird nur die MP-BUS-Adresse eingestellt, die jedes Gerät haben soll, damit es von den im "
      "MP.BUS definierten automatischen, halbautomatischen und manuellen Adressierungsarten gefunden werden kann."),
    W("Il 5° - 8° dispositivo MP-BUS può essere solo un dispositivo data pool ed è mappato nei punti remoti.\n\n"
      "In questa finestra impostare solo l'indirizzo MP-BUS che ciascuno deve avere per poter essere individuato "
      "dalle modalità di indirizzamento automatica, semiautomatica e manuale definite nel MP.BUS."),
    "Het 5e tot 8e MP-BUS-apparaat kan alleen een data-pool-apparaat zijn en wordt in de externe punten "
    "afgebeeld.\n\nStel in dit venster alleen het MP-BUS-adres in dat elk apparaat moet hebben om gevonden te "
    "worden door de automatische, halfautomatische en handmatige adresseringsmodi die in de MP.BUS zijn "
    "gedefinieerd.",
};

// Fills the shared sensor text. The arguments are one string and five integers, so each
// translation must keep one %s followed by five %d in the same order. firstPoint is passed twice
// because the BI and the first AI share their number: 29 gives BI-29, then AI-29, 30, 31 and 32.
std::string SensorHelp(const Texts6& ordinal, int firstPoint) {
    return Format(Tr6(kSensorHelpFormat).c_str(), Tr6(ordinal).c_str(), firstPoint, firstPoint, firstPoint + 1,
                  firstPoint + 2, firstPoint + 3);
}

} // namespace

// Packs each device into one byte, starting from the address and adding the flags its kind has. An
// actuator at address 3 with fixed mapping and the alternate output gives 0x03 + 0x40 + 0x20 =
// 0x63; a sensor at address 5 with fixed mapping and variables 3 gives 0x05 + 0x40 + 0x30 = 0x75.
MpBusBytes EncodeMpBusBlock(const MpBusBlock& block) {
    MpBusBytes bytes{};
    for (int d = 0; d < kMpBusDevices; ++d) {
        const MpBusDevice& v = block[static_cast<std::size_t>(d)];
        int byte = v.address & kAddressBits;
        if (v.disabled) byte |= kDisabledBit;
        // A pool device has no fixed mapping, so bit 6 of its byte stays 0 even if the field were
        // set.
        if (d < kFirstPoolDevice && v.fixedMapping) byte |= kFixedBit;
        if (IsActuator(d)) {
            if (v.invert) byte |= kInvertBit;
            if (v.alternateAo) byte |= kAlternateAoBit;
        } else if (IsSensor(d)) {
            // The mask keeps the number inside bits 4..5. Without it a value of 4 or more would
            // spill into the fixed mapping and disabled bits.
            byte |= (v.variables & 3) << kVariablesShift;
        }
        // The cast loses nothing: the masks and the shifted number together cover bits 0..7 only.
        bytes[static_cast<std::size_t>(d)] = static_cast<std::uint8_t>(byte);
    }
    return bytes;
}

// Reverses the packing by device index. The byte 0xB2 at index 0 reads as address 2, disabled,
// inverted, alternate output; at index 2 as address 2, disabled, variables 3; at index 4 as
// address 2 and disabled. For devices 0..3 all eight bits survive decoding and encoding again. For
// pool devices bits 4..6 are not kept, so 0xB2 would be written back as 0x82.
MpBusBlock DecodeMpBusBlock(const MpBusBytes& bytes) {
    MpBusBlock block{};
    for (int d = 0; d < kMpBusDevices; ++d) {
        const int byte = bytes[static_cast<std::size_t>(d)];
        MpBusDevice& v = block[static_cast<std::size_t>(d)];
        v.address = byte & kAddressBits;
        // Flags become exactly 0 or 1, the values the check boxes and radio groups exchange, and
        // not the raw mask value such as 0x80.
        v.disabled = (byte & kDisabledBit) ? 1 : 0;
        if (d < kFirstPoolDevice) v.fixedMapping = (byte & kFixedBit) ? 1 : 0;
        if (IsActuator(d)) {
            v.invert = (byte & kInvertBit) ? 1 : 0;
            // The result doubles as a radio index: 0 selects the first button of the group, 1 the
            // second.
            v.alternateAo = (byte & kAlternateAoBit) ? 1 : 0;
        } else if (IsSensor(d)) {
            v.variables = (byte >> kVariablesShift) & 3;
        }
    }
    return block;
}

// Starts at the same bank and address as the write frame, so what is saved lands where it was
// read. The frame names no length; the check for eight bytes is made on the reply.
std::string MpBusReadFrame() {
    return TableReadFrame(kTableExtMemory, kBankSystem, kBlockAddress);
}

// Carries all eight bytes at once, so a save rewrites the whole block even when a single device
// was changed.
std::string MpBusWriteFrame(const MpBusBytes& bytes) {
    return ExtMemoryWriteFrame(kBankSystem, kBlockAddress, bytes);
}

// Turns a reply into the eight raw bytes, or nullopt when it does not hold that many, so the
// caller gets a full block or none. The length test has to come before the loop, which reads at
// fixed offsets without checking again.
std::optional<MpBusBytes> DecodeMpBusReply(const std::string& reply) {
    if (!ReplyHasBytes(reply, kMpBusDevices)) return std::nullopt;
    MpBusBytes bytes{};
    for (int i = 0; i < kMpBusDevices; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(HexToByte(ReplyByteOffset(i), reply));
    return bytes;
}

// Returns once the dialog is closed. The DoModal result is not needed, since writing happens
// inside the dialog when its save button is pressed.
void RunMpBusConfigurator() {
    CBelimoMPbus dialog;
    dialog.DoModal();
}

CBelimoMPbus::CBelimoMPbus() : CDeviceDialog(IDD_BELIMO_MPBUS) {
    ON_BN_CLICKED(IDC_MP_SAVE, &CBelimoMPbus::OnSaveChanges);
    // Each help button is registered as a range of a single id. That way the five ids need not be
    // consecutive, and the handler still receives the id it needs to choose the text.
    for (int id : {IDC_MP_HELP_MAIN, IDC_MP_HELP_SECOND, IDC_MP_HELP_SENSOR, IDC_MP_HELP_SENSOR2, IDC_MP_HELP_POOL})
        ON_CONTROL_RANGE(BN_CLICKED, static_cast<UINT>(id), static_cast<UINT>(id), &CBelimoMPbus::OnHelp);
}

// Runs in both directions: UpdateData(FALSE) copies fields to controls, UpdateData(TRUE) copies
// controls to fields. The address exchanged is the combo box index itself, so the items must stay
// in address order with "--None--" at 0.
void CBelimoMPbus::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    for (int d = 0; d < kMpBusDevices; ++d)
        DDX_CBIndex(pDX, IDC_MP_ADDRESS_FIRST + d, m_block[static_cast<std::size_t>(d)].address);
    // The controls of the main and secondary actuator and sensor, in device order.
    struct DeviceControls {
        int disabled, fixed, third, fourth; // actuators: invert, first radio; sensors: variables, 0
    };
    // Rows follow the Device enum, because the loop below uses one index for both this table and
    // the block. The last two columns change meaning with the kind of device, and the 0 in the
    // sensor rows is a filler that is not exchanged.
    static constexpr DeviceControls kControls[kFirstPoolDevice] = {
        {IDC_MP_MAIN_DISABLED, IDC_MP_MAIN_FIXED, IDC_MP_MAIN_INVERT, IDC_MP_MAIN_AO1},
        {IDC_MP_SECOND_DISABLED, IDC_MP_SECOND_FIXED, IDC_MP_SECOND_INVERT, IDC_MP_SECOND_AO2},
        {IDC_MP_SENSOR_DISABLED, IDC_MP_SENSOR_FIXED, IDC_MP_SENSOR_VARIABLES, 0},
        {IDC_MP_SENSOR2_DISABLED, IDC_MP_SENSOR2_FIXED, IDC_MP_SENSOR2_VARIABLES, 0},
    };
    for (int d = 0; d < kFirstPoolDevice; ++d) {
        const DeviceControls& c = kControls[d];
        MpBusDevice& device = m_block[static_cast<std::size_t>(d)];
        DDX_Check(pDX, c.disabled, device.disabled);
        DDX_Check(pDX, c.fixed, device.fixedMapping);
        // The same split as in the packing code: actuators use the last two columns as a check box
        // and a radio group, sensors use the third as a combo box.
        if (IsActuator(d)) {
            DDX_Check(pDX, c.third, device.invert);
            // The id must be that of the first button in the group, since DDX_Radio counts from
            // there: AO-1 or AO-2 gives 0, the alternate output gives 1.
            DDX_Radio(pDX, c.fourth, device.alternateAo);
        } else {
            DDX_CBIndex(pDX, c.third, device.variables);
        }
    }
    // The check boxes of the pool devices lie two ids apart, so devices 4, 5, 6 and 7 use the
    // first id plus 0, 2, 4 and 6. Renumbering these resources breaks the binding.
    for (int d = kFirstPoolDevice; d < kMpBusDevices; ++d)
        DDX_Check(pDX, IDC_MP_POOL_DISABLED_FIRST + 2 * (d - kFirstPoolDevice),
                  m_block[static_cast<std::size_t>(d)].disabled);
    DDX_Text(pDX, IDC_MP_SERIAL, m_serialNumber);
    // Must directly follow the DDX_Text of the same control, because a failed check returns the
    // focus to the control exchanged last. A longer text makes UpdateData(TRUE) fail, which stops
    // a save.
    DDV_MaxChars(pDX, m_serialNumber, kSerialChars);
    DDX_CBIndex(pDX, IDC_MP_MANUAL_ADDRESS, m_manualAddress);
}

// Fills the lists, reads the controller, and only then calls the base class, whose initialization
// copies the fields to the controls. A combo box can select an index only if its items are already
// there, and the fields must already hold what was read.
BOOL CBelimoMPbus::OnInitDialog() {
    auto fill = [this](int id, const std::vector<std::string>& items) {
        // An id that is missing or is not a combo box is passed over without an error.
        if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id)))
            for (const std::string& item : items)
                combo->AddString(item);
    };
    for (int d = 0; d < kMpBusDevices; ++d)
        fill(IDC_MP_ADDRESS_FIRST + d, MpBusAddressItems());
    fill(IDC_MP_SENSOR_VARIABLES, MpBusVariableItems());
    fill(IDC_MP_SENSOR2_VARIABLES, MpBusVariableItems());
    fill(IDC_MP_MANUAL_ADDRESS, MpBusManualAddressItems());

    std::string reply;
    std::optional<MpBusBytes> bytes;
    // bytes stays empty in two cases, a nonzero result from SendAndWait or a reply that is too
    // short, and both are handled alike further down. m_block then keeps its defaults, all zeros.
    if (SendAndWait(MpBusReadFrame(), reply) == 0) bytes = DecodeMpBusReply(reply);
    if (bytes) m_block = DecodeMpBusBlock(*bytes);
    m_serialNumber = kSerialPlaceholder;
    m_manualAddress = 0;
    CDeviceDialog::OnInitDialog();
    if (!bytes) {
        // Nothing was read: the fields hold no configuration to save back.
        AfxMessageBox(Tr6(kRemoteReadDeviceText));
        GetDlgItem(IDC_MP_SAVE)->EnableWindow(FALSE);
    }
    return TRUE;
}

// Ends the dialog without UpdateData, so edits are neither checked nor copied to the fields, and
// an overlong serial number cannot keep the dialog open.
void CBelimoMPbus::OnOK() {
    EndDialog(IDOK);
}

// Copies the controls to the block, checks for shared addresses, then sends all eight bytes. The
// dialog stays open afterwards, so more changes can be made and saved.
void CBelimoMPbus::OnSaveChanges() {
    if (!UpdateData(TRUE)) return;
    const MpBusDevice& a1 = m_block[kMainActuator];
    const MpBusDevice& a2 = m_block[kSecondActuator];
    // Only a pair of enabled actuators can clash; disabling either one lets them share an address.
    // The return leaves the controller untouched and the entries on screen to be corrected.
    if (!a1.disabled && !a2.disabled && a1.address == a2.address) {
        AfxMessageBox(kSameActuators);
        return;
    }
    const MpBusDevice& s1 = m_block[kMainSensor];
    const MpBusDevice& s2 = m_block[kSecondSensor];
    // No return here, unlike for the actuators: the user is told and the block is still written.
    if (!s1.disabled && !s2.disabled && s1.address == s2.address) AfxMessageBox(kSameSensors);
    std::string reply;
    SendAndWait(MpBusWriteFrame(EncodeMpBusBlock(m_block)), reply);
}

// Serves the five help buttons, telling them apart by id.
void CBelimoMPbus::OnHelp(UINT id) {
    std::string text;
    switch (static_cast<int>(id)) {
    case IDC_MP_HELP_MAIN:
        text = Tr6(kMainActuatorHelp);
        break;
    case IDC_MP_HELP_SECOND:
        text = Tr6(kSecondActuatorHelp);
        break;
    case IDC_MP_HELP_SENSOR:
        // 25 is the first of the four AI numbers of this sensor, 25..28. The second sensor starts
        // at 29, right after them, so the two ranges do not overlap.
        text = SensorHelp(kFirst, 25);
        break;
    case IDC_MP_HELP_SENSOR2:
        text = SensorHelp(kSecond, 29);
        break;
    // Of the ids registered in the constructor, only the pool button gets here.
    default:
        text = Tr6(kPoolHelp);
        break;
    }
    AfxMessageBox(text, MB_ICONINFORMATION);
}
