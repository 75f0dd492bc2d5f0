/*
 * Holds the fixed tables and texts behind the analog input calibration, and turns a type code, an
 * NTC index or a pair of transformer currents into text or constants. A type code is a row number
 * shared by two parallel tables, one with names and flags and one with help texts, so a row moved
 * in one must move in the other. Both are built on first use, while the remaining constants are
 * set up at program start. The listing, help and label lookups test the code and answer with a
 * fallback; the bare row lookups throw. Text rows run Spanish, English, French, German, Italian,
 * Dutch.
 */
#include "views/CalibAITables.h"

#include <cmath>

#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"

namespace {

// Length to which an identifier is filled with spaces before the slashes of its list entry. It
// counts std::string elements, not visible characters. The longest identifier as written,
// NTC_20K_TSAPA20x_12V_°C, has 23 characters; one of 24 or more gets no space at all before the
// slashes.
constexpr std::size_t kIdentifierWidth = 24;
// Ten characters long with its trailing spaces, the same as the listing text of each row in
// InputTypes, so the value column stays in place for an input whose code has no row.
constexpr const char* kUnknownListing = "Uknown ?  ";

// The row number is the type code itself, as the device reports it and as the calibration file
// stores it. Inserting, removing or reordering rows would therefore give a new meaning to codes
// already saved; a new type belongs at the end, with its help text at the same position in
// HelpTexts.
const std::array<InputType, kInputTypeCount>& InputTypes() {
    // Each row gives identifier, description, listing text and the multiplier flag. The flag is
    // set for rows 4, 5, 9 and 13 and picks the label in ValueLabel. The listing text is written
    // ten characters wide, trailing spaces included. Too many rows fail to compile, but too few
    // would go unnoticed: std::array fills the rest with empty rows.
    static const std::array<InputType, kInputTypeCount> types = {{
        {"12bit_ADC", "ADC 12-bits : 0 - 4095", "ADC-12 bit", false},
        {W("1kNI_°C"), W("1000 ohms Nickel (°C) TE-6x00 JCI, 5.4  ohms/°C 1000 Ohms @ 21 °C"),
         W("Ni  1K °C "), false},
        {W("1kSI_°C"), W("1000 ohms Silicon (°C) KYT81-110 DK, 7.7  ohms/°C 1000 Ohms @ 25 °C"),
         W("Si  1K °C "), false},
        {W("1kA99_°C"), W("1000 ohms A99 JCI (°C), 7.7  ohms/°C 1000 Ohms @ 21 °C"), W("A99 1K °C "), false},
        {"0_10_Vdc", "0-10 Vdc or 0-20 mA @250 ohms", "0-10 vdc  ", true},
        {"4_20_mA", "4-20mA @ 250 ohms or 2-10 Vdc", "4-20 ma.  ", true},
        {W("1kNI_°F"), W("1000 ohms Nickel (°F) TE-6x00 JCI"), W("Ni  1K °F "), false},
        {W("1kSI_°F"), W("1000 ohms Silicon (°F) KYT81-110 DK"), W("Si  1K °F "), false},
        {W("1kA99_°F"), W("1000 ohms A99 JCI (°F)"), W("A99 1K °F "), false},
        {"RATIOMETRIC", "Ratiometric 0-100% = 10-90 FSR = 0.5-4.5 VDC", "Ratiom. 5V", true},
        {W("THERMOCOUPLE_J_°C"), W("Thermocouple type J, 51.7 uV/°C x191 amp"), "Term.typ.J", false},
        {W("THERMOCOUPLE_K_°C"), W("Thermocouple type K, 40.6 uV/°C x191 amp"), "Term.typ.K", false},
        {W("NTC_10K_III_12V_°C"), W("NTC 10K Ohms Type III @ 25°C"), W("NTC 10K °C"), false},
        {"CT_1000:1", "CT current transformer TQ8-SF 1000:1 ratio", "TC_1000:1 ", true},
        {W("1K_PTC_0°C"), W("Dwyer PT1000 at 0°C TE-DFN-E, 3.89 ohms/°C 1000 Ohms @ 0 °C"), W("DWYR 1K °C"),
         false},
        {W("1K_PTC_32°F"), W("Dwyer PT1000 at 0°C TE-DFN-E result in °F"), W("DWYR 1K °F"), false},
        {W("NTC_10K_III_12V_°F"), W("NTC 10K Ohms Type III @ 77°F"), W("NTC 10K °F"), false},
        {W("NTC_20K_TSAPA20x_12V_°C"), W("NTC Greystone  20K Ohms @ 25°C in °C"), W("NTC 20K °C"), false},
        {"OHMS_12V", "Measures Ohms, other side connected to +12V ref", "OHMS_12V  ", false},
        {"OHMS_5VPU", "Measures Ohms, other side connected to 0V, using internal 5V pull up", "OHMS_5VPU ",
         false},
        {"NTC_CURVE_A_12V", "NTC using curve A constants, other side connected to +12V ref", "NTC A 12V ",
         false},
        {"NTC_CURVE_A_5VPU",
         "NTC using curve A constants, other side connected to 0V, using internal 5V pull up", "NTC A 5VPU",
         false},
        {"NTC_CURVE_B_12V", "NTC using curve B constants, other side connected to +12V ref", "NTC B 12V ",
         false},
        {"NTC_CURVE_B_5VPU",
         "NTC using curve B constants, other side connected to 0V, using internal 5V pull up", "NTC B 5VPU",
         false},
    }};
    // The table has static storage, so references into it stay valid after the call and callers
    // may keep them until the program ends. It is built once, on the first call.
    return types;
}

// Help texts by type: what the sensor is, the DIP switch, how the value acts.
const std::array<Texts6, kInputTypeCount>& HelpTexts() {
    // The sentences most help texts end with, in each language.
    static const Texts6 kOn = {"El DIP-SW debe estar en ON. \n",  "The DIP-SW must be ON. \n",
                               "Le DIP-SW doit être sur ON. \n",  "Der DIP-SW muss auf ON stehen. \n",
                               "Il DIP-SW deve essere su ON. \n", "De DIP-SW moet op ON staan. \n"};
    // Like the other shared sentences, this one is kept as plain source text and has not gone
    // through W; join applies W after everything is put together. Wrapping a sentence here as well
    // would send it through W twice.
    static const Texts6 kOff = {"El DIP-SW debe estar en OFF. \n",  "The DIP-SW must be OFF. \n",
                                "Le DIP-SW doit être sur OFF. \n",  "Der DIP-SW muss auf OFF stehen. \n",
                                "Il DIP-SW deve essere su OFF. \n", "De DIP-SW moet op OFF staan. \n"};
    // The closing sentence that sensor adds, so it ends the help of the 1000 ohm sensors and the
    // two thermocouples. The NTC and resistance types use the slightly different kOffsetTo.
    static const Texts6 kOffsetFrom = {
        "El valor de offset se suma o se resta del valor leído.",
        "The offset value is added or subtracted from the read value.",
        "La valeur d'offset est ajoutée à la valeur lue ou soustraite de celle-ci.",
        "Der Offsetwert wird zum gelesenen Wert addiert oder davon subtrahiert.",
        "Il valore di offset viene sommato o sottratto dal valore letto.",
        "De offsetwaarde wordt bij de gelezen waarde opgeteld of ervan afgetrokken.",
    };
    // Closing sentence of the rows composed directly with join: codes 12 and 16 to 23. It has no
    // line break at its end because nothing follows it.
    static const Texts6 kOffsetTo = {
        "El valor de offset se suma o se resta al valor.",
        "The offset value is added or subtracted to the value.",
        "La valeur d'offset est ajoutée ou soustraite à la valeur.",
        "Der Offsetwert wird zum Wert addiert oder davon subtrahiert.",
        "Il valore di offset viene sommato o sottratto al valore.",
        "De offsetwaarde wordt bij de waarde opgeteld of ervan afgetrokken.",
    };
    // First line of each 1000 ohm sensor text. The temperature helper copies it and adds the
    // reference temperature and the material, so the trailing space and line break put those on
    // the second line.
    static const Texts6 kTemp = {"Sensor de temperatura 1000 ohmios \n", "Temperature Sensor 1000 Ohms \n",
                                 "Capteur de température 1000 ohms \n",  "Temperaturfühler 1000 Ohm \n",
                                 "Sensore di temperatura 1000 ohm \n",   "Temperatuursensor 1000 ohm \n"};
    // Wiring line for the fixed NTC types, codes 12, 16 and 17.
    static const Texts6 kSide12 = {
        "Conecte un lado del sensor a +12 vdc \n",    "Connect one side of the sensor to +12 vdc \n",
        "Raccordez un côté du capteur à +12 vdc \n",  "Eine Seite des Fühlers an +12 VDC anschließen \n",
        "Collegare un lato del sensore a +12 vdc \n", "Sluit één kant van de sensor aan op +12 vdc \n"};
    // Wiring line for codes 18, 20 and 22, the resistance and curve types fed from 12 V. These go
    // with the DIP switch at OFF.
    static const Texts6 kSide12V = {
        "Conecte un lado del sensor a 12Vdc\n",    "Connect one side of the sensor to 12Vdc\n",
        "Raccordez un côté du capteur à 12Vdc\n",  "Eine Seite des Fühlers an 12Vdc anschließen\n",
        "Collegare un lato del sensore a 12Vdc\n", "Sluit één kant van de sensor aan op 12Vdc\n"};
    // Wiring line for codes 19, 21 and 23, which use the internal 5 V pull-up. These go with the
    // DIP switch at ON, the opposite of the 12 V variants, so the wiring line and the switch line
    // of a row must be changed together.
    static const Texts6 kSide0V = {
        "Conecte un lado del sensor a 0V\n",    "Connect one side of the sensor to 0V\n",
        "Raccordez un côté du capteur à 0V\n",  "Eine Seite des Fühlers an 0V anschließen\n",
        "Collegare un lato del sensore a 0V\n", "Sluit één kant van de sensor aan op 0V\n"};
    // Builds one help text per language from a heading and shared sentences. The heading is the
    // second argument yet comes first in the result: join({&kSide12, &kOff, &kOffsetTo}, head)
    // gives head, wiring, switch position, offset rule. The parts follow in list order and bring
    // their own line breaks; nothing is inserted between them.
    auto join = [](std::initializer_list<const Texts6*> parts, const Texts6& first) {
        // Work on a copy, since the heading and the shared sentences are constant and the
        // sentences are used again by other rows.
        Texts6 text = first;
        // Language by language, so that a German heading only ever receives the German part; this
        // relies on each Texts6 having its languages in the same order.
        for (std::size_t l = 0; l < 6; ++l)
            for (const Texts6* part : parts)
                text[l] += (*part)[l];
        // W is applied once to the finished text, after the last part is added. Doing it earlier
        // would leave the heading converted and the appended sentences not.
        for (std::string& t : text)
            t = W(t);
        // Returned by value, so the finished row owns its strings and keeps no pointer to the
        // parts it was made from.
        return text;
    };
    // Common ending for sensors whose value is an offset to the reading: switch position first,
    // then the offset sentence. Temperature sensors pass true for ON, the two thermocouples pass
    // false for OFF.
    auto sensor = [&](const Texts6& head, bool dipOn) {
        // Only addresses of function statics go into the list, so the pointers are valid for the
        // whole of the join call.
        return join({dipOn ? &kOn : &kOff, &kOffsetFrom}, head);
    };
    // Composes the text of a 1000 ohm sensor from just the part that differs. For code 1 in
    // English the result is "Temperature Sensor 1000 Ohms", "@ 21 °C Nickel.", "The DIP-SW must be
    // ON." and the offset sentence, each on its own line.
    auto temperature = [&](const Texts6& where) {
        // A copy again: appending to kTemp itself would not compile, and the same first line is
        // needed for eight rows.
        Texts6 head = kTemp;
        // Both pieces are still unconverted here. No W call belongs in this loop, because the text
        // goes on through sensor to join, which makes it.
        for (std::size_t l = 0; l < 6; ++l)
            head[l] += where[l];
        // The switch position is fixed at ON for this whole family; a 1000 ohm sensor that needed
        // OFF would have to call sensor directly.
        return sensor(head, true);
    };
    // For texts written out in full that share no sentence with the others. It does only the W
    // step that join does at its end, so its result must not be handed to join as a heading.
    auto plain = [](const Texts6& text) {
        // Starts as six empty strings, each of which is assigned in the loop.
        Texts6 converted;
        // The input is constant and comes from a temporary list, so the result goes into a
        // separate row rather than replacing the text in place.
        for (std::size_t l = 0; l < 6; ++l)
            converted[l] = W(text[l]);
        // As with join, what leaves here is ready for the table and gets no further W call.
        return converted;
    };
    // Row n must describe row n of InputTypes, since InputTypeHelp uses the same code as index.
    // The helpers run only while this table is built, on the first call; later calls return the
    // finished rows. Several texts contain a bare percent sign, as in "0-100%", so they are to be
    // shown as they are and never used as a format string.
    static const std::array<Texts6, kInputTypeCount> texts = {
        plain(
            {"Muestra directamente el valor del convertidor analógico / digital de 12 bits. \nEl DIP-SW debe "
             "estar "
             "en OFF. \nValor ADC: \n0 a 4095 de 0 a 15.3 vdc. \nEl valor de calibración  no se usa",
             "Displays the value of the 12-bit analog / digital converter directly. \nThe DIP-SW must be "
             "OFF. "
             "\nADC value: \n0 to 4095 from 0 to 15.3 vdc. \nThe calibration  value is not used",
             "Affiche directement la valeur du convertisseur analogique / numérique 12 bits. \nLe DIP-SW "
             "doit être "
             "sur OFF. \nValeur ADC : \n0 à 4095 de 0 à 15.3 vdc. \nLa valeur de calibration  n'est pas "
             "utilisée",
             "Zeigt den Wert des 12-Bit-Analog/Digital-Wandlers direkt an. \nDer DIP-SW muss auf OFF stehen. "
             "\nADC-Wert: \n0 bis 4095 von 0 bis 15.3 VDC. \nDer Kalibrierwert  wird nicht verwendet",
             "Mostra direttamente il valore del convertitore analogico / digitale a 12 bit. \nIl DIP-SW deve "
             "essere "
             "su OFF. \nValore ADC: \n0 a 4095 da 0 a 15.3 vdc. \nIl valore di calibrazione  non è usato",
             "Toont rechtstreeks de waarde van de 12-bits analoog / digitaal omzetter. \nDe DIP-SW moet op "
             "OFF "
             "staan. \nADC-waarde: \n0 tot 4095 van 0 tot 15.3 vdc. \nDe kalibratiewaarde  wordt niet "
             "gebruikt"}),
        temperature({"@ 21 °C Níquel. \n", "@ 21 °C Nickel. \n", "@ 21 °C Nickel. \n", "@ 21 °C Nickel. \n",
                     "@ 21 °C Nichel. \n", "@ 21 °C Nikkel. \n"}),
        temperature({"@ 21 °C Silicio. \n", "@ 21 °C Silicone. \n", "@ 21 °C Silicium. \n",
                     "@ 21 °C Silizium. \n", "@ 21 °C Silicio. \n", "@ 21 °C Silicium. \n"}),
        temperature({"@ 21 °C A99. \n", "@ 21 °C A99. \n", "@ 21 °C A99. \n", "@ 21 °C A99. \n",
                     "@ 21 °C A99. \n", "@ 21 °C A99. \n"}),
        plain(
            {"Entrada de tensión 0 a 15 vdc. \nEl DIP-SW debe estar en OFF. \nEl valor de ajuste es un "
             "multiplicador, x1 dará directamente la lectura de tensión \nAjuste este valor para obtener el "
             "valor "
             "real del transductor. \n\n(También puede usarse para señales de 0-20 ma con una resistencia de "
             "carga "
             "de 250 ohmios.) \nEn este caso el multiplicador x20 da un valor de 0-100% para un rango de "
             "entrada "
             "de 0-20 ma.",
             "Voltage input 0 to 15 vdc. \nThe DIP-SW must be OFF. \nThe setting value is a multiplier, x1 "
             "will "
             "give the voltage reading directly \nAdjust this value to obtain the actual value of the "
             "transducer. "
             "\n\n(It can also be used for 0-20 ma signals using 250 ohm load resistor.) \nFor this case the "
             "x20 "
             "multiplier is for a value of 0-100% for an input range of 0-20 ma.",
             "Entrée de tension 0 à 15 vdc. \nLe DIP-SW doit être sur OFF. \nLa valeur de réglage est un "
             "multiplicateur, x1 donne directement la tension lue \nAjustez cette valeur pour obtenir la "
             "valeur "
             "réelle du transducteur. \n\n(Elle peut aussi servir pour des signaux 0-20 ma avec une "
             "résistance de "
             "charge de 250 ohms.) \nDans ce cas le multiplicateur x20 donne une valeur de 0-100% pour une "
             "plage "
             "d'entrée de 0-20 ma.",
             "Spannungseingang 0 bis 15 VDC. \nDer DIP-SW muss auf OFF stehen. \nDer Einstellwert ist ein "
             "Multiplikator, x1 ergibt direkt die gelesene Spannung \nPassen Sie diesen Wert an, um den "
             "tatsächlichen Wert des Messumformers zu erhalten. \n\n(Auch für 0-20-mA-Signale mit einem "
             "250-Ohm-Lastwiderstand verwendbar.) \nIn diesem Fall ergibt der Multiplikator x20 einen Wert "
             "von "
             "0-100% für einen Eingangsbereich von 0-20 mA.",
             "Ingresso in tensione da 0 a 15 vdc. \nIl DIP-SW deve essere su OFF. \nIl valore impostato è un "
             "moltiplicatore, x1 dà direttamente la tensione letta \nRegolare questo valore per ottenere il "
             "valore "
             "reale del trasduttore. \n\n(Si può usare anche per segnali 0-20 ma con una resistenza di "
             "carico da "
             "250 ohm.) \nIn questo caso il moltiplicatore x20 dà un valore di 0-100% per un campo di "
             "ingresso di "
             "0-20 ma.",
             "Spanningsingang 0 tot 15 vdc. \nDe DIP-SW moet op OFF staan. \nDe instelwaarde is een "
             "vermenigvuldiger, x1 geeft de spanning rechtstreeks \nPas deze waarde aan om de werkelijke "
             "waarde "
             "van de transducer te krijgen. \n\n(Ook bruikbaar voor 0-20 ma-signalen met een "
             "belastingsweerstand "
             "van 250 ohm.) \nIn dat geval geeft de vermenigvuldiger x20 een waarde van 0-100% voor een "
             "ingangsbereik van 0-20 ma."}),
        plain({"Entrada de miliamperios sobre resistencia de carga de 250 ohmios \nEl DIP-SW debe estar en "
               "OFF. \nEl "
               "valor es un multiplicador, x25 leerá 0-100% con un rango de entrada de 4-20 ma. NAjuste este "
               "valor "
               "para obtener el valor real del transductor.",
               "Milliamperes input on 250 Ohms load resistor \nThe DIP-SW must be OFF. \nThe set value is a "
               "multiplier, x25 will read 0-100% with an input range of 4-20 ma. NAdjust this value to "
               "obtain the "
               "actual value of the transducer.",
               "Entrée en milliampères sur résistance de charge de 250 ohms \nLe DIP-SW doit être sur OFF. "
               "\nLa "
               "valeur est un multiplicateur, x25 lit 0-100% pour une plage d'entrée de 4-20 ma. NAjustez "
               "cette "
               "valeur pour obtenir la valeur réelle du transducteur.",
               "Milliampere-Eingang an 250-Ohm-Lastwiderstand \nDer DIP-SW muss auf OFF stehen. \nDer Wert "
               "ist ein "
               "Multiplikator, x25 liest 0-100% bei einem Eingangsbereich von 4-20 mA. NPassen Sie diesen "
               "Wert an, "
               "um den tatsächlichen Wert des Messumformers zu erhalten.",
               "Ingresso in milliampere su resistenza di carico da 250 ohm \nIl DIP-SW deve essere su OFF. "
               "\nIl "
               "valore è un moltiplicatore, x25 legge 0-100% con un campo di ingresso di 4-20 ma. NRegolare "
               "questo "
               "valore per ottenere il valore reale del trasduttore.",
               "Milliampère-ingang over belastingsweerstand van 250 ohm \nDe DIP-SW moet op OFF staan. \nDe "
               "waarde "
               "is een vermenigvuldiger, x25 leest 0-100% bij een ingangsbereik van 4-20 ma. NPas deze "
               "waarde aan "
               "om de werkelijke waarde van de transducer te krijgen."}),
        temperature({"70 °F Níquel. \n", "70 °F Nickel. \n", "70 °F Nickel. \n", "70 °F Nickel. \n",
                     "70 °F Nichel. \n", "70 °F Nikkel. \n"}),
        temperature({"70 °F Silicio. \n", "70 °F Silicone. \n", "70 °F Silicium. \n", "70 °F Silizium. \n",
                     "70 °F Silicio. \n", "70 °F Silicium. \n"}),
        temperature({"70 °F A99. \n", "70 °F A99. \n", "70 °F A99. \n", "70 °F A99. \n", "70 °F A99. \n",
                     "70 °F A99. \n"}),
        plain(
            {"Sensor ratiométrico con entrada de \n0.5 a 4.5 vdc \nEl DIP-SW debe estar en OFF. \nEl valor "
             "es un "
             "multiplicador, x25 dará la lectura 0-100% con un rango de entrada de 0.5 a 4.5 vdc . \nAjuste "
             "este "
             "valor para obtener el valor real del transductor.",
             "Ratiometric sensor with input of \n0.5 to 4.5 vdc \nThe DIP-SW must be OFF. \nThe set value is "
             "a "
             "multiplier, x25 will give the 0-100% reading with an input range of 0.5 to 4.5 vdc . \nAdjust "
             "this "
             "value to obtain the actual value of the transducer.",
             "Capteur ratiométrique avec une entrée de \n0.5 à 4.5 vdc \nLe DIP-SW doit être sur OFF. \nLa "
             "valeur "
             "est un multiplicateur, x25 donne la lecture 0-100% pour une plage d'entrée de 0.5 à 4.5 vdc . "
             "\nAjustez cette valeur pour obtenir la valeur réelle du transducteur.",
             "Ratiometrischer Fühler mit einem Eingang von \n0.5 bis 4.5 VDC \nDer DIP-SW muss auf OFF "
             "stehen. "
             "\nDer Wert ist ein Multiplikator, x25 ergibt 0-100% bei einem Eingangsbereich von 0.5 bis 4.5 "
             "VDC . "
             "\nPassen Sie diesen Wert an, um den tatsächlichen Wert des Messumformers zu erhalten.",
             "Sensore raziometrico con ingresso da \n0.5 a 4.5 vdc \nIl DIP-SW deve essere su OFF. \nIl "
             "valore è "
             "un moltiplicatore, x25 dà la lettura 0-100% con un campo di ingresso da 0.5 a 4.5 vdc . "
             "\nRegolare "
             "questo valore per ottenere il valore reale del trasduttore.",
             "Ratiometrische sensor met een ingang van \n0.5 tot 4.5 vdc \nDe DIP-SW moet op OFF staan. \nDe "
             "waarde is een vermenigvuldiger, x25 geeft 0-100% bij een ingangsbereik van 0.5 tot 4.5 vdc . "
             "\nPas "
             "deze waarde aan om de werkelijke waarde van de transducer te krijgen."}),
        sensor({"Termopar tipo J, 51.7 uV / ° C \nUse amplificador x191. \n",
                "Thermocouple type J, 51.7 uV / ° C \nUse x191 amplifier. \n",
                "Thermocouple type J, 51.7 uV / ° C \nUtilisez l'amplificateur x191. \n",
                "Thermoelement Typ J, 51.7 uV / ° C \nVerstärker x191 verwenden. \n",
                "Termocoppia tipo J, 51.7 uV / ° C \nUsare l'amplificatore x191. \n",
                "Thermokoppel type J, 51.7 uV / ° C \nGebruik versterker x191. \n"},
               false),
        sensor({"Termopar tipo K, 40.6 uV / ° C \nUse amplificador x191. \n",
                "Thermocouple type K, 40.6 uV / ° C \nUse x191 amplifier. \n",
                "Thermocouple type K, 40.6 uV / ° C \nUtilisez l'amplificateur x191. \n",
                "Thermoelement Typ K, 40.6 uV / ° C \nVerstärker x191 verwenden. \n",
                "Termocoppia tipo K, 40.6 uV / ° C \nUsare l'amplificatore x191. \n",
                "Thermokoppel type K, 40.6 uV / ° C \nGebruik versterker x191. \n"},
               false),
        join({&kSide12, &kOff, &kOffsetTo},
             {"NTC 10K ohmios Tipo-III @ 25 ° C Tipo III \n", "NTC 10K Ohms Type-III @ 25 ° C Type III \n",
              "NTC 10K ohms Type-III @ 25 ° C Type III \n", "NTC 10K Ohm Typ-III @ 25 ° C Typ III \n",
              "NTC 10K ohm Tipo-III @ 25 ° C Tipo III \n", "NTC 10K ohm Type-III @ 25 ° C Type III \n"}),
        plain(
            {"Transformador de corriente con relación 1000: 1, introduzca el valor de amperios por voltio "
             "\nPor "
             "ejemplo, para un modelo AC1100 de 100 amperios que da 10 voltios @ 100 amperios, el valor del "
             "multiplicador será 10.\n(1 Vrms @ 10 amperios).",
             "Current transformer with 1000: 1 ratio, enter the amperes value per volts \nFor example, for a "
             "100 "
             "amp amperes model AC1100 that will give 10 volts @ 100 amperes, the multiplier value will be "
             "10.\n(1 Vrms @ 10 amps).",
             "Transformateur de courant de rapport 1000: 1, entrez la valeur en ampères par volt \nPar "
             "exemple, "
             "pour un modèle AC1100 de 100 ampères qui donne 10 volts @ 100 ampères, la valeur du "
             "multiplicateur "
             "sera 10.\n(1 Vrms @ 10 ampères).",
             "Stromwandler mit Übersetzung 1000: 1, geben Sie den Wert in Ampere pro Volt ein \nZum Beispiel "
             "ergibt "
             "ein 100-Ampere-Modell AC1100, das 10 Volt @ 100 Ampere liefert, den Multiplikatorwert 10.\n(1 "
             "Vrms "
             "@ 10 Ampere).",
             "Trasformatore di corrente con rapporto 1000: 1, inserire il valore in ampere per volt \nAd "
             "esempio, "
             "per un modello AC1100 da 100 ampere che dà 10 volt @ 100 ampere, il valore del moltiplicatore "
             "sarà "
             "10.\n(1 Vrms @ 10 ampere).",
             "Stroomtransformator met verhouding 1000: 1, voer de waarde in ampère per volt in "
             "\nBijvoorbeeld, "
             "voor een model AC1100 van 100 ampère dat 10 volt @ 100 ampère geeft, is de vermenigvuldiger "
             "10.\n(1 Vrms @ 10 ampère)."}),
        temperature({"@ 0 °C Dwyer TE-IBG-E0444-12. \n", "@ 0 °C Dwyer TE-IBG-E0444-12. \n",
                     "@ 0 °C Dwyer TE-IBG-E0444-12. \n", "@ 0 °C Dwyer TE-IBG-E0444-12. \n",
                     "@ 0 °C Dwyer TE-IBG-E0444-12. \n", "@ 0 °C Dwyer TE-IBG-E0444-12. \n"}),
        temperature({"@ 0 °C (en °F) Dwyer TE-IBG-E0444-12. \n", "@ 0 °C (in °F) Dwyer TE-IBG-E0444-12. \n",
                     "@ 0 °C (en °F) Dwyer TE-IBG-E0444-12. \n", "@ 0 °C (in °F) Dwyer TE-IBG-E0444-12. \n",
                     "@ 0 °C (in °F) Dwyer TE-IBG-E0444-12. \n", "@ 0 °C (in °F) Dwyer TE-IBG-E0444-12. \n"}),
        join({&kSide12, &kOff, &kOffsetTo}, {"NTC 10K ohmios Tipo-III @ 25 ° C (en °F) Tipo III \n",
                                             "NTC 10K Ohms Type-III @ 25 ° C (in °F) Type III \n",
                                             "NTC 10K ohms Type-III @ 25 ° C (en °F) Type III \n",
                                             "NTC 10K Ohm Typ-III @ 25 ° C (in °F) Typ III \n",
                                             "NTC 10K ohm Tipo-III @ 25 ° C (in °F) Tipo III \n",
                                             "NTC 10K ohm Type-III @ 25 ° C (in °F) Type III \n"}),
        join({&kSide12, &kOff, &kOffsetTo}, {"NTC Greystone TSAPA20x 20K ohmios @ 25 ° C (en °C) \n",
                                             "NTC Greystone TSAPA20x 20K Ohms @ 25 ° C (in °C) \n",
                                             "NTC Greystone TSAPA20x 20K ohms @ 25 ° C (en °C) \n",
                                             "NTC Greystone TSAPA20x 20K Ohm @ 25 ° C (in °C) \n",
                                             "NTC Greystone TSAPA20x 20K ohm @ 25 ° C (in °C) \n",
                                             "NTC Greystone TSAPA20x 20K ohm @ 25 ° C (in °C) \n"}),
        join({&kSide12V, &kOff, &kOffsetTo},
             {"Ohmios (resistencia) 12V\n", "Ohms (resistance) 12V\n", "Ohms (résistance) 12V\n",
              "Ohm (Widerstand) 12V\n", "Ohm (resistenza) 12V\n", "Ohm (weerstand) 12V\n"}),
        join({&kSide0V, &kOn, &kOffsetTo},
             {"Ohmios (resistencia) PU-5V\n", "Ohms (resistance) PU-5V\n", "Ohms (résistance) PU-5V\n",
              "Ohm (Widerstand) PU-5V\n", "Ohm (resistenza) PU-5V\n", "Ohm (weerstand) PU-5V\n"}),
        join({&kSide12V, &kOff, &kOffsetTo},
             {"NTC con ajustes de la curva A 12V\n", "NTC use curve A settings 12V\n",
              "NTC avec les réglages de la courbe A 12V\n", "NTC mit den Einstellungen der Kurve A 12V\n",
              "NTC con le impostazioni della curva A 12V\n", "NTC met de instellingen van curve A 12V\n"}),
        join({&kSide0V, &kOn, &kOffsetTo},
             {"NTC con ajustes de la curva A PU-5V\n", "NTC use curve A settings PU-5V\n",
              "NTC avec les réglages de la courbe A PU-5V\n", "NTC mit den Einstellungen der Kurve A PU-5V\n",
              "NTC con le impostazioni della curva A PU-5V\n",
              "NTC met de instellingen van curve A PU-5V\n"}),
        join({&kSide12V, &kOff, &kOffsetTo},
             {"NTC con ajustes de la curva B 12V\n", "NTC use curve B settings 12V\n",
              "NTC avec les réglages de la courbe B 12V\n", "NTC mit den Einstellungen der Kurve B 12V\n",
              "NTC con le impostazioni della curva B 12V\n", "NTC met de instellingen van curve B 12V\n"}),
        join({&kSide0V, &kOn, &kOffsetTo},
             {"NTC con ajustes de la curva B PU-5V\n", "NTC use curve B settings PU-5V\n",
              "NTC avec les réglages de la courbe B PU-5V\n", "NTC mit den Einstellungen der Kurve B PU-5V\n",
              "NTC con le impostazioni della curva B PU-5V\n",
              "NTC met de instellingen van curve B PU-5V\n"}),
    };
    // Returns the table itself, not a copy, so a lookup costs no copying of the 24 rows of six
    // strings.
    return texts;
}

// Shown by InputTypeHelp for a code without a row, for example 65535 from an input whose memory is
// erased. Here and in the rows below, W is called on each literal with characters outside ASCII,
// while pure ASCII literals are given directly.
const Texts6 kNoType = {
    W("ERROR, entrada analógica sin tipo específico"), "ERROR, analog input without specific type",
    W("ERREUR, entrée analogique sans type défini"),   "FEHLER, Analogeingang ohne bestimmten Typ",
    "ERRORE, ingresso analogico senza tipo specifico", "FOUT, analoge ingang zonder bepaald type"};
// Label for the voltage, 4-20 mA, ratiometric and current transformer types, where the reading is
// multiplied by the value and x1 leaves it unchanged.
const Texts6 kMultiplierLabel = {
    "El valor es un multiplicador (X)",     "The value is a multiplier (X)",
    "La valeur est un multiplicateur (X)",  "Der Wert ist ein Multiplikator (X)",
    W("Il valore è un moltiplicatore (X)"), "De waarde is een vermenigvuldiger (X)"};
// Label for every other code, including codes that have no row. The neutral value of an offset is
// 0, not 1, so the same stored number means something quite different under the two labels.
const Texts6 kOffsetLabel = {"El valor es un offset (+/-)",    "The value is an offset (+/-)",
                             "La valeur est un offset (+/-)",  "Der Wert ist ein Offset (+/-)",
                             W("Il valore è un offset (+/-)"), "De waarde is een offset (+/-)"};

// Steinhart-Hart constants in the order A, B, C, for resistance in ohms and temperature in kelvin:
// 1/T = A + B ln R + C (ln R)^3. Check for the first row at 10000 ohms: ln R is 9.2103, the terms
// are 0.0010296, 0.0022014 and 0.0001230, their sum is 0.0033540, so T is 298.15 K or 25 °C.
// Swapping two constants still passes NtcConstantValid, so the order has to be kept by hand.
const std::array<NtcType, kNtcTypeCount> kNtcTypes = {{
    {"10K - type III", {0.00102962751f, 0.000239009576f, 1.5746411e-7f}},
    {"10K - type II", {0.00112712185f, 0.00023443815f, 8.6571056e-8f}},
    {"10K - Littlefuse", {0.00107847201f, 0.000242864902f, 4.950102e-8f}},
    {"20K - Dwyer", {0.0011547826f, 0.000212605941f, 9.6459516e-8f}},
    {"5K - 3980", {0.00127630925f, 0.000237611443f, 8.7276625e-8f}},
    {"3K", {0.00140193047f, 0.00023751134f, 9.8364374e-8f}},
    {"3K - 3988", {0.00140087027f, 0.000237682878f, 9.775409e-8f}},
    {"1K - 1011", {0.00165139756f, 0.000241448943f, 1.05420995e-7f}},
}};

} // namespace

// Strict lookup for callers that know the code has a row. A code read from the device may not, so
// such callers test the range first, as ListingAbbreviation and ValueLabel do.
const InputType& InputTypeInfo(int code) {
    // The cast turns a negative code into a very large index, so at() throws std::out_of_range for
    // -1 just as it does for 24 or 65535. One check covers both ends.
    return InputTypes().at(static_cast<std::size_t>(code));
}

// Composes the line for one type as identifier, filling, slashes and description. Code 0 has a 9
// character identifier, so 15 spaces are added and the result is "12bit_ADC", the spaces, then "//
// ADC 12-bits : 0 - 4095". A code without a row throws from InputTypeInfo, so a loop over the
// types must stop at kInputTypeCount.
std::string InputTypeEntry(int code) {
    // A reference is enough because the row outlives the call.
    const InputType& type = InputTypeInfo(code);
    // The identifier is copied before filling it up; the row in the table must stay as it is for
    // other uses.
    std::string entry = type.identifier;
    // The two thermocouple rows are separated by two tabs instead of spaces, so where their
    // description starts depends on the tab stops of the control or editor. For the others, the
    // size test also protects the subtraction: it is unsigned, and for an identifier longer than
    // 24 it would wrap to a huge count and make append throw.
    if (code == 10 || code == 11)
        entry += "\t\t";
    else if (entry.size() < kIdentifierWidth)
        entry.append(kIdentifierWidth - entry.size(), ' ');
    // The slashes are added to whatever filling was chosen, and so appear even after an identifier
    // that got none.
    return entry + "// " + type.description;
}

// Accepts any int, because the code of an input may be one that the type list does not hold. Code
// 13 gives "TC_1000:1 " with its trailing space; 24, -1 and 65535 give the unknown text.
std::string ListingAbbreviation(int code) {
    // The range test must come first, since InputTypeInfo throws for the codes that should end in
    // the fallback.
    return code >= 0 && code < kInputTypeCount ? InputTypeInfo(code).listing : kUnknownListing;
}

// Like the listing lookup, this takes any int and never throws for a code out of range; the user
// sees the error text in place of a help text.
std::string InputTypeHelp(int code) {
    // This return is what makes the unchecked index below valid: operator[] does no test of its
    // own, and a negative code would be cast to an enormous position.
    if (code < 0 || code >= kInputTypeCount) return Tr6(kNoType);
    // The table holds all six languages, and Tr6 is given the complete row on every call, so no
    // chosen text is stored here.
    return Tr6(HelpTexts()[static_cast<std::size_t>(code)]);
}

// Tells the user how the value field acts for this type. Code 5 (4-20 mA) gives the multiplier
// label and code 12 (an NTC) the offset label; code 65535 also gives the offset label, as there is
// no flag to read.
std::string ValueLabel(int code) {
    // The order of the conditions matters: && stops at the first false one, so InputTypeInfo is
    // reached only with a code that has a row and cannot throw here.
    const bool multiplier = code >= 0 && code < kInputTypeCount && InputTypeInfo(code).multiplier;
    // Both operands are whole six-language rows, so the choice between multiplier and offset is
    // made before the language comes into play.
    return Tr6(multiplier ? kMultiplierLabel : kOffsetLabel);
}

// Strict lookup of a predefined curve, with no fallback row. The dialog's own NTC selections start
// at -1, a value for which this throws, so an index has to be checked before it is passed on.
const NtcType& NtcTypeInfo(int index) {
    // As in InputTypeInfo, the cast makes a negative index too large, so at() rejects both ends of
    // the range.
    return kNtcTypes.at(static_cast<std::size_t>(index));
}

// Range check for a single Steinhart-Hart constant, meant to be applied to A, B and C in turn.
// Both limits are included, so 0 passes; negative numbers and infinities do not. Erased memory is
// caught too: four bytes of 255 form a single that is no number. It checks plausibility only and
// cannot tell whether three constants fit together as a curve.
bool NtcConstantValid(float value) {
    return value >= 0.0f && value <= 1.0f; // false for not a number
}

// Works out load resistor and multiplier for a current transformer, from the primary current in
// amperes and the secondary current in milliamperes. With 100 A and 100 mA it arrives at 100 ohms,
// 1000:1, 10 V, 1 W and a multiplier of 10, the same figure as the example in the help text of
// code 13. Out of range input returns a message in place of the result, through the same string,
// so a caller cannot tell the two apart except by reading it.
std::string CtCalculatorText(unsigned primary, unsigned secondary) {
    // The primary is tested first, so when both currents are out of range only this message
    // appears. Both limits themselves are accepted.
    if (primary < 5 || primary > 600) return " Primary CT current must be:\n\n5 <= Amperes <= 600 )";
    // Besides limiting the choice of resistor, the lower bound keeps the secondary current above
    // zero, which the division by amperes below depends on.
    if (secondary < 20 || secondary > 500) return " Secondary CT current must be:\n\n20 <= mA. <= 500 )";
    // The resistor gets smaller as the current grows, which keeps voltage and heat down. At the
    // top of each step the drop is 10 V (100 mA), 3.75 V (250 mA) and 1.95 V (500 mA), and the
    // power is 1 W, 0.94 W and 0.98 W, so 1 W is never exceeded. Moving a limit or a resistor
    // value means working out these figures again. The limits belong to the lower step: 100 mA
    // still gets 100 ohms, 101 mA gets 15.
    const double burden = secondary <= 100 ? 100.0 : secondary <= 250 ? 15.0 : 3.9;
    // Milliamperes to amperes, so that the formulas below are in one system of units. The divisor
    // is a double; with an integer 1000 every permitted secondary current would become 0.
    const double amperes = secondary / 1000.0;
    // Both currents are in amperes here, so the ratio has no unit: 100 A over 0.1 A is 1000.
    const double ratio = primary / amperes;
    // Ohm's law at the full secondary current, thus the highest voltage the input will see: 0.1 A
    // through 100 ohms is 10 V.
    const double drop = amperes * burden;
    // Amperes in the primary per volt at the input, which is what the value of a transformer type
    // stands for. It equals primary divided by drop: 1000 / 100 is 10, and so is 100 A / 10 V.
    const double multiplier = ratio / burden;
    // Heat in the resistor at full current, voltage times current: 10 V x 0.1 A is 1 W. In the
    // text below, the percent sign of the 1% tolerance is passed as a character argument, since a
    // lone percent sign in the format would start a conversion.
    const double power = amperes * drop;
    // The last line is the largest secondary current, in mA.
    return Format(
        "Multiplier= \t[%1.2f]\nResistor= \t%1.1f ohms\n\t@%1.2f Watts 1%c\nPrim.:Sec. ratio=\t%1.0f:1\n"
        "Max vDrop=\t%1.2f Volts\nMax sec.=\t%1.2f mA",
        multiplier, burden, power, '%', ratio, drop, amperes * 1000.0);
}

// First line of an input's record in the calibration file. The number is filled with zeros to
// three digits, so input 7 gives "[CALIB_AI 007]". It is the input number from 1 to 40, not the
// zero-based object number, and it is not checked here.
std::string CalibRecordLine(int input) {
    return Format("[CALIB_AI %03d]", input);
}

// A namespace-scope const is private to its source file unless an earlier declaration says extern,
// so this text and those after it depend on such a declaration to be usable elsewhere. They also
// hold std::string objects built before main starts, in no fixed order relative to other source
// files, so they must not be read while another file's globals are being initialized.
const Texts6 kCalibTitle = {W("Calibración y configuración de entradas analógicas"),
                            "Analog inputs calibration and configuration",
                            W("Calibration et configuration des entrées analogiques"),
                            W("Kalibrierung und Konfiguration der Analogeingänge"),
                            "Calibrazione e configurazione degli ingressi analogici",
                            "Kalibratie en configuratie van de analoge ingangen"};
const Texts6 kCalibReadCaption = {W("Leer calibración"), "Read calibration",   "Lire la calibration",
                                  "Kalibrierung lesen",  "Leggi calibrazione", "Kalibratie lezen"};
const Texts6 kCalibDocumentCaption = {W("Documentar calibración"), "Document calibration",
                                      "Documenter la calibration", "Kalibrierung dokumentieren",
                                      "Documenta calibrazione",    "Kalibratie documenteren"};
// Names the action of changing the value, unlike kCalibIntegrationLabelCaption, which names the
// value and its unit.
const Texts6 kCalibIntegrationCaption = {W("Cambiar tiempo de integración"),  "Change integration time",
                                         W("Changer le temps d'intégration"), W("Integrationszeit ändern"),
                                         "Cambia tempo di integrazione",      "Integratietijd wijzigen"};
const Texts6 kCalibTypeCaption = {
    W("Seleccione el tipo de entrada analógica"),  "Select type of analog input",
    W("Sélectionnez le type d'entrée analogique"), W("Typ des Analogeingangs wählen"),
    "Selezionare il tipo di ingresso analogico",   "Kies het type analoge ingang"};
const Texts6 kCalibInputCaption = {"Valor actual EA",   "Current value AI",  "Valeur actuelle EA",
                                   "Aktueller Wert AE", "Valore attuale IA", "Huidige waarde AI"};
// The unit is part of the label because the number is a count of 200 ms steps, not seconds: 10
// stands for 2 seconds.
const Texts6 kCalibIntegrationLabelCaption = {
    W("Tiempo de integración (x 200 ms.)"), "Integration time (x 200 ms.)",
    W("Temps d'intégration (x 200 ms.)"),   "Integrationszeit (x 200 ms.)",
    "Tempo di integrazione (x 200 ms.)",    "Integratietijd (x 200 ms.)"};
const Texts6 kCalibCancelCaption = {"Cancelar", "Cancel", "Annuler", "Abbrechen", "Annulla", "Annuleren"};

// Every language contains "2%" as plain text. This is to be displayed as it stands; used as a
// format string, the percent sign and what follows it would be taken for a conversion without an
// argument.
const Texts6 kCalibIntegrationHelp = {
    W("Esta constante de integración se usa para disminuir el peso de las lecturas más recientes de las "
      "entradas "
      "analógicas dentro de la función de suavizado de la entrada. La lectura de la entrada llegará a menos "
      "del 2% "
      "del valor real en el tiempo seleccionado.\n\nCada unidad representa 200 milisegundos."),
    "This integration constant is used to decrease the weighting of the most recent readings of the analog "
    "inputs "
    "inside of the input smoothing function. You can expect your input reading to reach within 2% of the "
    "actual "
    "value in the time selected.\n\nEach unit represents 200 milliseconds.",
    W("Cette constante d'intégration sert à réduire le poids des lectures les plus récentes des entrées "
      "analogiques dans la fonction de lissage de l'entrée. La lecture de l'entrée atteindra 2% de la valeur "
      "réelle "
      "dans le temps choisi.\n\nChaque unité représente 200 millisecondes."),
    W("Diese Integrationskonstante verringert die Gewichtung der jüngsten Messwerte der Analogeingänge in "
      "der "
      "Glättungsfunktion des Eingangs. Der Messwert erreicht in der gewählten Zeit 2% des tatsächlichen "
      "Werts.\n\nJede Einheit entspricht 200 Millisekunden."),
    W("Questa costante di integrazione serve a ridurre il peso delle letture più recenti degli ingressi "
      "analogici "
      "nella funzione di livellamento dell'ingresso. La lettura raggiunge il 2% del valore reale nel tempo "
      "scelto.\n\nOgni unità rappresenta 200 millisecondi."),
    W("Deze integratieconstante verlaagt het gewicht van de meest recente metingen van de analoge ingangen "
      "in de "
      "afvlakfunctie van de ingang. De meting komt binnen 2% van de werkelijke waarde in de gekozen "
      "tijd.\n\nElke eenheid is 200 milliseconden."),
};
// Refers to the type list, whose rows come from kNtcTypes, and to the three reference temperatures
// in both °C and °F. Unlike most rows here, the English text goes through W as well, because it
// contains the degree sign.
const Texts6 kCalibNtcHelp = {
    W("Se admiten tres tipos distintos de NTC desde la v3.08.0\n\nAjuste las constantes A, B, C desde la "
      "lista de "
      "tipos de NTC automáticamente o con las calculadoras de Steinhart-Hart de los enlaces, dando tres "
      "valores de "
      "resistencia para tres temperaturas.\n\nPreferentemente use la resistencia a: -40, 25 y 50 °C (-40, "
      "77, 122 "
      "°F) para los cálculos, o cualquier valor cercano si el punto exacto no está disponible."),
    W("Three differrent NTC types are supported from v3.08.0\n\nSet A, B, C constants from NTC type dropdown "
      "automatically or using the Steinhart-Hart calculators from the links providing three different "
      "resistance "
      "value for temperatures.\n\nPreferably use resistance at: -40, 25 and 50 °C (-40, 77, 122 °F) for "
      "calculations, or any close value if the exact point is not available."),
    W("Trois types de NTC différents sont pris en charge depuis la v3.08.0\n\nRéglez les constantes A, B, C "
      "depuis la liste des types de NTC automatiquement ou avec les calculateurs de Steinhart-Hart des "
      "liens, en "
      "donnant trois valeurs de résistance pour trois températures.\n\nDe préférence, utilisez la résistance "
      "à : "
      "-40, 25 et 50 °C (-40, 77, 122 °F) pour les calculs, ou une valeur proche si le point exact n'est pas "
      "disponible."),
    W("Seit v3.08.0 werden drei verschiedene NTC-Typen unterstützt\n\nStellen Sie die Konstanten A, B, C "
      "automatisch über die Liste der NTC-Typen ein oder mit den Steinhart-Hart-Rechnern der Links, mit drei "
      "Widerstandswerten für drei Temperaturen.\n\nVerwenden Sie für die Berechnung möglichst den Widerstand "
      "bei "
      "-40, 25 und 50 °C (-40, 77, 122 °F), oder einen nahen Wert, wenn der genaue Punkt nicht verfügbar "
      "ist."),
    W("Dalla v3.08.0 sono supportati tre tipi diversi di NTC\n\nImpostare le costanti A, B, C dall'elenco "
      "dei tipi "
      "di NTC automaticamente o con i calcolatori di Steinhart-Hart dei collegamenti, fornendo tre valori di "
      "resistenza per tre temperature.\n\nUsare preferibilmente la resistenza a: -40, 25 e 50 °C (-40, 77, "
      "122 °F) "
      "per i calcoli, o un valore vicino se il punto esatto non è disponibile."),
    W("Vanaf v3.08.0 worden drie verschillende NTC-types ondersteund\n\nStel de constanten A, B, C "
      "automatisch in "
      "via de lijst met NTC-types of met de Steinhart-Hart-rekenmachines van de koppelingen, met drie "
      "weerstandswaarden voor drie temperaturen.\n\nGebruik bij voorkeur de weerstand bij -40, 25 en 50 °C "
      "(-40, "
      "77, 122 °F) voor de berekening, of een waarde dichtbij als het exacte punt niet beschikbaar is."),
};
// A format string with exactly one %1.1f in each language, for the time in seconds, not the count
// of steps: 5 steps of 200 ms are 1.0. The conversion must stay the same in all six; a mismatch in
// one would show up only when that language is active.
const Texts6 kCalibIntegrationText = {
    W("(x 200 ms.) Tiempo de integración %1.1f seg."), "(x 200 ms.) Integration time %1.1f sec.",
    W("(x 200 ms.) Temps d'intégration %1.1f s."),     "(x 200 ms.) Integrationszeit %1.1f s.",
    "(x 200 ms.) Tempo di integrazione %1.1f s.",      "(x 200 ms.) Integratietijd %1.1f s."};
// Says that defaults have taken the place of the constants, so it is true only where the default
// curves are actually set along with it.
const Texts6 kCalibNtcRepaired = {
    W("Las constantes NTC tenían errores; se inicializan con los valores por defecto."),
    "NTC constants had errors, initializing with default values.",
    W("Les constantes NTC comportaient des erreurs ; initialisation avec les valeurs par défaut."),
    "Die NTC-Konstanten waren fehlerhaft; sie werden mit den Standardwerten initialisiert.",
    "Le costanti NTC avevano errori; inizializzazione con i valori predefiniti.",
    W("De NTC-constanten bevatten fouten; ze worden met de standaardwaarden geïnitialiseerd."),
};
// Format string with one %s for the name. The leading spaces and the line break are part of the
// text, so the listing code need not add them, and a translation must keep both.
const Texts6 kCalibListName = {"  Nombre del controlador:    [%s]\n", "  Controller name:    [%s]\n",
                               W("  Nom du contrôleur:    [%s]\n"),   "  Name der Steuerung:    [%s]\n",
                               "  Nome del controllore:    [%s]\n",   "  Naam van de regelaar:    [%s]\n"};
// Alternative to kCalibListAddress when there is no number to show. It has no conversion and takes
// no argument, so the two are not interchangeable in a call.
const Texts6 kCalibListUsb = {W("  Dirección del controlador: [USB]\n"), "  Controller address: [USB]\n",
                              W("  Adresse du contrôleur: [USB]\n"),     "  Adresse der Steuerung: [USB]\n",
                              "  Indirizzo del controllore: [USB]\n",    "  Adres van de regelaar: [USB]\n"};
// Same line as the USB variant but with one %d, which needs an int argument. The wording before
// the bracket should stay equal in both, so that a listing looks the same either way.
const Texts6 kCalibListAddress = {
    W("  Dirección del controlador: [%d]\n"), "  Controller address: [%d]\n",
    W("  Adresse du contrôleur: [%d]\n"),     "  Adresse der Steuerung: [%d]\n",
    "  Indirizzo del controllore: [%d]\n",    "  Adres van de regelaar: [%d]\n"};
// The range 1-40 is written into each language and does not follow kCalibInputs; a change to that
// constant needs all six texts changed too.
const Texts6 kCalibListTitle = {W("  [DATOS DE CALIBRACIÓN DE LAS ENTRADAS ANALÓGICAS 1-40]\n"),
                                "  [CALIBRATION DATA FOR ANALOG INPUTS 1-40]\n",
                                W("  [DONNÉES DE CALIBRATION DES ENTRÉES ANALOGIQUES 1-40]\n"),
                                W("  [KALIBRIERDATEN DER ANALOGEINGÄNGE 1-40]\n"),
                                "  [DATI DI CALIBRAZIONE DEGLI INGRESSI ANALOGICI 1-40]\n",
                                "  [KALIBRATIEGEGEVENS VAN ANALOGE INGANGEN 1-40]\n"};
// Heads three columns divided by tabs: input number, type, value. The type word is filled with
// spaces to 12 characters in every language, two more than the ten of a listing text, so the tab
// after it falls at the same place whatever the language. A translation must keep that width.
const Texts6 kCalibListColumns = {"   #    \tTipo        \tK offset / multiplicador\n",
                                  "   #    \tType        \tK offset / multiplier\n",
                                  "   #    \tType        \tK offset / multiplicateur\n",
                                  "   #    \tTyp         \tK Offset / Multiplikator\n",
                                  "   #    \tTipo        \tK offset / moltiplicatore\n",
                                  "   #    \tType        \tK offset / vermenigvuldiger\n"};
