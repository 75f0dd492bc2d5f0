/*
 * Lets the user pick the sensor type of one analog input along with its calibration value, and
 * explains the choice in the interface language. A static table holds one row per type, and the
 * row number serves as the type code throughout: as combo box index, as m_aiType and as the key of
 * AiTypeIsMultiplier and AiTypeHelp. The dialog fills the combo box from the table; on a change of
 * selection it reads the controls back and refreshes two texts, the meaning of the value and the
 * help. The free functions work without a dialog.
 */
#include "wizards/qJaiConfig.h"

#include <array>

#include "platform/io/Encoding.h"
#include "resources/celmora/WizardTemplates.h"
#include "state/Language.h"
#include "state/RunMode.h"

namespace {

// Position of English in the language order Spanish, English, French, German, Italian, Dutch,
// which the arrays of six below follow as well.
constexpr int kEnglish = 1;
// Rows 18 to 23 fill only the Spanish description and leave the other entries null. The test
// against this constant in AiTypeHelp keeps those null pointers from reaching std::string. A fully
// translated row placed at 18 or later would still show English in those four languages unless the
// limit moves with it.
constexpr int kFirstEnglishOnly = 18; // from here French, German, Italian and Dutch show English

// Selects the switch sentence of the assembled texts only. The English texts and the whole texts
// spell the position out themselves, so a different position for a type has to be entered in those
// strings too.
enum class Dip { On, Off };

// One row of the type table. English as the controller's documentation has it;
// the other languages are built from a description and the shared DIP and value lines.
struct AiType {
    // The line shown in the combo box: the name of the type, then a remark after "//". It is kept
    // as a raw literal and converted by W() when the item list is built.
    const char* item;
    // True when the number entered by the user scales the reading, false when it is treated as an
    // offset. The flag picks the label beside the value and has no influence on the help text, so
    // the two must be edited together.
    bool multiplier;
    // The complete help text, DIP sentence included. It also serves as the fallback for a language
    // number outside 0 to 5 and for rows that lack a translation.
    const char* english;
    // Holds just the opening lines, to which AiTypeHelp adds the DIP and offset sentences. Each
    // description ends in a newline so that the next sentence starts on its own line. An empty {}
    // means six null pointers and is allowed only for a code with an entry in kWholeTexts, which
    // are 0, 4, 5, 9 and 13.
    std::array<const char*, 6> description; // by language; [1] unused
    Dip dip;
};

// For the types whose text is no description plus shared lines: the whole text.
struct WholeText {
    // The row number in kAiTypes. A row inserted before it shifts the codes, and this number must
    // follow; otherwise the text would turn up under another type, and the row it belongs to would
    // be assembled from null descriptions.
    int code;
    std::array<const char*, 6> text; // by language; [1] unused
};

// The middle part of an assembled help text; its newline sets it apart from the offset sentence.
// Entry 1 stays empty because AiTypeHelp returns the English text before it gets to the assembly.
constexpr std::array<const char*, 6> kDipOn = {
    "El DIP-SW debe estar en ON. \n", "", "Le DIP-SW doit être sur ON. \n",
    "Der DIP-Schalter muss auf ON stehen. \n", "Il DIP-SW deve essere su ON. \n",
    "De DIP-schakelaar moet op ON staan. \n"};
// Must keep the array type and language order of kDipOn, since AiTypeHelp binds one reference to
// either of the two.
constexpr std::array<const char*, 6> kDipOff = {
    "El DIP-SW debe estar en OFF. \n", "", "Le DIP-SW doit être sur OFF. \n",
    "Der DIP-Schalter muss auf OFF stehen. \n", "Il DIP-SW deve essere su OFF. \n",
    "De DIP-schakelaar moet op OFF staan. \n"};
// Closes each assembled text, so it has to hold for each type that takes that path. The rows
// flagged as multipliers have whole texts instead, which describe the value as a factor.
constexpr std::array<const char*, 6> kOffsetLine = {
    "El valor de offset se suma o se resta del valor leído.", "",
    "La valeur d'offset est ajoutée à la valeur lue ou soustraite de celle-ci.",
    "Der Offsetwert wird zum gelesenen Wert addiert oder davon subtrahiert.",
    "Il valore di offset viene sommato o sottratto al valore letto.",
    "De offsetwaarde wordt bij de gelezen waarde opgeteld of ervan afgetrokken."};

// clang-format off
const std::array<AiType, kAiTypeCount> kAiTypes{{
    {"12bit_ADC               // ADC 12-bits : 0 - 4095", false,
     "Displays the value of the 12-bit analog / digital converter directly. \nThe DIP-SW must be OFF. \nADC value: \n0 to 4095 from 0 to 15.3 vdc. \nThe calibration  value is not used",
     {}, Dip::Off},
    {"1kNI_°C                 // 1000 ohms Nickel (°C) TE-6x00 JCI, 5.4  ohms/°C 1000 Ohms @ 21 °C", false,
     "Temperature Sensor 1000 Ohms \n@ 21 °C Nickel. \nThe DIP-SW must be ON. \nThe offset value is added or subtracted from the read value.",
     {"Sensor de temperatura 1000 Ohms \n@ 21 °C Níquel. \n", "", "Sonde de température 1000 Ohms \n@ 21 °C Nickel. \n",
      "Temperaturfühler 1000 Ohm \n@ 21 °C Nickel. \n", "Sensore di temperatura 1000 Ohm \n@ 21 °C Nichel. \n",
      "Temperatuursensor 1000 Ohm \n@ 21 °C Nikkel. \n"}, Dip::On},
    {"1kSI_°C                 // 1000 ohms Silicon (°C) KYT81-110 DK, 7.7  ohms/°C 1000 Ohms @ 25 °C", false,
     "Temperature Sensor 1000 Ohms \n@ 21 °C Silicone. \nThe DIP-SW must be ON. \nThe offset value is added or subtracted from the read value.",
     {"Sensor de temperatura 1000 Ohms \n@ 21 °C Silicio. \n", "", "Sonde de température 1000 Ohms \n@ 21 °C Silicium. \n",
      "Temperaturfühler 1000 Ohm \n@ 21 °C Silizium. \n", "Sensore di temperatura 1000 Ohm \n@ 21 °C Silicio. \n",
      "Temperatuursensor 1000 Ohm \n@ 21 °C Silicium. \n"}, Dip::On},
    {"1kA99_°C                // 1000 ohms A99 JCI (°C), 7.7  ohms/°C 1000 Ohms @ 21 °C", false,
     "Temperature Sensor 1000 Ohms \n@ 21 °C A99. \nThe DIP-SW must be ON. \nThe offset value is added or subtracted from the read value.",
     {"Sensor de temperatura 1000 Ohms \n@ 21 °C A99. \n", "", "Sonde de température 1000 Ohms \n@ 21 °C A99. \n",
      "Temperaturfühler 1000 Ohm \n@ 21 °C A99. \n", "Sensore di temperatura 1000 Ohm \n@ 21 °C A99. \n",
      "Temperatuursensor 1000 Ohm \n@ 21 °C A99. \n"}, Dip::On},
    {"0_10_Vdc                // 0-10 Vdc or 0-20 mA @250 ohms", true,
     "Voltage input 0 to 15 vdc. \nThe DIP-SW must be OFF. \nThe setting value is a multiplier, x1 will give the voltage reading directly \nAdjust this value to obtain the actual value of the transducer. \n\n(It can also be used for 0-20 ma signals using 250 ohm load resistor.) \nFor this case the x20 multiplier is for a value of 0-100% for an input range of 0-20 ma.",
     {}, Dip::Off},
    {"4_20_mA                 // 4-20mA @ 250 ohms or 2-10 Vdc", true,
     "Milliamperes input on 250 Ohms load resistor \nThe DIP-SW must be OFF. \nThe set value is a multiplier, x25 will read 0-100% with an input range of 4-20 ma. NAdjust this value to obtain the actual value of the transducer.",
     {}, Dip::Off},
    {"1kNI_°F                 // 1000 ohms Nickel (°F) TE-6x00 JCI", false,
     "Temperature Sensor 1000 Ohms \n70 °F Nickel. \nThe DIP-SW must be ON. \nThe offset value is added or subtracted from the read value.",
     {"Sensor de temperatura 1000 Ohms \n70 °F Níquel. \n", "", "Sonde de température 1000 Ohms \n70 °F Nickel. \n",
      "Temperaturfühler 1000 Ohm \n70 °F Nickel. \n", "Sensore di temperatura 1000 Ohm \n70 °F Nichel. \n",
      "Temperatuursensor 1000 Ohm \n70 °F Nikkel. \n"}, Dip::On},
    {"1kSI_°F                 // 1000 ohms Silicon (°F) KYT81-110 DK", false,
     "Temperature Sensor 1000 Ohms \n70 °F Silicone. \nThe DIP-SW must be ON. \nThe offset value is added or subtracted from the read value.",
     {"Sensor de temperatura 1000 Ohms \n70 °F Silicio. \n", "", "Sonde de température 1000 Ohms \n70 °F Silicium. \n",
      "Temperaturfühler 1000 Ohm \n70 °F Silizium. \n", "Sensore di temperatura 1000 Ohm \n70 °F Silicio. \n",
      "Temperatuursensor 1000 Ohm \n70 °F Silicium. \n"}, Dip::On},
    {"1kA99_°F                // 1000 ohms A99 JCI (°F)", false,
     "Temperature Sensor 1000 Ohms \n70 °F A99. \nThe DIP-SW must be ON. \nThe offset value is added or subtracted from the read value.",
     {"Sensor de temperatura 1000 Ohms \n70 °F A99. \n", "", "Sonde de température 1000 Ohms \n70 °F A99. \n",
      "Temperaturfühler 1000 Ohm \n70 °F A99. \n", "Sensore di temperatura 1000 Ohm \n70 °F A99. \n",
      "Temperatuursensor 1000 Ohm \n70 °F A99. \n"}, Dip::On},
    {"RATIOMETRIC             // Ratiometric 0-100% = 10-90 FSR = 0.5-4.5 VDC", true,
     "Ratiometric sensor with input of \n0.5 to 4.5 vdc \nThe DIP-SW must be OFF. \nThe set value is a multiplier, x25 will give the 0-100% reading with an input range of 0.5 to 4.5 vdc . \nAdjust this value to obtain the actual value of the transducer.",
     {}, Dip::Off},
    {"THERMOCOUPLE_J_°C\t\t// Thermocouple type J, 51.7 uV/°C x191 amp", false,
     "Thermocouple type J, 51.7 uV / ° C \nUse x191 amplifier. \nThe DIP-SW must be OFF. \nThe offset value is added or subtracted from the read value.",
     {"Termopar tipo J, 51.7 uV / ° C \nUse el amplificador x191. \n", "", "Thermocouple type J, 51.7 uV / ° C \nUtilisez l'amplificateur x191. \n",
      "Thermoelement Typ J, 51.7 uV / ° C \nVerstärker x191 verwenden. \n", "Termocoppia tipo J, 51.7 uV / ° C \nUsare l'amplificatore x191. \n",
      "Thermokoppel type J, 51.7 uV / ° C \nGebruik de x191-versterker. \n"}, Dip::Off},
    {"THERMOCOUPLE_K_°C\t\t// Thermocouple type K, 40.6 uV/°C x191 amp", false,
     "Thermocouple type K, 40.6 uV / ° C \nUse x191 amplifier. \nThe DIP-SW must be OFF. \nThe offset value is added or subtracted from the read value.",
     {"Termopar tipo K, 40.6 uV / ° C \nUse el amplificador x191. \n", "", "Thermocouple type K, 40.6 uV / ° C \nUtilisez l'amplificateur x191. \n",
      "Thermoelement Typ K, 40.6 uV / ° C \nVerstärker x191 verwenden. \n", "Termocoppia tipo K, 40.6 uV / ° C \nUsare l'amplificatore x191. \n",
      "Thermokoppel type K, 40.6 uV / ° C \nGebruik de x191-versterker. \n"}, Dip::Off},
    {"NTC_10K_III_12V_°C      // NTC 10K Ohms Type III @ 25°C", false,
     "NTC 10K Ohms Type-III @ 25 ° C Type III \nConnect one side of the sensor to +12 vdc \nThe DIP-SW must be OFF. \nThe offset value is added or subtracted to the value.",
     {"NTC 10K Ohms Tipo III @ 25 ° C \nConecte un lado del sensor a +12 vdc \n", "", "NTC 10K Ohms type III @ 25 ° C \nReliez un côté de la sonde à +12 vdc \n",
      "NTC 10K Ohm Typ III @ 25 ° C \nEine Seite des Fühlers an +12 vdc anschließen \n", "NTC 10K Ohm tipo III @ 25 ° C \nCollegare un lato del sensore a +12 vdc \n",
      "NTC 10K Ohm type III @ 25 ° C \nSluit één kant van de sensor aan op +12 vdc \n"}, Dip::Off},
    {"CT_1000:1               // CT current transformer TQ8-SF 1000:1 ratio", true,
     "Current transformer with 1000: 1 ratio, enter the amperes value per volts \nFor example, for a 100 amp amperes model AC1100 that will give 10 volts @ 100 amperes, the multiplier value will be 10.\n(1 Vrms @ 10 amps).",
     {}, Dip::Off},
    {"1K_PTC_0°C              // Dwyer PT1000 at 0°C TE-DFN-E, 3.89 ohms/°C 1000 Ohms @ 0 °C", false,
     "Temperature Sensor 1000 Ohms \n@ 0 °C Dwyer TE-IBG-E0444-12. \nThe DIP-SW must be ON. \nThe offset value is added or subtracted from the read value.",
     {"Sensor de temperatura 1000 Ohms \n@ 0 °C Dwyer TE-IBG-E0444-12. \n", "", "Sonde de température 1000 Ohms \n@ 0 °C Dwyer TE-IBG-E0444-12. \n",
      "Temperaturfühler 1000 Ohm \n@ 0 °C Dwyer TE-IBG-E0444-12. \n", "Sensore di temperatura 1000 Ohm \n@ 0 °C Dwyer TE-IBG-E0444-12. \n",
      "Temperatuursensor 1000 Ohm \n@ 0 °C Dwyer TE-IBG-E0444-12. \n"}, Dip::On},
    {"1K_PTC_32°F             // Dwyer PT1000 at 0°C TE-DFN-E result in °F", false,
     "Temperature Sensor 1000 Ohms \n@ 0 °C (in °F) Dwyer TE-IBG-E0444-12. \nThe DIP-SW must be ON. \nThe offset value is added or subtracted from the read value.",
     {"Sensor de temperatura 1000 Ohms \n@ 0 °C (en °F) Dwyer TE-IBG-E0444-12. \n", "", "Sonde de température 1000 Ohms \n@ 0 °C (en °F) Dwyer TE-IBG-E0444-12. \n",
      "Temperaturfühler 1000 Ohm \n@ 0 °C (in °F) Dwyer TE-IBG-E0444-12. \n", "Sensore di temperatura 1000 Ohm \n@ 0 °C (in °F) Dwyer TE-IBG-E0444-12. \n",
      "Temperatuursensor 1000 Ohm \n@ 0 °C (in °F) Dwyer TE-IBG-E0444-12. \n"}, Dip::On},
    {"NTC_10K_III_12V_°F      // NTC 10K Ohms Type III @ 77°F", false,
     "NTC 10K Ohms Type-III @ 25 ° C (in °F) Type III \nConnect one side of the sensor to +12 vdc \nThe DIP-SW must be OFF. \nThe offset value is added or subtracted to the value.",
     {"NTC 10K Ohms Tipo III @ 25 ° C (en °F) \nConecte un lado del sensor a +12 vdc \n", "", "NTC 10K Ohms type III @ 25 ° C (en °F) \nReliez un côté de la sonde à +12 vdc \n",
      "NTC 10K Ohm Typ III @ 25 ° C (in °F) \nEine Seite des Fühlers an +12 vdc anschließen \n", "NTC 10K Ohm tipo III @ 25 ° C (in °F) \nCollegare un lato del sensore a +12 vdc \n",
      "NTC 10K Ohm type III @ 25 ° C (in °F) \nSluit één kant van de sensor aan op +12 vdc \n"}, Dip::Off},
    {"NTC_20K_TSAPA20x_12V_°C // NTC Greystone  20K Ohms @ 25°C in °C", false,
     "NTC Greystone TSAPA20x 20K Ohms @ 25 ° C (in °C) \nConnect one side of the sensor to +12 vdc \nThe DIP-SW must be OFF. \nThe offset value is added or subtracted to the value.",
     {"NTC Greystone TSAPA20x 20K Ohms @ 25 ° C (en °C) \nConecte un lado del sensor a +12 vdc \n", "", "NTC Greystone TSAPA20x 20K Ohms @ 25 ° C (en °C) \nReliez un côté de la sonde à +12 vdc \n",
      "NTC Greystone TSAPA20x 20K Ohm @ 25 ° C (in °C) \nEine Seite des Fühlers an +12 vdc anschließen \n", "NTC Greystone TSAPA20x 20K Ohm @ 25 ° C (in °C) \nCollegare un lato del sensore a +12 vdc \n",
      "NTC Greystone TSAPA20x 20K Ohm @ 25 ° C (in °C) \nSluit één kant van de sensor aan op +12 vdc \n"}, Dip::Off},
    {"OHMS_12V                // Measures Ohms, other side connected to +12V ref", false,
     "Ohms (resistance) 12V\nConnect one side of the sensor to 12Vdc\nThe DIP-SW must be OFF. \nThe offset value is added or subtracted to the value.",
     {"Ohms (resistencia) 12V\nConecte un lado del sensor a 12Vdc\n"}, Dip::Off},
    {"OHMS_5VPU               // Measures Ohms, other side connected to 0V, using internal 5V pull up", false,
     "Ohms (resistance) PU-5V\nConnect one side of the sensor to 0V\nThe DIP-SW must be ON. \nThe offset value is added or subtracted to the value.",
     {"Ohms (resistencia) PU-5V\nConecte un lado del sensor a 0V\n"}, Dip::On},
    {"NTC_CURVE_A_12V         // NTC using curve A constants, other side connected to +12V ref", false,
     "NTC use curve A settings 12V\nConnect one side of the sensor to 12Vdc\nThe DIP-SW must be OFF. \nThe offset value is added or subtracted to the value.",
     {"NTC con los ajustes de la curva A 12V\nConecte un lado del sensor a 12Vdc\n"}, Dip::Off},
    {"NTC_CURVE_A_5VPU        // NTC using curve A constants, other side connected to 0V, using internal 5V pull up", false,
     "NTC use curve A settings PU-5V\nConnect one side of the sensor to 0V\nThe DIP-SW must be ON. \nThe offset value is added or subtracted to the value.",
     {"NTC con los ajustes de la curva A PU-5V\nConecte un lado del sensor a 0V\n"}, Dip::On},
    {"NTC_CURVE_B_12V         // NTC using curve B constants, other side connected to +12V ref", false,
     "NTC use curve B settings 12V\nConnect one side of the sensor to 12Vdc\nThe DIP-SW must be OFF. \nThe offset value is added or subtracted to the value.",
     {"NTC con los ajustes de la curva B 12V\nConecte un lado del sensor a 12Vdc\n"}, Dip::Off},
    {"NTC_CURVE_B_5VPU        // NTC using curve B constants, other side connected to 0V, using internal 5V pull up", false,
     "NTC use curve B settings PU-5V\nConnect one side of the sensor to 0V\nThe DIP-SW must be ON. \nThe offset value is added or subtracted to the value.",
     {"NTC con los ajustes de la curva B PU-5V\nConecte un lado del sensor a 0V\n"}, Dip::On},
}};

// The types whose explanation does not fit the pattern of description, DIP sentence and offset
// sentence: the raw converter value, where the calibration is not used, and the four multiplier
// types. An entry must fill the five languages other than English, since the chosen pointer goes
// straight to W(). The order of the entries is free, because the lookup compares the code.
const WholeText kWholeTexts[] = {
    {0, {"Muestra directamente el valor del convertidor analógico / digital de 12 bits. \nEl DIP-SW debe estar en OFF. \nValor del ADC: \n0 a 4095 de 0 a 15.3 vdc. \nEl valor de calibración no se usa", "",
         "Affiche directement la valeur du convertisseur analogique / numérique 12 bits. \nLe DIP-SW doit être sur OFF. \nValeur ADC : \n0 à 4095 de 0 à 15.3 vdc. \nLa valeur de calibration n'est pas utilisée",
         "Zeigt den Wert des 12-Bit-Analog-Digital-Wandlers direkt an. \nDer DIP-Schalter muss auf OFF stehen. \nADC-Wert: \n0 bis 4095 für 0 bis 15.3 vdc. \nDer Kalibrierwert wird nicht verwendet",
         "Mostra direttamente il valore del convertitore analogico / digitale a 12 bit. \nIl DIP-SW deve essere su OFF. \nValore ADC: \nda 0 a 4095 per 0 a 15.3 vdc. \nIl valore di calibrazione non è usato",
         "Toont de waarde van de 12-bits analoog / digitaal-omzetter rechtstreeks. \nDe DIP-schakelaar moet op OFF staan. \nADC-waarde: \n0 tot 4095 voor 0 tot 15.3 vdc. \nDe kalibratiewaarde wordt niet gebruikt"}},
    {4, {"Entrada de voltaje de 0 a 15 vdc. \nEl DIP-SW debe estar en OFF. \nEl valor es un multiplicador, x1 da directamente la lectura del voltaje \nAjuste este valor para obtener el valor real del transductor. \n\n(También puede usarse para señales de 0-20 ma con una resistencia de carga de 250 ohms.) \nEn este caso el multiplicador x20 da 0-100% para un rango de entrada de 0-20 ma.", "",
         "Entrée de tension de 0 à 15 vdc. \nLe DIP-SW doit être sur OFF. \nLa valeur est un multiplicateur, x1 donne directement la tension lue \nAjustez cette valeur pour obtenir la valeur réelle du transmetteur. \n\n(Elle peut aussi servir pour des signaux 0-20 ma avec une résistance de charge de 250 ohms.) \nDans ce cas le multiplicateur x20 donne 0-100% pour une plage d'entrée de 0-20 ma.",
         "Spannungseingang 0 bis 15 vdc. \nDer DIP-Schalter muss auf OFF stehen. \nDer Wert ist ein Multiplikator, x1 gibt die Spannung direkt an \nPassen Sie diesen Wert an, um den tatsächlichen Wert des Messumformers zu erhalten. \n\n(Auch für 0-20-ma-Signale mit einem Lastwiderstand von 250 Ohm verwendbar.) \nIn diesem Fall ergibt der Multiplikator x20 0-100% für einen Eingangsbereich von 0-20 ma.",
         "Ingresso in tensione da 0 a 15 vdc. \nIl DIP-SW deve essere su OFF. \nIl valore è un moltiplicatore, x1 dà direttamente la tensione letta \nRegolare questo valore per ottenere il valore reale del trasduttore. \n\n(Si può usare anche per segnali 0-20 ma con una resistenza di carico di 250 ohm.) \nIn questo caso il moltiplicatore x20 dà 0-100% per un campo di ingresso di 0-20 ma.",
         "Spanningsingang 0 tot 15 vdc. \nDe DIP-schakelaar moet op OFF staan. \nDe waarde is een vermenigvuldiger, x1 geeft de spanning rechtstreeks \nPas deze waarde aan om de werkelijke waarde van de transmitter te krijgen. \n\n(Ook bruikbaar voor 0-20 ma-signalen met een belastingsweerstand van 250 ohm.) \nIn dat geval geeft de vermenigvuldiger x20 0-100% voor een ingangsbereik van 0-20 ma."}},
    {5, {"Entrada de miliamperes sobre una resistencia de carga de 250 Ohms \nEl DIP-SW debe estar en OFF. \nEl valor es un multiplicador, x25 da 0-100% con un rango de entrada de 4-20 ma. Ajuste este valor para obtener el valor real del transductor.", "",
         "Entrée en milliampères sur une résistance de charge de 250 Ohms \nLe DIP-SW doit être sur OFF. \nLa valeur est un multiplicateur, x25 donne 0-100% pour une plage d'entrée de 4-20 ma. Ajustez cette valeur pour obtenir la valeur réelle du transmetteur.",
         "Milliampere-Eingang an einem Lastwiderstand von 250 Ohm \nDer DIP-Schalter muss auf OFF stehen. \nDer Wert ist ein Multiplikator, x25 ergibt 0-100% für einen Eingangsbereich von 4-20 ma. Passen Sie diesen Wert an, um den tatsächlichen Wert des Messumformers zu erhalten.",
         "Ingresso in milliampere su una resistenza di carico di 250 Ohm \nIl DIP-SW deve essere su OFF. \nIl valore è un moltiplicatore, x25 dà 0-100% con un campo di ingresso di 4-20 ma. Regolare questo valore per ottenere il valore reale del trasduttore.",
         "Milliampère-ingang over een belastingsweerstand van 250 Ohm \nDe DIP-schakelaar moet op OFF staan. \nDe waarde is een vermenigvuldiger, x25 geeft 0-100% voor een ingangsbereik van 4-20 ma. Pas deze waarde aan om de werkelijke waarde van de transmitter te krijgen."}},
    {9, {"Sensor ratiométrico con entrada de \n0.5 a 4.5 vdc \nEl DIP-SW debe estar en OFF. \nEl valor es un multiplicador, x25 da la lectura de 0-100% con un rango de entrada de 0.5 a 4.5 vdc . \nAjuste este valor para obtener el valor real del transductor.", "",
         "Capteur ratiométrique avec une entrée de \n0.5 à 4.5 vdc \nLe DIP-SW doit être sur OFF. \nLa valeur est un multiplicateur, x25 donne la lecture 0-100% pour une plage d'entrée de 0.5 à 4.5 vdc . \nAjustez cette valeur pour obtenir la valeur réelle du transmetteur.",
         "Ratiometrischer Sensor mit einem Eingang von \n0.5 bis 4.5 vdc \nDer DIP-Schalter muss auf OFF stehen. \nDer Wert ist ein Multiplikator, x25 ergibt 0-100% für einen Eingangsbereich von 0.5 bis 4.5 vdc . \nPassen Sie diesen Wert an, um den tatsächlichen Wert des Messumformers zu erhalten.",
         "Sensore raziometrico con ingresso da \n0.5 a 4.5 vdc \nIl DIP-SW deve essere su OFF. \nIl valore è un moltiplicatore, x25 dà la lettura 0-100% con un campo di ingresso da 0.5 a 4.5 vdc . \nRegolare questo valore per ottenere il valore reale del trasduttore.",
         "Ratiometrische sensor met een ingang van \n0.5 tot 4.5 vdc \nDe DIP-schakelaar moet op OFF staan. \nDe waarde is een vermenigvuldiger, x25 geeft 0-100% voor een ingangsbereik van 0.5 tot 4.5 vdc . \nPas deze waarde aan om de werkelijke waarde van de transmitter te krijgen."}},
    {13, {"Transformador de corriente de relación 1000: 1, introduzca el valor de amperes por volt \nPor ejemplo, para un modelo AC1100 de 100 amperes que da 10 volts @ 100 amperes, el multiplicador será 10.\n(1 Vrms @ 10 amps).", "",
          "Transformateur de courant de rapport 1000: 1, entrez la valeur en ampères par volt \nPar exemple, pour un modèle AC1100 de 100 ampères qui donne 10 volts @ 100 ampères, le multiplicateur sera 10.\n(1 Vrms @ 10 amps).",
          "Stromwandler mit dem Verhältnis 1000: 1, geben Sie den Wert in Ampere pro Volt ein \nZum Beispiel ist für ein Modell AC1100 mit 100 Ampere, das 10 Volt @ 100 Ampere liefert, der Multiplikator 10.\n(1 Vrms @ 10 amps).",
          "Trasformatore di corrente con rapporto 1000: 1, inserire il valore in ampere per volt \nAd esempio, per un modello AC1100 da 100 ampere che dà 10 volt @ 100 ampere, il moltiplicatore sarà 10.\n(1 Vrms @ 10 amps).",
          "Stroomtransformator met verhouding 1000: 1, voer de waarde in ampère per volt in \nBijvoorbeeld: voor een model AC1100 van 100 ampère dat 10 volt @ 100 ampère geeft, is de vermenigvuldiger 10.\n(1 Vrms @ 10 amps)."}},
};
// clang-format on

const Texts6 kTitle = {W("Configuración de entrada analógica"), "Analog input configuration",
                       W("Configuration de l'entrée analogique"), "Konfiguration des Analogeingangs",
                       "Configurazione dell'ingresso analogico", "Configuratie van de analoge ingang"};
// In these label texts W() is applied at start-up, whereas the type tables above hold unconverted
// literals that pass through it when they are used.
const Texts6 kTypeLabel = {W("Seleccione el tipo de entrada analógica"), "Select type of analog input",
                           W("Sélectionnez le type d'entrée analogique"), W("Typ des Analogeingangs wählen"),
                           "Selezionare il tipo di ingresso analogico", "Selecteer het type analoge ingang"};
const Texts6 kExit = {"Salir", "Exit", "Quitter", "Beenden", "Esci", "Afsluiten"};
// Shown when the row's multiplier flag is set. With 4-20 mA across 250 ohms, for example, the
// input sees 1 to 5 V, a span of 4 V, and 4 times 25 gives the 100% span that the help text
// promises for x25.
const Texts6 kMultiplier = {"El valor es un multiplicador (X)", "The value is a multiplier (X)",
                            "La valeur est un multiplicateur (X)", "Der Wert ist ein Multiplikator (X)",
                            W("Il valore è un moltiplicatore (X)"), "De waarde is een vermenigvuldiger (X)"};
// Shown for the other types, and also when no type is selected, since AiTypeIsMultiplier answers
// false for a code outside the table.
const Texts6 kOffset = {"El valor es un offset (+/-)", "The value is an offset (+/-)",
                        "La valeur est un offset (+/-)", "Der Wert ist ein Offset (+/-)",
                        W("Il valore è un offset (+/-)"), "De waarde is een offset (+/-)"};

} // namespace

// Builds the list on the first call and hands out a reference to the same static vector from then
// on, so the conversion by W() runs once per item. The reference stays valid while the program
// runs, and callers that want to change the list must copy it.
const std::vector<std::string>& AiTypeItems() {
    static const std::vector<std::string> items = [] {
        std::vector<std::string> list;
        // Table order is kept, which makes the position in the list equal to the type code: item 4
        // is the 0_10_Vdc row, and selecting it yields code 4.
        for (const AiType& type : kAiTypes)
            list.push_back(W(type.item));
        return list;
    }();
    return items;
}

bool AiTypeIsMultiplier(int code) {
    // The range test comes first and cuts the expression short, so a combo box without a
    // selection, which reports -1, gives false instead of an access outside the table.
    return code >= 0 && code < kAiTypeCount && kAiTypes[static_cast<std::size_t>(code)].multiplier;
}

// Tries four sources in a fixed order: the error text for a code outside the table, the English
// text, a whole text, and last the assembly from parts. Code 1 in German (3) gets as far as the
// assembly and joins its description, the ON sentence and the offset sentence. Code 4 in French
// (2) stops at the whole text. Code 20 in French returns English, but in Spanish (0) it is
// assembled with the OFF sentence.
std::string AiTypeHelp(int code, int language) {
    // Must stay first, because the next step indexes the table with the code. This message is in
    // English whatever the language.
    if (code < 0 || code >= kAiTypeCount) return "ERROR, analog input without specific type";
    const AiType& type = kAiTypes[static_cast<std::size_t>(code)];
    // Language numbers outside 0 to 5 end here, which keeps the index lang below within the arrays
    // of six. Spanish (0) is exempt from the row limit because rows 18 to 23 do carry a Spanish
    // description.
    if (language < 0 || language > 5 || language == kEnglish || (code >= kFirstEnglishOnly && language != 0))
        return W(type.english);
    const auto lang = static_cast<std::size_t>(language);
    // This lookup has to come before the assembly: the codes listed in kWholeTexts have null
    // descriptions, and a std::string must not be built from a null pointer.
    for (const WholeText& whole : kWholeTexts)
        if (whole.code == code) return W(whole.text[lang]);
    // Both operands are arrays of the same type, so dip refers to one of the two constants without
    // copying it.
    const auto& dip = type.dip == Dip::On ? kDipOn : kDipOff;
    // The first part is made a std::string so that + joins text, since two character pointers
    // cannot be added. W() then converts the finished string in one go.
    return W(std::string(type.description[lang]) + dip[lang] + kOffsetLine[lang]);
}

CqJaiConfig::CqJaiConfig(CWnd* parent) : CDialogEx(IDD_QJ_AI_CONFIG, parent) {
    ON_CBN_SELCHANGE(IDC_QJ_AI_TYPE, &CqJaiConfig::OnCbnSelchangeAiType);
    // The accept button is tied to OnOK explicitly through its own control id; without this line a
    // click on it would not be routed there by this class.
    ON_BN_CLICKED(IDC_QJ_AI_OK, &CqJaiConfig::OnOK);
}

// Moves three values between controls and members, in the direction that pDX carries. DDX_CBIndex
// stores the zero-based selection, which works as a type code only while the combo box keeps the
// items in the order they were added; a sorting style on the control would break that link.
void CqJaiConfig::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_QJ_AI_NUMBER, m_inputNumber);
    DDX_Text(pDX, IDC_QJ_AI_CALIBRATION, m_calibration);
    DDX_CBIndex(pDX, IDC_QJ_AI_TYPE, m_aiType);
}

BOOL CqJaiConfig::OnInitDialog() {
    // The items must be in the combo box before CDialogEx::OnInitDialog runs, because that call
    // transfers m_aiType into the selection. With an empty list the selection would not take, and
    // the later read-back would replace the stored type with -1.
    if (auto* types = dynamic_cast<CComboBox*>(GetDlgItem(IDC_QJ_AI_TYPE))) {
        // Clears entries that may have come with the control; a single one left in front would
        // shift each index against its type code.
        types->ResetContent();
        for (const std::string& item : AiTypeItems())
            types->AddString(item);
    }
    CDialogEx::OnInitDialog();
    SetWindowText(Tr6(kTitle));
    SetDlgItemText(IDC_QJ_AI_TYPE_LABEL, Tr6(kTypeLabel));
    SetDlgItemText(IDCANCEL, Tr6(kExit));
    // Setting the selection from code raises no CBN_SELCHANGE, so the handler is called directly
    // to show the label and help of the initial type. It has to follow the base class call: the
    // handler reads the controls back into the members, and before that call the controls do not
    // yet hold the caller's values.
    OnCbnSelchangeAiType();
    return TRUE;
}

void CqJaiConfig::OnCbnSelchangeAiType() {
    // Reads the number and calibration fields along with the combo box, so a calibration typed
    // before the type was changed reaches its member. If the transfer fails, for instance on a
    // number that cannot be parsed, the two texts below stay as they were.
    if (!UpdateData(TRUE)) return;
    // Only the label follows the new type; the calibration number is left as entered. A 25 typed
    // as a multiplier is still 25 after switching to a temperature sensor, now labelled as an
    // offset.
    SetDlgItemText(IDC_QJ_AI_VALUE_KIND, Tr6(AiTypeIsMultiplier(m_aiType) ? kMultiplier : kOffset));
    SetDlgItemText(IDC_QJ_AI_HELP, AiTypeHelp(m_aiType, g_language));
}
