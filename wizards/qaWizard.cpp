/*
 * Runs the question-and-answer dialog whose answers are the members inherited from
 * QaWizardAnswers. DoDataExchange is the one path between controls and members: a click handler
 * reads all the controls, adjusts dependent answers or enables controls, and writes back what it
 * changed. Opening fills the interval list, shows the stored answers and then calls the same
 * handlers so that the enabled controls match them. Next reads once more, and NextRefusal either
 * names the first problem or lets the dialog close. Since handlers store straight into the
 * members, answers already read stay there after Cancel.
 */
#include "wizards/qaWizard.h"

#include <array>
#include <utility>

#include "device/DeviceTexts.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/WizardTemplates.h"
#include "state/Language.h"
#include "state/RunMode.h"

namespace {

// The values are the positions of the role buttons counted from IDC_QA_ROLE_STANDALONE, because
// DDX_Radio stores that position in m_role. Reordering the buttons or these values alone would
// change what a choice means.
enum Role { kStandalone = 0, kSlave = 1, kMaster = 2, kSlaveAndMaster = 3 };
// Shared by the slave and the master radio groups, so both must list their buttons in this order.
// kBacnet is a real choice for the slave only, as OnRole keeps the master's button disabled.
enum Protocol { kOpto22 = 0, kN2Open = 1, kModbus = 2, kBacnet = 3 };

// --- captions ---

const std::pair<int, Texts6> kCaptions[] = {
    {IDC_QA_GROUP_COMMUNICATION,
     {W("Funciones de comunicación"), "Communication features", "Fonctions de communication",
      "Kommunikationsfunktionen", "Funzioni di comunicazione", "Communicatiefuncties"}},
    {IDC_QA_GROUP_SLAVE,
     {"Protocolo esclavo", "Slave protocol", "Protocole esclave", "Slave-Protokoll", "Protocollo slave",
      "Slaveprotocol"}},
    {IDC_QA_GROUP_MASTER,
     {"Protocolo maestro", "Master protocol", W("Protocole maître"), "Master-Protokoll", "Protocollo master",
      "Masterprotocol"}},
    {IDC_QA_GROUP_OPERATION,
     {W("Modos de operación"), "Operation modes", "Modes de fonctionnement", "Betriebsarten",
      "Modi di funzionamento", "Bedrijfsmodi"}},
    {IDC_QA_GROUP_SCHEDULE,
     {W("Horario de operación"), "Schedule of operation", "Horaire de fonctionnement", "Betriebszeitplan",
      "Orario di funzionamento", "Bedrijfsschema"}},
    {IDC_QA_GROUP_TRENDS,
     {W("Información de tendencias"), "Trend information", "Informations de tendance", "Trendinformationen",
      "Informazioni sui trend", "Trendinformatie"}},
    {IDOK, {"Siguiente  >>>", "Next  >>>", "Suivant  >>>", "Weiter  >>>", "Avanti  >>>", "Volgende  >>>"}},
    {IDCANCEL, kCaptionCancel},
    {IDC_QA_SLAVE_ADDRESS_LABEL,
     {W("Dirección esclavo"), "Slave address", "Adresse esclave", "Slave-Adresse", "Indirizzo slave",
      "Slaveadres"}},
    {IDC_QA_TREND_INTERVAL_LABEL,
     {"Tiempo de muestreo", "Sampling time", W("Période d'échantillonnage"), "Abtastzeit",
      "Tempo di campionamento", "Bemonsteringstijd"}},
    {IDC_QA_ROLE_STANDALONE,
     {"Controlador independiente", "Standalone controller", W("Contrôleur autonome"), W("Eigenständige Steuerung"),
      "Controllore autonomo", "Zelfstandige regelaar"}},
    {IDC_QA_ROLE_SLAVE,
     {"Controlador en red como esclavo", "Networked controller as slave", W("Contrôleur en réseau comme esclave"),
      "Vernetzte Steuerung als Slave", "Controllore in rete come slave", "Regelaar in netwerk als slave"}},
    {IDC_QA_ROLE_MASTER,
     {"Controlador en red como maestro", "Networked controller as master",
      W("Contrôleur en réseau comme maître"), "Vernetzte Steuerung als Master", "Controllore in rete come master",
      "Regelaar in netwerk als master"}},
    {IDC_QA_ROLE_BOTH,
     {"Controlador en red como esclavo y maestro", "Networked controller as slave and master",
      W("Contrôleur en réseau comme esclave et maître"), "Vernetzte Steuerung als Slave und Master",
      "Controllore in rete come slave e master", "Regelaar in netwerk als slave en master"}},
    {IDC_QA_ADD_ETHERNET,
     {W("Añadir controlador de red Ethernet"), "Add Ethernet network controller",
      W("Ajouter un contrôleur réseau Ethernet"), W("Ethernet-Netzwerksteuerung hinzufügen"),
      "Aggiungere un controllore di rete Ethernet", "Ethernet-netwerkregelaar toevoegen"}},
    {IDC_QA_ADD_SMS,
     {W("Añadir generador de mensajes de texto SMS"), "Add SMS text message generator",
      W("Ajouter un générateur de messages SMS"), W("SMS-Textnachrichtengenerator hinzufügen"),
      "Aggiungere un generatore di messaggi SMS", "SMS-tekstberichtgenerator toevoegen"}},
    {IDC_QA_DUAL_CORE,
     {"Usar doble procesador", "Use dual core", "Utiliser le dual core", "Dual-Core verwenden",
      "Usare il dual core", "Dual core gebruiken"}},
    {IDC_QA_WIRED_EXAMPLES,
     {W("Añadir ejemplos de puntos remotos cableados"), "Add remote points wired examples",
      W("Ajouter des exemples de points distants câblés"), W("Beispiele verdrahteter Fernpunkte hinzufügen"),
      "Aggiungere esempi di punti remoti cablati", "Voorbeelden van bekabelde externe punten toevoegen"}},
    {IDC_QA_WIRELESS_EXAMPLES,
     {W("Añadir ejemplos de puntos remotos inalámbricos"), "Add remote points wireless examples",
      "Ajouter des exemples de points distants sans fil", W("Beispiele drahtloser Fernpunkte hinzufügen"),
      "Aggiungere esempi di punti remoti wireless", "Voorbeelden van draadloze externe punten toevoegen"}},
    {IDC_QA_RUN_ALWAYS,
     {"Funciona siempre, 24/7", "Runs always, 24/7", "Fonctionne toujours, 24/7", W("Läuft immer, 24/7"),
      "Funziona sempre, 24/7", "Draait altijd, 24/7"}},
    {IDC_QA_RUN_SCHEDULE,
     {"Funciona por horarios", "Runs based on schedules", "Fonctionne selon les horaires",
      W("Läuft nach Zeitplänen"), "Funziona in base agli orari", "Draait volgens schema's"}},
    {IDC_QA_RUN_EXTERNAL,
     {W("Funciona con habilitación externa local"), "Runs with local external enable",
      "Fonctionne avec une validation externe locale", W("Läuft mit lokaler externer Freigabe"),
      "Funziona con abilitazione esterna locale", "Draait met lokale externe vrijgave"}},
    {IDC_QA_RUN_REMOTE,
     {"Funciona con comando remoto", "Runs with remote command", W("Fonctionne avec une commande à distance"),
      W("Läuft mit Fernbefehl"), "Funziona con comando remoto", "Draait met commando op afstand"}},
    {IDC_QA_CREATE_TRENDS,
     {W("Crear una gráfica con datos de tendencia"), "Create a graphic with trend data",
      W("Créer un graphique avec les données de tendance"), "Eine Grafik mit Trenddaten erstellen",
      "Creare un grafico con i dati di trend", "Een grafiek met trendgegevens maken"}},
    {IDC_QA_SUNDAY, {"Domingo", "Sunday", "Dimanche", "Sonntag", "Domenica", "Zondag"}},
    {IDC_QA_MONDAY, {"Lunes", "Monday", "Lundi", "Montag", W("Lunedì"), "Maandag"}},
    {IDC_QA_TUESDAY, {"Martes", "Tuesday", "Mardi", "Dienstag", W("Martedì"), "Dinsdag"}},
    {IDC_QA_WEDNESDAY, {W("Miércoles"), "Wednesday", "Mercredi", "Mittwoch", W("Mercoledì"), "Woensdag"}},
    {IDC_QA_THURSDAY, {"Jueves", "Thursday", "Jeudi", "Donnerstag", W("Giovedì"), "Donderdag"}},
    {IDC_QA_FRIDAY, {"Viernes", "Friday", "Vendredi", "Freitag", W("Venerdì"), "Vrijdag"}},
    {IDC_QA_SATURDAY, {W("Sábado"), "Saturday", "Samedi", "Samstag", "Sabato", "Zaterdag"}},
    {IDC_QA_HOLIDAY, {"Feriado", "Holiday", W("Jour férié"), "Feiertag", "Festivo", "Feestdag"}},
};
// The six texts run Spanish, English, French, German, Italian, Dutch, the same order as in the
// other tables here. Texts with letters outside ASCII go through W, and a new entry must follow
// both habits.
const Texts6 kTitle = {W("qJ App Asistente P&R"), "qJ App Wizard Q&A", "qJ App Assistant Q&R",
                       "qJ App-Assistent F&A", "qJ App Procedura guidata D&R", "qJ App-wizard V&A"};

// --- the refusals of Next ---

const Texts6 kOptoN2AddressText = {
    W("Dirección para Opto-22 y N2-Open:\n1 - 253"), "Address for Opto-22 and N2-Open:\n1 - 253",
    "Adresse pour Opto-22 et N2-Open :\n1 - 253",   W("Adresse für Opto-22 und N2-Open:\n1 - 253"),
    "Indirizzo per Opto-22 e N2-Open:\n1 - 253",    "Adres voor Opto-22 en N2-Open:\n1 - 253"};
// The limits are written out in six languages here and held as numbers in SlaveAddressRange; a
// change to one needs the other, or the message would ask for an address that Next refuses.
const Texts6 kModbusAddressText = {
    W("Dirección para Modbus RTU:\n1 - 247"), "Address for Modbus RTU:\n1 - 247",
    "Adresse pour Modbus RTU :\n1 - 247",     W("Adresse für Modbus RTU:\n1 - 247"),
    "Indirizzo per Modbus RTU:\n1 - 247",     "Adres voor Modbus RTU:\n1 - 247"};
const Texts6 kBacnetAddressText = {
    W("Dirección para BACnet/MSTP:\n5 - 127"), "Address for BACnet/MSTP:\n5 - 127",
    "Adresse pour BACnet/MSTP :\n5 - 127",     W("Adresse für BACnet/MSTP:\n5 - 127"),
    "Indirizzo per BACnet/MSTP:\n5 - 127",     "Adres voor BACnet/MSTP:\n5 - 127"};
// Shown when master and slave protocol are both Modbus and the dual core box is clear.
const Texts6 kModbusBothText = {
    W("No puede ser maestro y esclavo de modbus sin doble procesador"),
    W("Can´t be master and slave of modbus without a dual core"),
    W("Ne peut pas être maître et esclave modbus sans dual core"),
    "Kann ohne Dual-Core nicht Modbus-Master und -Slave sein",
    W("Non può essere master e slave modbus senza dual core"),
    "Kan zonder dual core geen modbus-master en -slave zijn"};
// Shown when the master protocol is Modbus, the slave protocol is BACnet and the dual core box is
// clear.
const Texts6 kModbusBacnetText = {
    W("No puede ser maestro de modbus y usar BACnet/MSTP sin doble procesador"),
    W("Can´t be master of modbus and use BACnet/MSTP without dual core"),
    W("Ne peut pas être maître modbus et utiliser BACnet/MSTP sans dual core"),
    "Kann ohne Dual-Core nicht Modbus-Master sein und BACnet/MSTP verwenden",
    W("Non può essere master modbus e usare BACnet/MSTP senza dual core"),
    "Kan zonder dual core geen modbus-master zijn en BACnet/MSTP gebruiken"};
const Texts6 kTimeText = {
    "Formato de hora incorrecto, debe ser de 0:00 a 23:59", "Wrong time format, must be from 0:00 to 23:59",
    W("Format d'heure incorrect, doit être de 0:00 à 23:59"), "Falsches Zeitformat, muss von 0:00 bis 23:59 sein",
    "Formato dell'ora errato, deve essere da 0:00 a 23:59",  "Verkeerde tijdnotatie, moet van 0:00 tot 23:59 zijn"};
const Texts6 kDayText = {
    W("Debe seleccionar al menos un día de la semana para el horario de trabajo"),
    "At least one week day must be selected for the working schedule",
    W("Au moins un jour de la semaine doit être sélectionné pour l'horaire de travail"),
    W("Für den Arbeitszeitplan muss mindestens ein Wochentag ausgewählt sein"),
    "Per l'orario di lavoro deve essere selezionato almeno un giorno della settimana",
    "Er moet minstens een weekdag voor het werkschema worden geselecteerd"};
const Texts6 kRunModeText = {
    W("Debe seleccionar al menos un modo de operación"), "At least one run mode must be selected",
    W("Au moins un mode de fonctionnement doit être sélectionné"), W("Mindestens eine Betriebsart muss ausgewählt sein"),
    W("Deve essere selezionata almeno una modalità di funzionamento"), "Er moet minstens een bedrijfsmodus worden geselecteerd"};

// Enabled and disabled as one by OnRole. A control added to the slave part of the dialog has to be
// listed here to follow the role.
constexpr int kSlaveGroup[] = {IDC_QA_GROUP_SLAVE,  IDC_QA_SLAVE_OPTO22, IDC_QA_SLAVE_N2,
                               IDC_QA_SLAVE_MODBUS, IDC_QA_SLAVE_BACNET, IDC_QA_SLAVE_ADDRESS};
// The master's BACnet button is left out on purpose: OnRole disables it for every role, so
// enabling it with this group would offer it to masters.
constexpr int kMasterGroup[] = {IDC_QA_GROUP_MASTER, IDC_QA_MASTER_OPTO22, IDC_QA_MASTER_N2, IDC_QA_MASTER_MODBUS};
constexpr int kExamples[] = {IDC_QA_DUAL_CORE, IDC_QA_WIRED_EXAMPLES, IDC_QA_WIRELESS_EXAMPLES};
// The modes that 24/7 excludes. OnRunAlways switches these controls, and sets the three matching
// members by name, so a further mode has to be added in both places.
constexpr int kOtherRunModes[] = {IDC_QA_RUN_SCHEDULE, IDC_QA_RUN_EXTERNAL, IDC_QA_RUN_REMOTE};
constexpr int kScheduleControls[] = {IDC_QA_GROUP_SCHEDULE, IDC_QA_START_HOUR, IDC_QA_START_MINUTE,
                                     IDC_QA_STOP_HOUR,      IDC_QA_STOP_MINUTE, IDC_QA_SUNDAY,
                                     IDC_QA_MONDAY,         IDC_QA_TUESDAY,    IDC_QA_WEDNESDAY,
                                     IDC_QA_THURSDAY,       IDC_QA_FRIDAY,     IDC_QA_SATURDAY,
                                     IDC_QA_HOLIDAY};

// Both ends belong to the range.
struct AddressRange {
    int low, high;
};
// Whatever is neither Modbus nor BACnet falls through to 1..253, which covers Opto-22 and N2-Open.
// ClampSlaveAddress and NextRefusal both take their limits from here, so a clamped address passes
// the address check for the same protocol.
AddressRange SlaveAddressRange(int protocol) {
    if (protocol == kModbus) return {1, 247};
    if (protocol == kBacnet) return {5, 127};
    return {1, 253};
}

// The limits themselves are inside: for minutes, 0 and 59 pass while -1 and 60 do not. It serves
// the slave address and the time fields alike.
bool OutsideRange(int value, int low, int high) {
    return value < low || value > high;
}

} // namespace

// Moves an address only as far as the nearest limit. With Modbus 250 becomes 247, with BACnet 1
// becomes 5, and 100 stays 100 under each of the protocols.
int ClampSlaveAddress(int protocol, int address) {
    const AddressRange range = SlaveAddressRange(protocol);
    if (address < range.low) return range.low;
    if (address > range.high) return range.high;
    return address;
}

// --- construction ---

CqaWizard::CqaWizard(CWnd* parent) : CDialogEx(IDD_QA_WIZARD, parent) {
    // The four role buttons share one handler, which finds the chosen one through m_role. The body
    // only registers handlers, since g_qaWizard is constructed long before a window exists; work
    // on controls belongs in OnInitDialog.
    for (int id : {IDC_QA_ROLE_STANDALONE, IDC_QA_ROLE_SLAVE, IDC_QA_ROLE_MASTER, IDC_QA_ROLE_BOTH})
        ON_BN_CLICKED(id, &CqaWizard::OnRole);
    // The master protocol buttons get no handler because nothing on the dialog depends on them;
    // their choice is picked up by the next UpdateData(TRUE).
    for (int id : {IDC_QA_SLAVE_OPTO22, IDC_QA_SLAVE_N2, IDC_QA_SLAVE_MODBUS, IDC_QA_SLAVE_BACNET})
        ON_BN_CLICKED(id, &CqaWizard::OnSlaveProtocol);
    ON_BN_CLICKED(IDC_QA_RUN_ALWAYS, &CqaWizard::OnRunAlways);
    ON_BN_CLICKED(IDC_QA_RUN_SCHEDULE, &CqaWizard::OnSchedule);
    ON_BN_CLICKED(IDC_QA_CREATE_TRENDS, &CqaWizard::OnTrends);
}

void CqaWizard::DoDataExchange(CDataExchange* pDX) {
    // One call moves every answer, in the direction pDX carries. Disabled controls are exchanged
    // too, so their values survive being greyed out. A control missing here would lose its answer
    // when the dialog closes.
    CDialogEx::DoDataExchange(pDX);
    // Only the first button of a radio group is named; DDX_Radio walks the rest of the group and
    // stores the zero-based position. With the third role button chosen, m_role becomes 2,
    // kMaster.
    DDX_Radio(pDX, IDC_QA_ROLE_STANDALONE, m_role);
    DDX_Check(pDX, IDC_QA_ADD_ETHERNET, m_addEthernet);
    DDX_Check(pDX, IDC_QA_ADD_SMS, m_addSms);
    DDX_Radio(pDX, IDC_QA_SLAVE_OPTO22, m_slaveProtocol);
    DDX_Radio(pDX, IDC_QA_MASTER_OPTO22, m_masterProtocol);
    DDX_Check(pDX, IDC_QA_RUN_ALWAYS, m_runAlways);
    DDX_Check(pDX, IDC_QA_RUN_SCHEDULE, m_runBySchedule);
    DDX_Check(pDX, IDC_QA_RUN_EXTERNAL, m_runByExternalEnable);
    DDX_Check(pDX, IDC_QA_RUN_REMOTE, m_runByRemoteCommand);
    // The time fields and the address are integers, so text that is no number makes
    // UpdateData(TRUE) fail. That is why each handler leaves at once on a false result. Members
    // exchanged before the failing line have already taken their new values.
    DDX_Text(pDX, IDC_QA_START_MINUTE, m_startMinute);
    DDX_Text(pDX, IDC_QA_START_HOUR, m_startHour);
    DDX_Text(pDX, IDC_QA_STOP_HOUR, m_stopHour);
    DDX_Text(pDX, IDC_QA_STOP_MINUTE, m_stopMinute);
    DDX_Check(pDX, IDC_QA_SUNDAY, m_runOnSunday);
    DDX_Check(pDX, IDC_QA_MONDAY, m_runOnMonday);
    DDX_Check(pDX, IDC_QA_TUESDAY, m_runOnTuesday);
    DDX_Check(pDX, IDC_QA_WEDNESDAY, m_runOnWednesday);
    DDX_Check(pDX, IDC_QA_THURSDAY, m_runOnThursday);
    DDX_Check(pDX, IDC_QA_FRIDAY, m_runOnFriday);
    DDX_Check(pDX, IDC_QA_SATURDAY, m_runOnSaturday);
    DDX_Check(pDX, IDC_QA_HOLIDAY, m_runOnHoliday);
    DDX_Text(pDX, IDC_QA_SLAVE_ADDRESS, m_slaveAddress);
    DDX_Check(pDX, IDC_QA_DUAL_CORE, m_useDualCore);
    DDX_Check(pDX, IDC_QA_WIRED_EXAMPLES, m_addWiredRemoteExamples);
    DDX_Check(pDX, IDC_QA_WIRELESS_EXAMPLES, m_addWirelessRemoteExamples);
    DDX_Check(pDX, IDC_QA_CREATE_TRENDS, m_createTrends);
    // Stores the position in the list, not the minutes, so the order of QaTrendIntervalItems gives
    // the index its meaning.
    DDX_CBIndex(pDX, IDC_QA_TREND_INTERVAL, m_trendIntervalIndex);
}

// --- initialisation ---

BOOL CqaWizard::OnInitDialog() {
    // The list must be filled before the base call below, whose data exchange selects
    // m_trendIntervalIndex; in an empty list there would be nothing to select. ResetContent first
    // drops any items already there, so that positions match QaTrendIntervalItems.
    if (auto* interval = dynamic_cast<CComboBox*>(GetDlgItem(IDC_QA_TREND_INTERVAL))) {
        interval->ResetContent();
        for (const std::string& item : QaTrendIntervalItems())
            interval->AddString(item);
    }
    CDialogEx::OnInitDialog();
    SetCaptions();
    // No control is exchanged with this member, so it is set by hand on each opening and does not
    // follow the chosen interval here.
    m_trendMinutes = 1;
    // The handlers are called directly because showing stored answers raises no clicks. Without
    // these calls the controls would keep the template's enabled state whatever the answers say.
    OnRole();
    OnSchedule();
    OnRunAlways();
    OnTrends();
    return TRUE;
}

void CqaWizard::SetCaptions() {
    // Needs the window and its controls, so it runs at each opening and not in the constructor.
    SetWindowText(Tr6(kTitle));
    for (const auto& [id, texts] : kCaptions)
        SetDlgItemText(id, Tr6(texts));
}

// --- handlers ---

// The role decides which protocol groups and examples are on offer; a master
// gets the remote-point examples, a controller without one loses them.
void CqaWizard::OnRole() {
    if (!UpdateData(TRUE)) return;
    // The last role counts as both slave and master: role 3 enables both protocol groups, role 0
    // neither.
    const bool slave = m_role == kSlave || m_role == kSlaveAndMaster;
    const bool master = m_role == kMaster || m_role == kSlaveAndMaster;
    for (int id : kSlaveGroup)
        GetDlgItem(id)->EnableWindow(slave);
    for (int id : kMasterGroup)
        GetDlgItem(id)->EnableWindow(master);
    GetDlgItem(IDC_QA_MASTER_BACNET)->EnableWindow(FALSE);
    for (int id : kExamples)
        GetDlgItem(id)->EnableWindow(master);
    // Both example boxes are ticked afresh for a master, but the dual core box keeps the user's
    // choice. Any other role clears all three, since their controls are disabled and the user
    // could not untick them.
    if (master) {
        m_addWiredRemoteExamples = m_addWirelessRemoteExamples = 1;
    } else {
        m_useDualCore = m_addWiredRemoteExamples = m_addWirelessRemoteExamples = 0;
    }
    // Shows the changed boxes. Left out, the next UpdateData(TRUE) would read the old ticks back
    // over the values just set.
    UpdateData(FALSE);
}

void CqaWizard::OnSlaveProtocol() {
    // Reading first brings in the newly clicked protocol, so the clamp uses the new range.
    // Starting from address 1, a click on BACnet gives 5, and a click back on Opto-22 leaves 5. An
    // address typed later is not clamped but checked by NextRefusal.
    if (!UpdateData(TRUE)) return;
    m_slaveAddress = ClampSlaveAddress(m_slaveProtocol, m_slaveAddress);
    UpdateData(FALSE);
}

// 24/7 excludes the other run modes; clearing it offers all three at once.
void CqaWizard::OnRunAlways() {
    if (!UpdateData(TRUE)) return;
    // Ticking 24/7 gives 0, which clears and disables the three other modes; unticking gives 1,
    // which ticks and enables them.
    const int others = m_runAlways ? 0 : 1;
    m_runBySchedule = m_runByExternalEnable = m_runByRemoteCommand = others;
    for (int id : kOtherRunModes)
        GetDlgItem(id)->EnableWindow(others != 0);
    // Must come before OnSchedule, which starts by reading the controls and would otherwise bring
    // back the old m_runBySchedule. The call then enables or disables the schedule controls to
    // match.
    UpdateData(FALSE);
    OnSchedule();
}

void CqaWizard::OnSchedule() {
    // Nothing is written back, as only the enabled state changes. Hours and days keep their values
    // while disabled and are there again when the schedule is ticked.
    if (!UpdateData(TRUE)) return;
    for (int id : kScheduleControls)
        GetDlgItem(id)->EnableWindow(m_runBySchedule != 0);
}

void CqaWizard::OnTrends() {
    if (!UpdateData(TRUE)) return;
    // Only the list is disabled; the chosen index stays stored for when trends are wanted again.
    GetDlgItem(IDC_QA_TREND_INTERVAL)->EnableWindow(m_createTrends != 0);
}

// The checks use the stored protocols and address even where the role disables them.
const std::string* CqaWizard::NextRefusal() const {
    // The first failing check wins, so one message is shown at a time: BACnet with address 3 and
    // hour 25 reports the address. The order is address, protocol pair, time, days, run mode.
    const AddressRange range = SlaveAddressRange(m_slaveProtocol);
    if (OutsideRange(m_slaveAddress, range.low, range.high)) {
        if (m_slaveProtocol == kModbus) return &Tr6(kModbusAddressText);
        if (m_slaveProtocol == kBacnet) return &Tr6(kBacnetAddressText);
        return &Tr6(kOptoN2AddressText);
    }
    // Without the dual core, a Modbus master is refused beside a Modbus or BACnet slave. Opto-22
    // or N2-Open as the slave protocol passes, and so does any slave protocol when the master is
    // not Modbus.
    if (m_masterProtocol == kModbus && !m_useDualCore) {
        if (m_slaveProtocol == kModbus) return &Tr6(kModbusBothText);
        if (m_slaveProtocol == kBacnet) return &Tr6(kModbusBacnetText);
    }
    // Each field is checked alone and start is not compared with stop, so 22:00 to 6:00 passes. An
    // hour of 24 is refused.
    if (OutsideRange(m_startHour, 0, 23) || OutsideRange(m_stopHour, 0, 23) || OutsideRange(m_startMinute, 0, 59) ||
        OutsideRange(m_stopMinute, 0, 59))
        return &Tr6(kTimeText);
    // The holiday box counts like a weekday, so ticking it alone is enough.
    if (!(m_runOnSunday || m_runOnMonday || m_runOnTuesday || m_runOnWednesday || m_runOnThursday ||
          m_runOnFriday || m_runOnSaturday || m_runOnHoliday))
        return &Tr6(kDayText);
    // Reached when 24/7 is cleared, which ticks the other three, and the user then unticks all of
    // these.
    if (!(m_runAlways || m_runBySchedule || m_runByExternalEnable || m_runByRemoteCommand)) return &Tr6(kRunModeText);
    return nullptr;
}

void CqaWizard::OnOK() {
    if (!UpdateData(TRUE)) return;
    // On a refusal the dialog stays open for correction, though the members already hold the
    // refused answers. Callers should therefore rely on them only after DoModal returns IDOK.
    if (const std::string* refusal = NextRefusal()) {
        AfxMessageBox(*refusal, MB_ICONEXCLAMATION);
        return;
    }
    EndDialog(IDOK);
}
