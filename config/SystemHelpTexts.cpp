/*
 * Supplies the help texts for the controller's configuration screens, each written out in six
 * languages in the fixed order Spanish, English, French, German, Italian, Dutch. SystemHelpButtons
 * hands out a table that pairs numbers with pointers to ready texts, while LcdScreenHelp builds
 * its text at run time, because the list of screen codes depends on the firmware. The texts for
 * COM3 and the BACnet set-up text are defined outside the unnamed namespace, and the table points
 * at the last of these too. The data is constant and has static lifetime, so once static
 * initialization is done the calls need no order and the pointers stay good for the whole run.
 */
#include "config/SystemHelpTexts.h"

#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"

namespace {

// The layout of the list is made with tabs inside the strings. "Modbus" takes two tabs where
// "N2/Opto22" takes one: with stops every eight columns, six letters move to 8 and then 16, and
// nine letters move straight to 16, so the ranges line up. A changed label may need a different
// number of tabs. The slave addresses 100..103 are 100 plus a switch position of 0..3, so position
// 2 gives 102, while 253 is the address that kHelpBbt describes.
const Texts6 kHelpAddressCOM1 = {
    W("El rango de direcciones válidas según el protocolo para COM1 es:\n\nN2/Opto22\t1..252 (como esclavo)\nModbus\t\t1..254 (como esclavo)\nModbus\t\t(cualquiera como maestro)\nBACnet/MSTP\t5..127\nControl esclavo\t100..103 o 253 para BBT\n\n(Con la opción USE_DIP_SW la dirección de software es cero y la dirección es 100 más la posición del DIP-switch 0..3.)"),
    "The range of valid addresses depending on the protocol for COM1 is:\n\nN2/Opto22\t1..252 (as slave)\nModbus\t\t1..254 (as slave)\nModbus\t\t(any as master)\nBACnet/MSTP\t5..127\nSlave controller\t100..103 or 253 for BBT\n\n(With the option USE_DIP_SW the software address is zero and the address is 100 plus the DIP-switch position 0..3.)",
    W("La plage d'adresses valides selon le protocole pour COM1 est :\n\nN2/Opto22\t1..252 (en esclave)\nModbus\t\t1..254 (en esclave)\nModbus\t\t(toute adresse en maître)\nBACnet/MSTP\t5..127\nContrôleur esclave\t100..103 ou 253 pour BBT\n\n(Avec l'option USE_DIP_SW l'adresse logicielle est zéro et l'adresse est 100 plus la position du DIP-switch 0..3.)"),
    W("Der gültige Adressbereich je nach Protokoll für COM1 ist:\n\nN2/Opto22\t1..252 (als Slave)\nModbus\t\t1..254 (als Slave)\nModbus\t\t(beliebig als Master)\nBACnet/MSTP\t5..127\nSlave-Steuerung\t100..103 oder 253 für BBT\n\n(Mit der Option USE_DIP_SW ist die Software-Adresse null und die Adresse 100 plus die Stellung des DIP-Schalters 0..3.)"),
    W("L'intervallo di indirizzi validi secondo il protocollo per COM1 è:\n\nN2/Opto22\t1..252 (come slave)\nModbus\t\t1..254 (come slave)\nModbus\t\t(qualsiasi come master)\nBACnet/MSTP\t5..127\nControllo slave\t100..103 o 253 per BBT\n\n(Con l'opzione USE_DIP_SW l'indirizzo software è zero e l'indirizzo è 100 più la posizione del DIP-switch 0..3.)"),
    "Het bereik van geldige adressen volgens het protocol voor COM1 is:\n\nN2/Opto22\t1..252 (als slave)\nModbus\t\t1..254 (als slave)\nModbus\t\t(elk als master)\nBACnet/MSTP\t5..127\nSlave-regelaar\t100..103 of 253 voor BBT\n\n(Met de optie USE_DIP_SW is het software-adres nul en het adres 100 plus de stand van de DIP-schakelaar 0..3.)",
};

// Differs from kHelpAddressCOM1 only in the port name. The two are separate constants with no
// shared part, so a corrected range or a reworded line has to be entered in both, and in all six
// languages of each. kHelpCom3Address gives the same ranges but words its closing note on the
// switch differently, so it cannot simply be copied from here.
const Texts6 kHelpAddressCOM2 = {
    W("El rango de direcciones válidas según el protocolo para COM2 es:\n\nN2/Opto22\t1..252 (como esclavo)\nModbus\t\t1..254 (como esclavo)\nModbus\t\t(cualquiera como maestro)\nBACnet/MSTP\t5..127\nControl esclavo\t100..103 o 253 para BBT\n\n(Con la opción USE_DIP_SW la dirección de software es cero y la dirección es 100 más la posición del DIP-switch 0..3.)"),
    "The range of valid addresses depending on the protocol for COM2 is:\n\nN2/Opto22\t1..252 (as slave)\nModbus\t\t1..254 (as slave)\nModbus\t\t(any as master)\nBACnet/MSTP\t5..127\nSlave controller\t100..103 or 253 for BBT\n\n(With the option USE_DIP_SW the software address is zero and the address is 100 plus the DIP-switch position 0..3.)",
    W("La plage d'adresses valides selon le protocole pour COM2 est :\n\nN2/Opto22\t1..252 (en esclave)\nModbus\t\t1..254 (en esclave)\nModbus\t\t(toute adresse en maître)\nBACnet/MSTP\t5..127\nContrôleur esclave\t100..103 ou 253 pour BBT\n\n(Avec l'option USE_DIP_SW l'adresse logicielle est zéro et l'adresse est 100 plus la position du DIP-switch 0..3.)"),
    W("Der gültige Adressbereich je nach Protokoll für COM2 ist:\n\nN2/Opto22\t1..252 (als Slave)\nModbus\t\t1..254 (als Slave)\nModbus\t\t(beliebig als Master)\nBACnet/MSTP\t5..127\nSlave-Steuerung\t100..103 oder 253 für BBT\n\n(Mit der Option USE_DIP_SW ist die Software-Adresse null und die Adresse 100 plus die Stellung des DIP-Schalters 0..3.)"),
    W("L'intervallo di indirizzi validi secondo il protocollo per COM2 è:\n\nN2/Opto22\t1..252 (come slave)\nModbus\t\t1..254 (come slave)\nModbus\t\t(qualsiasi come master)\nBACnet/MSTP\t5..127\nControllo slave\t100..103 o 253 per BBT\n\n(Con l'opzione USE_DIP_SW l'indirizzo software è zero e l'indirizzo è 100 più la posizione del DIP-switch 0..3.)"),
    "Het bereik van geldige adressen volgens het protocol voor COM2 is:\n\nN2/Opto22\t1..252 (als slave)\nModbus\t\t1..254 (als slave)\nModbus\t\t(elk als master)\nBACnet/MSTP\t5..127\nSlave-regelaar\t100..103 of 253 voor BBT\n\n(Met de optie USE_DIP_SW is het software-adres nul en het adres 100 plus de stand van de DIP-schakelaar 0..3.)",
};

// The mark [+] in the text refers to how a supported protocol is labelled where the user picks
// one. If that label ever changes, all six strings here must change with it, as must
// kHelpProtocolCOM2 and kHelpCom3Protocol, which give the same instruction for their own ports.
const Texts6 kHelpProtocolCOM1 = {
    W("Seleccione el protocolo deseado para COM1. \n Solo los protocolos marcados con el símbolo [+] son soportados en este puerto."),
    "Select the desired protocol for COM1. \n Only the protocols marked with the symbol [+] are supported on this port.",
    W("Sélectionnez le protocole souhaité pour COM1. \n Seuls les protocoles marqués du symbole [+] sont supportés sur ce port."),
    W("Wählen Sie das gewünschte Protokoll für COM1. \n Nur die mit dem Symbol [+] markierten Protokolle werden an dieser Schnittstelle unterstützt."),
    "Selezionare il protocollo desiderato per COM1. \n Solo i protocolli contrassegnati dal simbolo [+] sono supportati su questa porta.",
    "Selecteer het gewenste protocol voor COM1. \n Alleen de protocollen gemarkeerd met het symbool [+] worden op deze poort ondersteund.",
};

// The COM2 twin of kHelpProtocolCOM1, with only the port name changed. The space before and after
// the line break is part of the string, so the second line is shown with a leading blank; the COM1
// and COM3 versions have the same spacing and the three look alike on screen.
const Texts6 kHelpProtocolCOM2 = {
    W("Seleccione el protocolo deseado para COM2. \n Solo los protocolos marcados con el símbolo [+] son soportados en este puerto."),
    "Select the desired protocol for COM2. \n Only the protocols marked with the symbol [+] are supported on this port.",
    W("Sélectionnez le protocole souhaité pour COM2. \n Seuls les protocoles marqués du symbole [+] sont supportés sur ce port."),
    W("Wählen Sie das gewünschte Protokoll für COM2. \n Nur die mit dem Symbol [+] markierten Protokolle werden an dieser Schnittstelle unterstützt."),
    "Selezionare il protocollo desiderato per COM2. \n Solo i protocolli contrassegnati dal simbolo [+] sono supportati su questa porta.",
    "Selecteer het gewenste protocol voor COM2. \n Alleen de protocollen gemarkeerd met het symbool [+] worden op deze poort ondersteund.",
};

// This text covers settings from more than one screen: the parameter and the roles of the three
// ports, and then a choice made on the COM3 configuration screen. The remote points 51..254 come
// on top of the usual 50, which makes 254 - 51 + 1 = 204 additional ones. The parameter starts at
// 51 for that reason, since the first 50 points need no extension. Parameter and point names such
// as MaxModbusXP and RES_FLT are left untranslated so that they match what the user sees
// elsewhere.
const Texts6 kHelpMaxXp = {
    W("En modbus con doble núcleo se pueden activar los 50 puntos remotos + RMT-51..254 + RES_FLT-51..254, es necesario configurar el parámetro MaxModbusXP entre 51..254, COM1 como maestro modbus y COM2, COM3 como esclavos.\n\nSeleccione también COM2 como maestro de RMT-51..255 en la pantalla de configuración de COM3."),
    "In modbus with dual core, the 50 remote points can be activated + RMT-51..254 + RES_FLT-51..254, it is necessary to configure the MaxModbusXP parameter between 51..254, COM1 as modbus master and COM2, COM3 as slaves.\n\nAlso select COM2 as master of RMT-51..255 in COM3 configuration screen.",
    W("En modbus avec double cœur, on peut activer les 50 points distants + RMT-51..254 + RES_FLT-51..254 ; il faut régler le paramètre MaxModbusXP entre 51..254, COM1 en maître modbus et COM2, COM3 en esclaves.\n\nSélectionnez aussi COM2 comme maître de RMT-51..255 dans l'écran de configuration de COM3."),
    W("Bei Modbus mit Doppelkern lassen sich die 50 Fernpunkte + RMT-51..254 + RES_FLT-51..254 aktivieren; dazu den Parameter MaxModbusXP zwischen 51..254 einstellen, COM1 als Modbus-Master und COM2, COM3 als Slaves.\n\nAußerdem im COM3-Konfigurationsbild COM2 als Master von RMT-51..255 wählen."),
    "In modbus con doppio core si possono attivare i 50 punti remoti + RMT-51..254 + RES_FLT-51..254; occorre impostare il parametro MaxModbusXP tra 51..254, COM1 come master modbus e COM2, COM3 come slave.\n\nSelezionare anche COM2 come master di RMT-51..255 nella schermata di configurazione di COM3.",
    "Bij modbus met dubbele kern kunnen de 50 externe punten + RMT-51..254 + RES_FLT-51..254 worden geactiveerd; stel de parameter MaxModbusXP in tussen 51..254, COM1 als modbus-master en COM2, COM3 als slaves.\n\nKies ook COM2 als master van RMT-51..255 in het COM3-configuratiescherm.",
};

// Explains bridging from COM1 or SPI to a device on COM2. The MIN and MAX values bound the
// addresses passed through, so with 20 and 30 a device at address 25 can be reached from the other
// side, and one at 40 cannot. The pairs 255/255 and 0/0 both stand for no bridging and are not
// ranges. kHelpCom3Bridging is the counterpart for access through COM3, and a change in the
// meaning of the limits concerns both.
const Texts6 kHelpBridging = {
    W("Cuando necesite acceder por COM1 / SPI a un dispositivo esclavo que está en COM2 de un TQ8 (o COM3 en un TQ8 de doble núcleo), debe abrir el rango de direcciones disponibles (puente) entre COM1 / SPI y COM2 para que el dispositivo de COM2 parezca estar en COM1 / SPI. \n\nSeleccione MIN / MAX 255/255 = 0/0 o deshabilite la función de puente (bridging)."),
    "When you need access via COM1 / SPI is a slave device in a TQ8 COM2 (or COM3 for TQ8 from dual-core), you must open the available address range (to bridge) between COM1 / SPI and COM2 to look like the device that is was on COM1 COM2 / SPI. \n\nSelect MIN / MAX 255/255 = 0/0 or disable the bypass function (bridging).",
    W("Pour accéder par COM1 / SPI à un appareil esclave situé sur COM2 d'un TQ8 (ou COM3 d'un TQ8 double cœur), ouvrez la plage d'adresses disponibles (pont) entre COM1 / SPI et COM2 afin que l'appareil de COM2 semble être sur COM1 / SPI. \n\nSélectionnez MIN / MAX 255/255 = 0/0 ou désactivez la fonction de pont (bridging)."),
    W("Um über COM1 / SPI auf ein Slave-Gerät an COM2 eines TQ8 (oder COM3 eines Doppelkern-TQ8) zuzugreifen, muss der verfügbare Adressbereich (Brücke) zwischen COM1 / SPI und COM2 geöffnet werden, damit das Gerät an COM2 wie an COM1 / SPI erscheint. \n\nMIN / MAX 255/255 = 0/0 wählen oder die Brückenfunktion (bridging) deaktivieren."),
    W("Per accedere tramite COM1 / SPI a un dispositivo slave che si trova sulla COM2 di un TQ8 (o COM3 di un TQ8 a doppio core), occorre aprire l'intervallo di indirizzi disponibili (ponte) tra COM1 / SPI e COM2 perché il dispositivo di COM2 sembri trovarsi su COM1 / SPI. \n\nSelezionare MIN / MAX 255/255 = 0/0 o disabilitare la funzione ponte (bridging)."),
    "Om via COM1 / SPI een slave-apparaat op COM2 van een TQ8 (of COM3 van een TQ8 met dubbele kern) te bereiken, opent u het beschikbare adresbereik (brug) tussen COM1 / SPI en COM2, zodat het apparaat op COM2 op COM1 / SPI lijkt te staan. \n\nKies MIN / MAX 255/255 = 0/0 of schakel de brugfunctie (bridging) uit.",
};

// Tells the user why some protocols cannot be chosen: only those loaded in the controller's memory
// are enabled. This is a different condition from the [+] mark in the protocol texts, which says
// what a given port supports, so the two explanations should not be merged.
const Texts6 kHelpLoaded = {
    "Solo aparecen habilitados los protocolos cargados en la memoria del TQ8. Por razones de espacio no todos los protocolos pueden cargarse a la vez, y hay protocolos especiales o sobre pedido.",
    "Only protocols loaded into memory TQ8 appear enabled. For reasons of space not all protocols can be loaded simultaneously, and special protocols or on order.",
    W("Seuls les protocoles chargés dans la mémoire du TQ8 apparaissent activés. Faute de place, tous les protocoles ne peuvent pas être chargés en même temps, et il existe des protocoles spéciaux ou sur commande."),
    W("Nur die in den Speicher des TQ8 geladenen Protokolle erscheinen aktiviert. Aus Platzgründen können nicht alle Protokolle gleichzeitig geladen werden; es gibt Sonderprotokolle oder Protokolle auf Bestellung."),
    "Appaiono abilitati solo i protocolli caricati nella memoria del TQ8. Per motivi di spazio non tutti i protocolli possono essere caricati insieme, e ci sono protocolli speciali o su ordinazione.",
    "Alleen de protocollen die in het geheugen van de TQ8 zijn geladen, verschijnen ingeschakeld. Wegens ruimtegebrek kunnen niet alle protocollen tegelijk worden geladen; er zijn speciale protocollen of protocollen op bestelling.",
};

// Only two values have a meaning here: 255 turns the LCD on through the I2C bus and 0 is for a
// controller without one. The text presents no range between them, so an example such as 100 would
// mislead. Other settings described in this table use 255 to switch something off, which is the
// opposite of its role here.
const Texts6 kHelpLcdAddress = {
    W("Para habilitar el LCD por el bus I2C la dirección debe ser = 255. Si no tiene instalado el LCD puede programar la dirección = 0.\n\nActualmente solo estas dos direcciones son soportadas."),
    "To enable the LCD through I2C bus address must be = 255. If you have not installed the LCD can be programmed address = 0.\n\nCurrently only this two addresses are supported.",
    W("Pour activer le LCD par le bus I2C, l'adresse doit être = 255. Si le LCD n'est pas installé, programmez l'adresse = 0.\n\nSeules ces deux adresses sont actuellement supportées."),
    W("Um das LCD über den I2C-Bus zu aktivieren, muss die Adresse = 255 sein. Ist kein LCD eingebaut, kann die Adresse = 0 programmiert werden.\n\nDerzeit werden nur diese zwei Adressen unterstützt."),
    W("Per abilitare il LCD tramite il bus I2C l'indirizzo deve essere = 255. Se il LCD non è installato si può programmare l'indirizzo = 0.\n\nAttualmente sono supportati solo questi due indirizzi."),
    W("Om het LCD via de I2C-bus in te schakelen moet het adres = 255 zijn. Is er geen LCD geïnstalleerd, dan kan adres = 0 worden geprogrammeerd.\n\nMomenteel worden alleen deze twee adressen ondersteund."),
};

// Describes two hardware variants with different ways to force the relays. On the first, one
// button steps through on, off and automatic, and this works only with the switch at [00b], which
// is position 0. On the second, two binary inputs do the forcing, and automatic is what remains
// when neither is active. The three state names are spelled alike in all six languages, because
// they are identifiers and not words to translate.
const Texts6 kHelpLocalOverride = {
    W("TQ8-LUC8 (control de iluminación): con la opción habilitada, el botón PB1 junto al DIP-switch recorre los 8 o 40 relevadores (según 8x o 40x) por OVERRIDE_LOCAL_ON, OVERRIDE__LOCAL_OFF y AUTO, con el DIP-switch en [00b].\n\nTQ8-LUC40: la entrada binaria 1 fuerza los 40 relevadores a encendido y la entrada 2 a apagado; sin ninguna activa, las 40 salidas binarias están en AUTO."),
    "TQ8-LUC8 (lighting controller): when enabled, the PB1 button beside the DIP switch cycles the 8 or 40 relays (as 8x or 40x says) through OVERRIDE_LOCAL_ON, OVERRIDE__LOCAL_OFF and AUTO, with the DIP switch at [00b].\n\nTQ8-LUC40: binary input 1 forces the 40 relays on and input 2 off; with neither on, the 40 binary outputs are AUTO.",
    W("TQ8-LUC8 (contrôleur d'éclairage) : option activée, le bouton PB1 près du DIP-switch fait passer les 8 ou 40 relais (selon 8x ou 40x) par OVERRIDE_LOCAL_ON, OVERRIDE__LOCAL_OFF et AUTO, avec le DIP-switch à [00b].\n\nTQ8-LUC40 : l'entrée binaire 1 force les 40 relais à marche et l'entrée 2 à arrêt ; sans aucune des deux, les 40 sorties binaires sont en AUTO."),
    W("TQ8-LUC8 (Lichtsteuerung): ist die Option aktiv, schaltet die Taste PB1 neben dem DIP-Schalter die 8 oder 40 Relais (je nach 8x oder 40x) durch OVERRIDE_LOCAL_ON, OVERRIDE__LOCAL_OFF und AUTO, mit dem DIP-Schalter auf [00b].\n\nTQ8-LUC40: Binäreingang 1 schaltet die 40 Relais zwangsweise ein, Eingang 2 aus; ist keiner aktiv, stehen die 40 Binärausgänge auf AUTO."),
    W("TQ8-LUC8 (controllo illuminazione): con l'opzione abilitata, il pulsante PB1 accanto al DIP-switch porta gli 8 o 40 relè (secondo 8x o 40x) per OVERRIDE_LOCAL_ON, OVERRIDE__LOCAL_OFF e AUTO, con il DIP-switch su [00b].\n\nTQ8-LUC40: l'ingresso binario 1 forza i 40 relè accesi e l'ingresso 2 spenti; senza nessuno dei due, le 40 uscite binarie sono in AUTO."),
    "TQ8-LUC8 (lichtregelaar): met de optie ingeschakeld schakelt de knop PB1 naast de DIP-schakelaar de 8 of 40 relais (volgens 8x of 40x) door OVERRIDE_LOCAL_ON, OVERRIDE__LOCAL_OFF en AUTO, met de DIP-schakelaar op [00b].\n\nTQ8-LUC40: binaire ingang 1 forceert de 40 relais aan en ingang 2 uit; met geen van beide actief staan de 40 binaire uitgangen op AUTO.",
};

// One number carries both the direction and the amount of the correction. Values 1..25 advance the
// clock by that many seconds a day; values 101..125 delay it by n - 100. So 10 gains ten seconds a
// day and 110 loses ten. The text gives no meaning to the numbers 26..100, so they must not be
// read as larger corrections.
const Texts6 kHelpClockTrim = {
    W("Este es un parámetro para compensar el reloj de tiempo real con un rango de hasta +/- segundos por día.\n\nUn valor de 1..25 adelanta el reloj ese número de segundos cada día, un número de 101 a 125 lo retrasa de 1 a 25 (n-100) segundos por día."),
    "This is a parameter to compensate for the real-time clock with a range of up to +/- seconds per day.\n\nA value of 1..25 will move forward that number of seconds of the clock every day, a number of 101 to 125 will delaye from 1 to 25 (n-100) the seconds per the day.",
    W("Ce paramètre compense l'horloge temps réel dans une plage de +/- secondes par jour.\n\nUne valeur de 1..25 avance l'horloge de ce nombre de secondes chaque jour, un nombre de 101 à 125 la retarde de 1 à 25 (n-100) secondes par jour."),
    W("Dieser Parameter gleicht die Echtzeituhr im Bereich von +/- Sekunden pro Tag aus.\n\nEin Wert von 1..25 stellt die Uhr jeden Tag um so viele Sekunden vor, eine Zahl von 101 bis 125 stellt sie um 1 bis 25 (n-100) Sekunden pro Tag zurück."),
    "Questo parametro compensa l'orologio in tempo reale in un intervallo di +/- secondi al giorno.\n\nUn valore di 1..25 fa avanzare l'orologio di quel numero di secondi ogni giorno, un numero da 101 a 125 lo ritarda da 1 a 25 (n-100) secondi al giorno.",
    "Deze parameter compenseert de realtimeklok binnen een bereik van +/- seconden per dag.\n\nEen waarde van 1..25 zet de klok elke dag zoveel seconden vooruit, een getal van 101 tot 125 zet hem 1 tot 25 (n-100) seconden per dag achteruit.",
};

// The delay is counted in steps of 50 ms, so 5 gives 5 x 50 = 250 ms. The minimum time of 200 ms
// equals four such steps, and it is what leads to the limit of five switchings a second: 1000 /
// 200 = 5. If either the step or the minimum changes, the worked figures in the text have to be
// recalculated in every language.
const Texts6 kHelpRelayTime = {
    W("Retardo entre relevadores, en unidades de 50 ms (5 son 250 ms), cuando el TQ8 emula el control de iluminación; se usa al operar los relevadores desde la interfaz de operador y al regresar la energía.\n\nEl tiempo mínimo de 200 ms, si está activo, evita que el hardware local conmute más de 5 veces por segundo."),
    "Delay between relays, in units of 50 ms (5 gives 250 ms), when the TQ8 emulates the lighting controller; used when relays are operated from the operator interface and when power returns.\n\nThe 200 ms minimum time, when active, keeps the local hardware from switching more than 5 times a second.",
    W("Délai entre relais, en unités de 50 ms (5 donne 250 ms), quand le TQ8 émule le contrôleur d'éclairage ; utilisé quand les relais sont commandés depuis l'interface opérateur et au retour du courant.\n\nLe temps minimal de 200 ms, s'il est actif, empêche le matériel local de commuter plus de 5 fois par seconde."),
    W("Verzögerung zwischen Relais in Einheiten von 50 ms (5 ergibt 250 ms), wenn der TQ8 die Lichtsteuerung nachbildet; gilt beim Schalten der Relais von der Bedienoberfläche und bei Netzwiederkehr.\n\nDie Mindestzeit von 200 ms verhindert, wenn aktiv, dass die lokale Hardware öfter als 5 Mal pro Sekunde schaltet."),
    W("Ritardo tra relè, in unità di 50 ms (5 dà 250 ms), quando il TQ8 emula il controllo di illuminazione; usato quando i relè sono comandati dall'interfaccia operatore e al ritorno dell'alimentazione.\n\nIl tempo minimo di 200 ms, se attivo, impedisce all'hardware locale di commutare più di 5 volte al secondo."),
    "Vertraging tussen relais, in eenheden van 50 ms (5 geeft 250 ms), wanneer de TQ8 de lichtregelaar nabootst; gebruikt bij het schakelen van relais vanuit de bedieningsinterface en bij terugkeer van de voeding.\n\nDe minimumtijd van 200 ms voorkomt, indien actief, dat de lokale hardware vaker dan 5 keer per seconde schakelt.",
};

// The unit here is 200 ms, not the 50 ms of kHelpRelayTime, so the same number means four times as
// long. A value of 10 gives 10 x 200 ms = 2 seconds, the example the text itself uses. A larger
// value smooths a noisy signal more, at the price of a slower response to a real change.
const Texts6 kHelpIntegration = {
    W("Para evitar cambios bruscos con sensores cuya señal cambia muy rápido o con cables largos propensos a interferencia eléctrica.\n\nEste valor es múltiplo de 200 milisegundos o 1/5 de segundo, así un valor de 10 indica una constante de integración de dos segundos."),
    "To avoid abrupt changes with sensors having a signal that changes very quickly or for long wires that are prone to electrical interference.\n\nThis value is a multiple of 200 milliseconds or 1/5 second, so a value of 10 indicates an integration constant of two seconds.",
    W("Pour éviter les variations brusques avec des capteurs dont le signal change très vite ou de longs câbles sensibles aux parasites électriques.\n\nCette valeur est un multiple de 200 millisecondes ou 1/5 de seconde : une valeur de 10 donne une constante d'intégration de deux secondes."),
    W("Um abrupte Änderungen bei Sensoren mit sehr schnell wechselndem Signal oder bei langen, störanfälligen Leitungen zu vermeiden.\n\nDieser Wert ist ein Vielfaches von 200 Millisekunden oder 1/5 Sekunde; ein Wert von 10 ergibt eine Integrationskonstante von zwei Sekunden."),
    W("Per evitare variazioni brusche con sensori il cui segnale cambia molto rapidamente o con cavi lunghi soggetti a disturbi elettrici.\n\nQuesto valore è un multiplo di 200 millisecondi o 1/5 di secondo, quindi un valore di 10 indica una costante di integrazione di due secondi."),
    "Om abrupte veranderingen te vermijden bij sensoren met een zeer snel wisselend signaal of bij lange kabels die gevoelig zijn voor elektrische storing.\n\nDeze waarde is een veelvoud van 200 milliseconden of 1/5 seconde: een waarde van 10 geeft een integratieconstante van twee seconden.",
};

// RES_FLT.31..40 are ten values, and address 253 lets the master pass them to all slaves in one
// packet instead of one transfer for each slave. The same 253 is listed in the address texts for
// COM1, COM2 and COM3 beside the slave range 100..103, so the number has to agree in all of these
// places.
const Texts6 kHelpBbt = {
    W("Habilite la dirección 253 para permitir transferir RES_FLT.31..40 del maestro a todos los esclavos de la red con un solo paquete de comunicación."),
    "Enable the address 253 to allow transfer RES_FLT.31..40 master to all slaves on the network using a single communication package.",
    W("Activez l'adresse 253 pour transférer RES_FLT.31..40 du maître à tous les esclaves du réseau en un seul paquet de communication."),
    W("Aktivieren Sie die Adresse 253, um RES_FLT.31..40 des Masters mit einem einzigen Kommunikationspaket an alle Slaves im Netz zu übertragen."),
    "Abilitare l'indirizzo 253 per trasferire RES_FLT.31..40 dal master a tutti gli slave della rete con un unico pacchetto di comunicazione.",
    W("Schakel adres 253 in om RES_FLT.31..40 van de master met één communicatiepakket naar alle slaves in het netwerk over te dragen."),
};

// The permitted values are 1..32 and, apart from them, 255. The numbers from 33 to 254 lie outside
// what the text allows, so the two parts must not be joined into one range when the text is
// reworded. The text does not say what 255 does, only that it is accepted.
const Texts6 kHelpChRx = {
    W("Es un parámetro especial para aplicaciones que envían caracteres especiales al LCD, el valor está entre 1..32 o 255."),
    "It is a special parameter for applications that are to send special characters to the LCD, the value is between 1..32 or 255.",
    W("C'est un paramètre spécial pour les applications qui envoient des caractères spéciaux au LCD ; la valeur est entre 1..32 ou 255."),
    W("Ein Sonderparameter für Anwendungen, die Sonderzeichen an das LCD senden; der Wert liegt zwischen 1..32 oder 255."),
    W("È un parametro speciale per le applicazioni che inviano caratteri speciali al LCD; il valore è tra 1..32 o 255."),
    "Een speciale parameter voor toepassingen die speciale tekens naar het LCD sturen; de waarde ligt tussen 1..32 of 255.",
};

// The limit n splits the PLC blocks in two groups. With n = 10, blocks 1 to 10 send overrides and
// block 11 onwards sends plain writes. With n = 0 no block falls in the first group, so all of
// them send plain writes. The value 255 is not one step beyond 254 but a separate case in which
// every instruction sends an override. The two ends of the scale are therefore opposites: 0 gives
// no overrides and 255 gives nothing else.
const Texts6 kHelpOverrideBlock = {
    W("Los bloques del PLC 1 a n envían sus escrituras a puntos remotos como forzados y los bloques siguientes como escrituras simples; n es 0..254.\n\n255 deshabilita la función: entonces cada instrucción envía un forzado."),
    "The PLC blocks 1 to n send their writes to remote points as overrides, and the later blocks as plain writes; n is 0..254.\n\n255 disables the feature: then every instruction sends an override.",
    W("Les blocs du PLC 1 à n envoient leurs écritures aux points distants comme forçages, et les blocs suivants comme écritures simples ; n vaut 0..254.\n\n255 désactive la fonction : chaque instruction envoie alors un forçage."),
    W("Die PLC-Blöcke 1 bis n senden ihre Schreibvorgänge an Fernpunkte als Übersteuerung, die folgenden Blöcke als einfaches Schreiben; n ist 0..254.\n\n255 deaktiviert die Funktion: dann sendet jede Anweisung eine Übersteuerung."),
    W("I blocchi del PLC da 1 a n inviano le scritture ai punti remoti come forzature e i blocchi successivi come scritture semplici; n è 0..254.\n\n255 disabilita la funzione: allora ogni istruzione invia una forzatura."),
    "De PLC-blokken 1 tot n sturen hun schrijfacties naar externe punten als forcering, de latere blokken als gewone schrijfactie; n is 0..254.\n\n255 schakelt de functie uit: dan stuurt elke instructie een forcering.",
};

// The value is taken off the raw ADC reading, so with 20 a reading of 120 becomes 100. Both 0 and
// 255 leave a reading as it was, but for different reasons: 0 is a valid offset that subtracts
// nothing, while 255 switches the function off. This text has a single line break before its last
// sentence, where most of its neighbours leave an empty line.
const Texts6 kHelpAdcOffset = {
    W("Con un valor entre 0-50 se resta ese valor de la lectura del ADC hacia CERO, se usa en TQSF para anular el ruido de tierra del ADC.\nUn valor de 255 deshabilita esta función."),
    "When set to a value between 0-50 will subtract this value from ADC reading to CERO, used in TQSF to zero the ADC ground noise.\nA value of 255 disables this function.",
    W("Une valeur entre 0-50 est soustraite de la lecture de l'ADC vers ZÉRO ; utilisé sur le TQSF pour annuler le bruit de masse de l'ADC.\nUne valeur de 255 désactive cette fonction."),
    W("Ein Wert zwischen 0-50 wird vom ADC-Messwert Richtung NULL abgezogen; beim TQSF zum Unterdrücken des Masserauschens des ADC.\nEin Wert von 255 deaktiviert diese Funktion."),
    "Un valore tra 0-50 viene sottratto dalla lettura dell'ADC verso ZERO; usato nel TQSF per annullare il rumore di massa dell'ADC.\nUn valore di 255 disabilita questa funzione.",
    "Een waarde tussen 0-50 wordt van de ADC-meting richting NUL afgetrokken; gebruikt in de TQSF om de massaruis van de ADC te onderdrukken.\nEen waarde van 255 schakelt deze functie uit.",
};

// Applies to a controller that works as a slave, because only a slave has a master whose silence
// can trigger the fallback state. The recommended times grow with the number of points: a network
// of 20 points falls in the middle group and gets 10-15 s. A time chosen too short could put the
// outputs in their fallback state while the master is merely busy polling other points.
const Texts6 kHelpFailSafe = {
    W("Para un control configurado como esclavo: el estado que toman sus salidas binarias y analógicas cuando se pierde la comunicación con el maestro.\n\nTiempos recomendados: 5-10 s hasta 10 puntos, 10-15 s para 10..25 puntos, 15 a 25 s para más."),
    "For a controller configured as a slave: the state that its binary and analog outputs take when communication with the master is lost.\n\nRecommended time-outs: 5-10 s up to 10 points, 10-15 s for 10..25 points, 15 to 25 s above.",
    W("Pour un contrôleur configuré en esclave : l'état que prennent ses sorties binaires et analogiques quand la communication avec le maître est perdue.\n\nDélais recommandés : 5-10 s jusqu'à 10 points, 10-15 s pour 10..25 points, 15 à 25 s au-delà."),
    W("Für eine als Slave konfigurierte Steuerung: der Zustand ihrer Binär- und Analogausgänge, wenn die Kommunikation mit dem Master verloren geht.\n\nEmpfohlene Zeiten: 5-10 s bis 10 Punkte, 10-15 s für 10..25 Punkte, 15 bis 25 s darüber."),
    "Per un controllo configurato come slave: lo stato che assumono le sue uscite binarie e analogiche quando si perde la comunicazione con il master.\n\nTempi consigliati: 5-10 s fino a 10 punti, 10-15 s per 10..25 punti, da 15 a 25 s oltre.",
    "Voor een regelaar ingesteld als slave: de toestand die de binaire en analoge uitgangen aannemen als de communicatie met de master wegvalt.\n\nAanbevolen tijden: 5-10 s tot 10 punten, 10-15 s voor 10..25 punten, 15 tot 25 s daarboven.",
};

// The shortest of the texts: it only tells the user that the option needs the protocol test mode.
// It gives no values and does not say how that mode is entered, so a reader who needs more has to
// find it elsewhere.
const Texts6 kHelpUsbDebug = {
    W("Esta opción solo está disponible en modo de prueba (debug) de protocolos."),
    "This option is only available in test mode (debug) of protocols.",
    "Cette option n'est disponible qu'en mode test (debug) des protocoles.",
    W("Diese Option ist nur im Testmodus (Debug) der Protokolle verfügbar."),
    W("Questa opzione è disponibile solo in modalità test (debug) dei protocolli."),
    "Deze optie is alleen beschikbaar in de testmodus (debug) van de protocollen.",
};

// The meaning of the number depends on the firmware, so the text has two parts. Up to 3.16.3 the
// identifier ends at 65534 and 65535 selects the MAC address. From 3.16.4 the range goes up to
// 4194303, which is 2 to the power 22 minus 1, the largest BACnet instance number. Even there
// 65535 keeps its special meaning along with 4194303, so neither can serve as an ordinary
// identifier although both lie within the stated range.
const Texts6 kHelpBacnetId = {
    W("BACnet-ID para firmware <= 3.16.3\nDebe estar en el rango 0 a 65534.\nSi se pone 65535 usará la dirección MAC como BACnet-ID.\n\nBACnet-ID para firmware >= 3.16.4\nPuede usar el rango completo 0 a 4194303.\nSi se pone 65535 o 4194303 usará la dirección MAC como BACnet-ID."),
    "BACnet-ID for firmware <= 3.16.3\nShould be in the range 0 to 65534.\nIf set to 65535 will use the MAC address as the BACnet-ID.\n\nBACnet-ID for firmware >= 3.16.4\nCan use the full range 0 to 4194303.\nIf set to 65535 or 4194303 will use the MAC address as the BACnet-ID.",
    W("BACnet-ID pour firmware <= 3.16.3\nDoit être dans la plage 0 à 65534.\nÀ 65535, l'adresse MAC sert de BACnet-ID.\n\nBACnet-ID pour firmware >= 3.16.4\nPeut utiliser toute la plage 0 à 4194303.\nÀ 65535 ou 4194303, l'adresse MAC sert de BACnet-ID."),
    W("BACnet-ID für Firmware <= 3.16.3\nSollte im Bereich 0 bis 65534 liegen.\nBei 65535 wird die MAC-Adresse als BACnet-ID verwendet.\n\nBACnet-ID für Firmware >= 3.16.4\nDer volle Bereich 0 bis 4194303 ist möglich.\nBei 65535 oder 4194303 wird die MAC-Adresse als BACnet-ID verwendet."),
    W("BACnet-ID per firmware <= 3.16.3\nDeve essere nell'intervallo 0 a 65534.\nCon 65535 userà l'indirizzo MAC come BACnet-ID.\n\nBACnet-ID per firmware >= 3.16.4\nPuò usare l'intero intervallo 0 a 4194303.\nCon 65535 o 4194303 userà l'indirizzo MAC come BACnet-ID."),
    "BACnet-ID voor firmware <= 3.16.3\nMoet in het bereik 0 tot 65534 liggen.\nBij 65535 wordt het MAC-adres als BACnet-ID gebruikt.\n\nBACnet-ID voor firmware >= 3.16.4\nHet volledige bereik 0 tot 4194303 is mogelijk.\nBij 65535 of 4194303 wordt het MAC-adres als BACnet-ID gebruikt.",
};

// Two limits work together. The first bit may be 1..240 and the count 1..24, and the mapping also
// stops at bit 250. Starting at 230 with a count of 24 would reach 230 + 24 - 1 = 253, so only
// 230..250, that is 21 points, can be mapped. A larger number in either field turns the mapping
// off and is not cut down to the limit.
const Texts6 kHelpStatusMapping = {
    W("El estado de comunicación de los puntos remotos de COM2 se mapea en RES_BITs: el primer RES_BIT 1..240 (más lo deshabilita), la cantidad 1..24 (más lo deshabilita), nunca más allá de RES_BIT-250.\n\nUn punto en línea da 1, fuera de línea 0."),
    "The communication state of the remote points of COM2 is mapped into RES_BITs: the first RES_BIT 1..240 (more disables it), the count 1..24 (more disables it), never beyond RES_BIT-250.\n\nA point on line gives 1, off line 0.",
    W("L'état de communication des points distants de COM2 est reporté dans des RES_BIT : le premier RES_BIT 1..240 (au-delà, désactivé), le nombre 1..24 (au-delà, désactivé), jamais au-delà de RES_BIT-250.\n\nUn point en ligne donne 1, hors ligne 0."),
    W("Der Kommunikationszustand der Fernpunkte von COM2 wird in RES_BITs abgebildet: das erste RES_BIT 1..240 (mehr deaktiviert), die Anzahl 1..24 (mehr deaktiviert), nie über RES_BIT-250 hinaus.\n\nEin Punkt online ergibt 1, offline 0."),
    W("Lo stato di comunicazione dei punti remoti di COM2 viene mappato in RES_BIT: il primo RES_BIT 1..240 (oltre disabilita), la quantità 1..24 (oltre disabilita), mai oltre RES_BIT-250.\n\nUn punto in linea dà 1, fuori linea 0."),
    "De communicatietoestand van de externe punten van COM2 wordt in RES_BITs afgebeeld: de eerste RES_BIT 1..240 (meer schakelt uit), het aantal 1..24 (meer schakelt uit), nooit voorbij RES_BIT-250.\n\nEen punt online geeft 1, offline 0.",
};

// Two settings have to agree: the port chosen in software and the position of jumper J2 on the
// board. COM1 goes with TX1 and COM2 with TX2. As both ports share one physical RS485 driver, only
// the selected port can use it. The jumper and port names are printed the same way in every
// language so that they can be matched with the hardware.
const Texts6 kHelpRs485 = {
    W("El control TQ8-SF/TQ8-ECO tiene por software los puertos COM1 y COM2.\n\nSin embargo ambos puertos comparten un solo driver físico RS485, por lo que debe seleccionar cuál de los dos puertos controla el driver físico.\n\nNOTA: Asegúrese de seleccionar el jumper J2 correcto. Para usar el puerto COM1 seleccione J2=TX1 y para usar COM2 seleccione J2 =TX2."),
    "The TQ8-SF/TQ8-ECO control has by software COM1 and COM2 ports.\n\nHowever both ports share only one physical RS485 driver, so you need to select which of the two ports is the one that controls the physical driver.\n\nNOTE: Be sure to select the correct jumper J2 setting. To use COM1 port select J2=TX1 and to use COM2 select J2 =TX2.",
    W("Le contrôleur TQ8-SF/TQ8-ECO dispose par logiciel des ports COM1 et COM2.\n\nLes deux ports partagent cependant un seul driver physique RS485 : choisissez lequel des deux ports commande le driver physique.\n\nNOTE : placez le cavalier J2 correctement. Pour utiliser COM1 choisissez J2=TX1 et pour COM2 J2 =TX2."),
    W("Die Steuerung TQ8-SF/TQ8-ECO hat per Software die Schnittstellen COM1 und COM2.\n\nBeide teilen sich jedoch einen einzigen physischen RS485-Treiber; wählen Sie, welche der beiden Schnittstellen den Treiber steuert.\n\nHINWEIS: Jumper J2 richtig setzen. Für COM1 J2=TX1 wählen, für COM2 J2 =TX2."),
    W("Il controllo TQ8-SF/TQ8-ECO ha via software le porte COM1 e COM2.\n\nEntrambe le porte però condividono un solo driver fisico RS485, quindi occorre scegliere quale delle due porte controlla il driver fisico.\n\nNOTA: impostare correttamente il ponticello J2. Per usare COM1 selezionare J2=TX1 e per COM2 J2 =TX2."),
    W("De regelaar TQ8-SF/TQ8-ECO heeft via software de poorten COM1 en COM2.\n\nBeide poorten delen echter één fysieke RS485-driver; kies welke van de twee poorten de driver aanstuurt.\n\nOPMERKING: zet jumper J2 goed. Voor COM1 kiest u J2=TX1 en voor COM2 J2 =TX2."),
};

// The three choices are set off by a line break and a tab, which indents them below the sentence
// that introduces them. They are combinations of ports, not single ports: the first covers USB,
// COM1 and COM2 together, the second leaves COM2 out, and the third is COM2 alone. Their wording
// is the same in the six languages.
const Texts6 kHelpLeds = {
    W("Puede seleccionar a qué puerto se asignan los LED verdes de transmisión y recepción TX y RX.\n\nPuede seleccionar cualquiera de las siguientes opciones: \n\t USB / COM1 / COM2 \n\t USB / COM1 \n\t COM2"),
    "You can select which port are assigned green LEDs transmit and receive TX and RX.\n\nYou can select any of the following options: \n\t USB / COM1 / COM2 \n\t USB / COM1 \n\t COM2",
    W("Vous pouvez choisir à quel port sont affectées les LED vertes d'émission et de réception TX et RX.\n\nVous pouvez choisir l'une des options suivantes : \n\t USB / COM1 / COM2 \n\t USB / COM1 \n\t COM2"),
    W("Sie können wählen, welcher Schnittstelle die grünen Sende- und Empfangs-LEDs TX und RX zugeordnet sind.\n\nFolgende Optionen sind möglich: \n\t USB / COM1 / COM2 \n\t USB / COM1 \n\t COM2"),
    W("È possibile scegliere a quale porta sono assegnati i LED verdi di trasmissione e ricezione TX e RX.\n\nSi può scegliere una delle seguenti opzioni: \n\t USB / COM1 / COM2 \n\t USB / COM1 \n\t COM2"),
    "U kunt kiezen aan welke poort de groene zend- en ontvangst-LED's TX en RX zijn toegewezen.\n\nU kunt een van de volgende opties kiezen: \n\t USB / COM1 / COM2 \n\t USB / COM1 \n\t COM2",
};

// Zero and 255 both fall outside the programmable range of 15..254 seconds and have their own
// meaning. Zero disables standby, while 255 is the default and acts as 15 seconds. The longest
// time is therefore reached with 254, and raising the value by one from there brings it down to
// the shortest. The text gives no meaning to 1..14.
const Texts6 kHelpStandby = {
    W("Deshabilitar esta función = CERO.\n\nEs el tiempo en segundos para que el LCD de operador pase a reposo, el tiempo es programable de 15 a 254 segundos. (255 por defecto = 15 segundos)."),
    "Disable this function = ZERO.\n\nIs the time in seconds for the LCD operator pass to standby, the time is programmable from 15 to 254 seconds. (255 by default = 15 seconds).",
    W("Désactiver cette fonction = ZÉRO.\n\nC'est le temps en secondes avant que le LCD opérateur passe en veille, programmable de 15 à 254 secondes. (255 par défaut = 15 secondes)."),
    "Diese Funktion deaktivieren = NULL.\n\nDie Zeit in Sekunden, bis das Bedien-LCD in den Ruhezustand geht, einstellbar von 15 bis 254 Sekunden. (255 Standard = 15 Sekunden).",
    W("Disabilitare questa funzione = ZERO.\n\nÈ il tempo in secondi perché il LCD operatore passi in standby, programmabile da 15 a 254 secondi. (255 predefinito = 15 secondi)."),
    "Deze functie uitschakelen = NUL.\n\nDe tijd in seconden voordat het bedienings-LCD naar stand-by gaat, instelbaar van 15 tot 254 seconden. (255 standaard = 15 seconden).",
};

// Concerns the position of a remote point in the list and not its address: the first five of the
// 50 entries can have priority, whatever addresses they hold. The addresses 100..103 are named
// only as the usual choice, and they are the slave addresses that kHelpAddressCOM2 lists. POLLING
// TIME is kept in capitals in every language because it is the name of a setting.
const Texts6 kHelpPriority = {
    W("Los primeros cinco puntos remotos en COM2 de los 50 disponibles pueden ser de alta prioridad. Normalmente estos cinco primeros puntos se reservan para las direcciones esclavo 100, 101, 102 y 103 (o cualquier otra dirección deseada). \n \n Esto asegura que estas direcciones sean interrogadas al menos cada (1..5) segundos, programado en el valor de POLLING TIME que puede ajustarse entre 10..50 (x 200ms)."),
    "The first five remote points in COM2 out of the 50 available may be a high priority. Usually this first five points are reservered for slave addresses 100, 101, 102 and 103 (or any other desired direction). \n \n This ensures that these addresses will be polled at least every (1..5) seconds, scheduled in the time value of POLLING TIME that can be set between 10..50 (x 200ms).",
    W("Les cinq premiers points distants de COM2 parmi les 50 disponibles peuvent être prioritaires. Ils sont en général réservés aux adresses esclaves 100, 101, 102 et 103 (ou toute autre adresse souhaitée). \n \n Ces adresses sont ainsi interrogées au moins toutes les (1..5) secondes, selon la valeur de POLLING TIME réglable entre 10..50 (x 200ms)."),
    W("Die ersten fünf der 50 Fernpunkte an COM2 können hohe Priorität haben. Meist sind sie den Slave-Adressen 100, 101, 102 und 103 (oder einer anderen gewünschten Adresse) vorbehalten. \n \n So werden diese Adressen mindestens alle (1..5) Sekunden abgefragt, gemäß dem Wert POLLING TIME, einstellbar zwischen 10..50 (x 200ms)."),
    W("I primi cinque punti remoti di COM2 tra i 50 disponibili possono essere ad alta priorità. Di solito sono riservati agli indirizzi slave 100, 101, 102 e 103 (o a qualsiasi altro indirizzo desiderato). \n \n Così questi indirizzi vengono interrogati almeno ogni (1..5) secondi, secondo il valore di POLLING TIME impostabile tra 10..50 (x 200ms)."),
    "De eerste vijf van de 50 externe punten op COM2 kunnen hoge prioriteit hebben. Meestal zijn ze gereserveerd voor de slave-adressen 100, 101, 102 en 103 (of een ander gewenst adres). \n \n Zo worden deze adressen minstens elke (1..5) seconden bevraagd, volgens de waarde POLLING TIME, instelbaar tussen 10..50 (x 200ms).",
};

// The heading that LcdScreenHelp puts above the list of codes. It is not in kButtons, since on its
// own it names no screens other than the default value 1, which is START in both lists below. It
// has no closing full stop or line break; the function adds the blank line itself.
const Texts6 kLcdScreenHeading = {
    W("Va a la pantalla programada en caso de falla de energía o al presionar el botón home de la pantalla, el valor por defecto es 1"),
    "Goes to programmed screen in case of power failure or when you press the home button screen, the default value is 1",
    W("Va à l'écran programmé en cas de coupure de courant ou quand on appuie sur le bouton home de l'écran, la valeur par défaut est 1"),
    W("Geht bei Stromausfall oder beim Drücken der Home-Taste zum programmierten Bild, der Standardwert ist 1"),
    W("Va alla schermata programmata in caso di mancanza di alimentazione o premendo il pulsante home, il valore predefinito è 1"),
    "Gaat naar het geprogrammeerde scherm bij stroomuitval of bij het indrukken van de home-knop, de standaardwaarde is 1",
};

// The LCD screen codes: a main screen and its sub-screens.
struct ScreenCode {
    // Shown to the user exactly as written and in no way translated, so the spelling, including a
    // leading "n" or an "A" before "SET", is what appears in the help. It points at a string
    // literal, which lives as long as the program, so the entry owns nothing and can be constexpr.
    const char* name;
    // The number the user enters to select the screen. It is unique within one list but not across
    // the two: 22 is OPERATE_CIRCUITS in one and OPERATE_GROUPS in the other, so a code can only
    // be read together with the firmware it belongs to.
    int code;
    // Decides whether the line is indented. The parent is not stored: a sub-screen belongs to the
    // closest main screen above it, so entries must not be moved on their own. The parent cannot
    // be worked out from the code either, since START is 1 with sub-screens from 10, but OPERATE
    // is 3 with sub-screens from 21.
    bool sub;
};
// Used from firmware 2.78 on, with 31 entries. The order is that of the menu and not of the
// numbers, so 10, 11 and 12 stand between START = 1 and ALARMS = 2. Sorting by code would collect
// the main screens at the top and take every sub-screen away from its parent. POWERON and ALARMS
// have no sub-screens and are followed directly by another main screen.
constexpr ScreenCode kScreensFrom278[] = {
    {"POWERON", 0, false}, {"START", 1, false}, {"IP_WEB_SERVER", 10, true}, {"SET_TIME", 11, true},
    {"ASET_DATE", 12, true}, {"ALARMS", 2, false}, {"OPERATE", 3, false}, {"OPERATE_ALL", 21, true},
    {"OPERATE_CIRCUITS", 22, true}, {"VIEW", 4, false}, {"nVIEW_TIMERS", 31, true},
    {"nVIEW_LOGIC_BLOCKS", 32, true}, {"nVIEW_RES_BITS", 33, true}, {"HARDWARE", 5, false},
    {"HW_LOCAL_BI_BO", 41, true}, {"HW_LOCAL_PRIORITY", 42, true}, {"HW_LOCAL_AI", 43, true},
    {"HW_LOCAL_AO", 44, true}, {"COMM", 6, false}, {"ATT_USB", 51, true}, {"STAT_USB", 52, true},
    {"STAT_SPI", 53, true}, {"STAT_COM1", 54, true}, {"STAT_COM2", 55, true}, {"REMOTOS", 56, true},
    {"AJUST", 7, false}, {"AJUST_ADB", 71, true}, {"AJUST_ADI", 72, true}, {"AJUST_ADF", 73, true},
    {"AJUST_AI_CALIB", 74, true}, {"AJUST_SCHEDULES", 75, true},
};
// Used below firmware 2.78, with 48 entries. It is not simply a longer form of the other list, as
// several codes name different screens: 56 is STAT_COM1 here and REMOTOS there, and 75 is
// AJUST_ADDR_COM2 here and AJUST_SCHEDULES there. A correction to one list must therefore not be
// copied to the other unchecked. Codes 60 and 61 still belong to COMM, whose sub-screens run past
// 59, while those of AJUST begin at 71.
constexpr ScreenCode kScreensBefore278[] = {
    {"POWERON", 0, false}, {"START", 1, false}, {"IP_WEB_SERVER", 10, true}, {"SET_TIME", 11, true},
    {"ASET_DATE", 12, true}, {"ALARMS", 2, false}, {"OPERATE", 3, false}, {"OPERATE_ALL", 21, true},
    {"OPERATE_GROUPS", 22, true}, {"OPERATE_CIRCUITS", 23, true}, {"VIEW", 4, false},
    {"nVIEW_TIMERS", 31, true}, {"nVIEW_LOGIC_BLOCKS", 32, true}, {"nVIEW_RES_BITS", 33, true},
    {"nVIEW_RES_FLT", 34, true}, {"nVIEW_SCHEDULES", 35, true}, {"VIEW_GROUPS", 36, true},
    {"HARDWARE", 5, false}, {"HW_LOCAL_BI_BO", 41, true}, {"HW_LOCAL_PRIORITY", 42, true},
    {"HW_LOCAL_AI", 43, true}, {"HW_LOCAL_AO", 44, true}, {"HW_CORE_VBGAP", 45, true},
    {"HW_PERFORMANCE", 46, true}, {"HW_MCP23008", 47, true}, {"COMM", 6, false}, {"ATT_USB", 51, true},
    {"STAT_USB", 52, true}, {"RX_TX_USB", 53, true}, {"STAT_SPI2", 54, true}, {"RX_TX_SPI2", 55, true},
    {"STAT_COM1", 56, true}, {"RX_TX_COM1", 57, true}, {"STAT_COM2", 58, true}, {"RX_TX_COM2", 59, true},
    {"REMOTOS", 60, true}, {"WIRELESS", 61, true}, {"AJUST", 7, false}, {"AJUST_ADB", 71, true},
    {"AJUST_ADI", 72, true}, {"AJUST_ADF", 73, true}, {"AJUST_ADDR_COM1", 74, true},
    {"AJUST_ADDR_COM2", 75, true}, {"AJUST_AI_TYPE", 76, true}, {"AJUST_AI_CALIB", 77, true},
    {"AJUST_USB_PGM_LD", 78, true}, {"AJUST_SCHEDULES", 79, true}, {"AJUST_INIT_XEE", 80, true},
};

// Pairs a number with the text that belongs to it. The numbers run from 1734 to 1762 without
// 1753..1755, each of them once, but not in ascending order: 1748 comes before 1747, so a lookup
// has to scan and cannot use a binary search. Entry 1745 has a null pointer, which a user of the
// table must test for before reading the text. Only addresses are stored here, so kHelpBacnetSetup
// can be used although it is defined further down; its declaration has to come before this point.
const SystemHelp kButtons[] = {
    {1734, &kHelpAddressCOM1}, {1735, &kHelpAddressCOM2}, {1738, &kHelpProtocolCOM1},
    {1739, &kHelpProtocolCOM2}, {1761, &kHelpMaxXp},      {1737, &kHelpBridging},
    {1750, &kHelpLoaded},       {1740, &kHelpLcdAddress}, {1741, &kHelpLocalOverride},
    {1742, &kHelpClockTrim},    {1743, &kHelpRelayTime},  {1744, &kHelpIntegration},
    {1745, nullptr},            {1746, &kHelpBbt},        {1748, &kHelpChRx},
    {1747, &kHelpOverrideBlock}, {1760, &kHelpAdcOffset}, {1749, &kHelpFailSafe},
    {1751, &kHelpUsbDebug},     {1736, &kHelpBacnetSetup}, {1762, &kHelpBacnetId},
    {1752, &kHelpStatusMapping}, {1756, &kHelpRs485},     {1757, &kHelpLeds},
    {1759, &kHelpStandby},      {1758, &kHelpPriority},
};

} // namespace

// The only way to the table for other source files, because kButtons has internal linkage. The
// result is a view and not a copy: the caller neither owns nor frees it, and it may keep the view,
// since the array exists until the program ends. The entries are const and cannot be changed
// through it.
std::span<const SystemHelp> SystemHelpButtons() {
    // The array converts to a span that takes its length from the array type. A new row in
    // kButtons is therefore included without a count to adjust here.
    return kButtons;
}

// Builds the list of LCD screen codes in four steps: the translated heading, a version line for
// newer firmware, the choice of the list, and one line for each screen. Only the heading depends
// on the language. The result is a new string that the caller owns, put together again on every
// call, so a changed language or a different controller shows up the next time it is called. A
// firmware value of 0, as any other below 2.78, gives the older list.
std::string LcdScreenHelp(float firmware) {
    // The two line breaks end the heading and leave one empty line before whatever follows, either
    // the version line or, for older firmware, the first screen, POWERON = 0.
    std::string text = Tr6(kLcdScreenHeading) + "\n\n";
    // The suffix f matters. The float nearest to 2.78 is about 2.77999997, slightly below the
    // decimal value. Compared with a double 2.78, a firmware of exactly 2.78 would count as older
    // and get the wrong list; compared as float with float it is equal and passes. The flag is
    // kept because both the version line and the choice of the list depend on it, and the two must
    // agree.
    const bool current = firmware >= 2.78f;
    // Only the newer list is labelled with its version. With older firmware nothing is added, so
    // the screens follow straight after the heading and the missing label is how a reader can tell
    // the lists apart.
    if (current) text += "===(Ver. >=2.78)===\n";
    // The two arrays have 31 and 48 elements and are therefore different types. Left as they are,
    // the conditional would turn both into plain pointers and lose the lengths, and a span cannot
    // be made from a pointer alone. Converting each side first gives both the same type and keeps
    // the right length. Nothing is copied, and the arrays outlive the span.
    const std::span<const ScreenCode> screens =
        current ? std::span<const ScreenCode>(kScreensFrom278) : std::span<const ScreenCode>(kScreensBefore278);
    // Goes through the list in stored order, since the indentation only makes sense when each
    // sub-screen comes after its main screen. START with code 1 gives "START = 1", and
    // IP_WEB_SERVER with code 10 gives the same form with a tab in front. The two format strings
    // take the same arguments in the same order, a C string and an int, so that one call serves
    // both; a change to the fields of ScreenCode has to keep to this.
    for (const ScreenCode& s : screens)
        text += Format(s.sub ? "\t%s = %d\n" : "%s = %d\n", s.name, s.code);
    // The text ends with the line break of the last screen, so whatever a caller appends starts on
    // a new line.
    return text;
}

// Stands outside the unnamed namespace and is not in kButtons. A const object at namespace scope
// is visible to other source files only if an extern declaration comes before it, so its
// declaration has to stay in an included header. Adjacent literals are joined by the compiler: the
// break between "Modbus" and the tabs leaves no trace in the text, and any space needed at a break
// must be inside the quotes. The switch note spells out the sum: position 3, shown as [11b], gives
// 100 + 3 = 103.
const Texts6 kHelpCom3Address = {
    W("El rango de direcciones válidas según el protocolo para COM3 es:\n\nN2/Opto22\t1..252 (como esclavo)\nModbus"
      "\t\t1..254 (como esclavo)\nModbus\t\t(cualquiera como maestro)\nBACnet/MSTP\t5..127\nEsclavo helvANE\t100..103 "
      "ó 253 para BBT\n\n(Para configurar como esclavo debe seleccionar la opción:\nUSE_DIP_SW, esto hará la "
      "dirección de software CERO, y la dirección será = 100 + 0[00b], 1[01b], 2[10b], 3[11b] según la posición "
      "del DIP_SW)."),
    W("The range of valid addresses depending on the protocol for COM3 is:\n\nN2/Opto22\t1..252 (as slave)\nModbus"
      "\t\t1..254 (as slave)\nModbus\t\t(any as master)\nBACnet/MSTP\t5..127\nSlave helvANE\t100..103 ó 253 for "
      "BBT\n\n(To configure as slave must ser the option:\nUSE_DIP_SW, this will make the software address CERO, "
      "and the address will be = 100 + 0[00b], 1[01b], 2[10b], 3[11b] according to the position of the DIP_SW)."),
    W("La plage d'adresses valides selon le protocole pour COM3 est :\n\nN2/Opto22\t1..252 (en esclave)\nModbus"
      "\t\t1..254 (en esclave)\nModbus\t\t(toute adresse en maître)\nBACnet/MSTP\t5..127\nEsclave helvANE\t100..103 "
      "ou 253 pour BBT\n\n(Pour configurer en esclave, choisissez l'option :\nUSE_DIP_SW, l'adresse logicielle "
      "devient ZÉRO et l'adresse sera = 100 + 0[00b], 1[01b], 2[10b], 3[11b] selon la position du DIP_SW)."),
    W("Der gültige Adressbereich je nach Protokoll für COM3 ist:\n\nN2/Opto22\t1..252 (als Slave)\nModbus"
      "\t\t1..254 (als Slave)\nModbus\t\t(beliebig als Master)\nBACnet/MSTP\t5..127\nSlave helvANE\t100..103 oder "
      "253 für BBT\n\n(Für den Slave-Betrieb die Option wählen:\nUSE_DIP_SW, damit wird die Software-Adresse NULL "
      "und die Adresse ist = 100 + 0[00b], 1[01b], 2[10b], 3[11b] je nach Stellung des DIP_SW)."),
    W("L'intervallo di indirizzi validi secondo il protocollo per COM3 è:\n\nN2/Opto22\t1..252 (come slave)\n"
      "Modbus\t\t1..254 (come slave)\nModbus\t\t(qualsiasi come master)\nBACnet/MSTP\t5..127\nSlave helvANE"
      "\t100..103 o 253 per BBT\n\n(Per configurare come slave selezionare l'opzione:\nUSE_DIP_SW, l'indirizzo "
      "software diventa ZERO e l'indirizzo sarà = 100 + 0[00b], 1[01b], 2[10b], 3[11b] secondo la posizione del "
      "DIP_SW)."),
    "Het bereik van geldige adressen volgens het protocol voor COM3 is:\n\nN2/Opto22\t1..252 (als slave)\nModbus"
    "\t\t1..254 (als slave)\nModbus\t\t(elk als master)\nBACnet/MSTP\t5..127\nSlave helvANE\t100..103 of 253 voor "
    "BBT\n\n(Om als slave in te stellen kiest u de optie:\nUSE_DIP_SW, het software-adres wordt dan NUL en het "
    "adres is = 100 + 0[00b], 1[01b], 2[10b], 3[11b] volgens de stand van de DIP_SW).",
};

// Says for COM3 what kHelpProtocolCOM1 and kHelpProtocolCOM2 say for their ports. As each string
// here is split over two lines, the comma after a language is what separates it from the next.
// Without the comma between the Italian and the Dutch text, both plain literals, the compiler
// would join them into one string without an error at that point, and the entry would be one
// language short.
const Texts6 kHelpCom3Protocol = {
    W("Seleccione el protocolo deseado para COM3. \n Solo los protocolos marcados con el símbolo [+] son soportados "
      "en este puerto."),
    "Select the desired protocol for COM3. \n Only the protocols marked with the symbol [+] are supported on this "
    "port.",
    W("Sélectionnez le protocole souhaité pour COM3. \n Seuls les protocoles marqués du symbole [+] sont supportés "
      "sur ce port."),
    W("Wählen Sie das gewünschte Protokoll für COM3. \n Nur die mit dem Symbol [+] markierten Protokolle werden an "
      "dieser Schnittstelle unterstützt."),
    "Selezionare il protocollo desiderato per COM3. \n Solo i protocolli contrassegnati dal simbolo [+] sono "
    "supportati su questa porta.",
    "Selecteer het gewenste protocol voor COM3. \n Alleen de protocollen gemarkeerd met het symbool [+] worden op "
    "deze poort ondersteund.",
};

// The counterpart of kHelpBridging for access through COM3, with COM3 on the side where COM1 / SPI
// stands there. It adds a condition that the other text does not have: COM3 must be configured as
// a slave, since the request comes in from outside through that port. The pairs 255/255 and 0/0
// again mean that nothing is bridged.
const Texts6 kHelpCom3Bridging = {
    W("Cuando necesite acceder a través de COM3 configurado como esclavo a un dispositivo esclavo que está en un "
      "Helvane en COM2, debe abrir el rango de direcciones disponibles (puente) entre COM3 y COM2 para que el "
      "dispositivo que está en COM2 parezca estar en COM3.\n\nSeleccione MIN / MAX 255/255 = 0/0 o deshabilite el "
      "puente (bridging)."),
    "When you need to access through COM3 configured as a slave to a slave device that is in an Helvane in COM2, "
    "you must open the available address range (to bridge) between COM3 and COM2 to look like the device that is "
    "COM2 was in COM3.\n\nSelect MIN / MAX 255/255 = 0/0 or disables the bridge (bridging).",
    W("Pour accéder, par COM3 configuré en esclave, à un appareil esclave situé sur COM2 d'un Helvane, ouvrez la "
      "plage d'adresses disponibles (pont) entre COM3 et COM2 afin que l'appareil de COM2 semble être sur COM3.\n\n"
      "Sélectionnez MIN / MAX 255/255 = 0/0 ou désactivez le pont (bridging)."),
    W("Um über COM3 als Slave auf ein Slave-Gerät an COM2 eines Helvane zuzugreifen, muss der verfügbare "
      "Adressbereich (Brücke) zwischen COM3 und COM2 geöffnet werden, damit das Gerät an COM2 wie an COM3 "
      "erscheint.\n\nMIN / MAX 255/255 = 0/0 wählen oder die Brücke (bridging) deaktivieren."),
    W("Per accedere tramite COM3 configurata come slave a un dispositivo slave che si trova sulla COM2 di un "
      "Helvane, occorre aprire l'intervallo di indirizzi disponibili (ponte) tra COM3 e COM2 perché il dispositivo "
      "di COM2 sembri trovarsi su COM3.\n\nSelezionare MIN / MAX 255/255 = 0/0 o disabilitare il ponte (bridging)."),
    "Om via COM3 als slave een slave-apparaat op COM2 van een Helvane te bereiken, opent u het beschikbare "
    "adresbereik (brug) tussen COM3 en COM2, zodat het apparaat op COM2 op COM3 lijkt te staan.\n\nKies MIN / MAX "
    "255/255 = 0/0 of schakel de brug (bridging) uit.",
};

// Core 1 normally answers on COM3 at address 255, which the text also calls the USB address. The
// alternate address is for cases where 255 is not suitable, such as COM3 working as a slave. Its
// range of 1..254 leaves out 255, which would only repeat the usual address, and 0. An address
// such as 100 is allowed here although the address texts also list it for slaves.
const Texts6 kHelpCom3Alternate = {
    W("Cuando quiera comunicarse con el núcleo 1 (N1) por COM3 normalmente se usa la dirección 255 (USB). \n\n Para "
      "acceder con una dirección alterna distinta de 255 o una dirección alterna cuando se usa como esclavo, puede "
      "agregar aquí una dirección alterna. Puede estar en el rango 1..254."),
    "When you want to communicate with the core 1 (N1) by COM3 usually the address 255 (USB) is used. \n\n In order "
    "to access using other an alternate address other than 255 or an alternate address when used as a slave, you "
    "can add an alternate address here. It might be in the range 1..254.",
    W("Pour communiquer avec le cœur 1 (N1) par COM3, on utilise normalement l'adresse 255 (USB). \n\n Pour y "
      "accéder avec une adresse alternative autre que 255, ou en esclave, vous pouvez ajouter ici une adresse "
      "alternative. Elle peut être dans la plage 1..254."),
    W("Für die Kommunikation mit Kern 1 (N1) über COM3 wird normalerweise die Adresse 255 (USB) verwendet. \n\n Um "
      "mit einer anderen Adresse als 255 oder als Slave zuzugreifen, kann hier eine alternative Adresse eingetragen "
      "werden. Sie kann im Bereich 1..254 liegen."),
    W("Per comunicare con il core 1 (N1) tramite COM3 si usa normalmente l'indirizzo 255 (USB). \n\n Per accedere "
      "con un indirizzo alternativo diverso da 255, o come slave, si può aggiungere qui un indirizzo alternativo. "
      "Può essere nell'intervallo 1..254."),
    "Om via COM3 met kern 1 (N1) te communiceren wordt gewoonlijk adres 255 (USB) gebruikt. \n\n Om met een ander "
    "adres dan 255 of als slave toegang te krijgen, kunt u hier een alternatief adres invullen. Het kan in het "
    "bereik 1..254 liggen.",
};

// Defined down here, outside the unnamed namespace, yet kButtons takes its address for entry 1736.
// This works because the object was declared earlier as extern; moving it into the unnamed
// namespace would create a different object from the declared one. The text covers three settings
// in one. MaxMaster is the highest address searched for masters on the MS/TP bus: 20 with a last
// device at 15 leaves room for later ones, while a much higher value costs time polling empty
// addresses. The words Remote and Local stay in English with escaped quotes, as names of choices.
const Texts6 kHelpBacnetSetup = {
    W("MaxMaster debe ser la última dirección usada en el bus MS/TP (por ejemplo 20 cuando la última es 15 y pueden "
      "agregarse más equipos).\n\nNPDU: \"Remote\" para compatibilidad completa, \"Local\" para acortar los "
      "segmentos con supervisores NAE o NCE.\n\nDiscovery: mapeo automático con 36 o 76 parámetros: las primeras 8 "
      "entradas binarias, 8 entradas analógicas, 8 salidas binarias, 8 salidas analógicas y 10 puntos remotos, o "
      "hasta 50 puntos remotos."),
    "MaxMaster should be the last address used on the MS/TP bus (for example 20 when the last is 15 and more "
    "devices may be added).\n\nNPDU: \"Remote\" for full compatibility, \"Local\" to shorten the segments with NAE "
    "or NCE supervisors.\n\nDiscovery: automatic mapping with 36 or 76 parameters: the first 8 binary inputs, 8 "
    "analog inputs, 8 binary outputs, 8 analog outputs and 10 remote points, or up to 50 remote points.",
    W("MaxMaster doit être la dernière adresse utilisée sur le bus MS/TP (par exemple 20 quand la dernière est 15 et "
      "que d'autres appareils peuvent s'ajouter).\n\nNPDU : \"Remote\" pour une compatibilité complète, \"Local\" "
      "pour raccourcir les segments avec des superviseurs NAE ou NCE.\n\nDiscovery : mappage automatique avec 36 ou "
      "76 paramètres : les 8 premières entrées binaires, 8 entrées analogiques, 8 sorties binaires, 8 sorties "
      "analogiques et 10 points distants, ou jusqu'à 50 points distants."),
    W("MaxMaster sollte die letzte am MS/TP-Bus verwendete Adresse sein (zum Beispiel 20, wenn die letzte 15 ist "
      "und weitere Geräte hinzukommen können).\n\nNPDU: \"Remote\" für volle Kompatibilität, \"Local\" zum Kürzen "
      "der Segmente mit NAE- oder NCE-Leitrechnern.\n\nDiscovery: automatische Zuordnung mit 36 oder 76 Parametern: "
      "die ersten 8 Binäreingänge, 8 Analogeingänge, 8 Binärausgänge, 8 Analogausgänge und 10 Fernpunkte, oder bis "
      "zu 50 Fernpunkte."),
    W("MaxMaster deve essere l'ultimo indirizzo usato sul bus MS/TP (per esempio 20 quando l'ultimo è 15 e possono "
      "aggiungersi altri dispositivi).\n\nNPDU: \"Remote\" per la piena compatibilità, \"Local\" per accorciare i "
      "segmenti con supervisori NAE o NCE.\n\nDiscovery: mappatura automatica con 36 o 76 parametri: i primi 8 "
      "ingressi binari, 8 ingressi analogici, 8 uscite binarie, 8 uscite analogiche e 10 punti remoti, o fino a 50 "
      "punti remoti."),
    "MaxMaster moet het laatste adres op de MS/TP-bus zijn (bijvoorbeeld 20 als het laatste 15 is en er meer "
    "apparaten kunnen bijkomen).\n\nNPDU: \"Remote\" voor volledige compatibiliteit, \"Local\" om de segmenten met "
    "NAE- of NCE-supervisors in te korten.\n\nDiscovery: automatische toewijzing met 36 of 76 parameters: de eerste "
    "8 binaire ingangen, 8 analoge ingangen, 8 binaire uitgangen, 8 analoge uitgangen en 10 externe punten, of tot "
    "50 externe punten.",
};
