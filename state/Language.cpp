/*
 * Picks one of six language variants of a text and holds two texts shared by dialogs. The
 * one-argument Tr6 hands g_language to the other, which returns a reference into the table, so the
 * table must outlive the result.
 */
#include "state/Language.h"

#include "platform/io/Encoding.h"
#include "state/RunMode.h"

const std::string& Tr6(const Texts6& texts) {
    return Tr6(texts, g_language);
}

// Language 3 gives the German entry, while -1 and 6 both give entry 1.
const std::string& Tr6(const Texts6& texts, int language) {
    return language >= 0 && language < 6 ? texts[static_cast<std::size_t>(language)] : texts[1];
}

const Texts6 kTimerFailureText = {
    "Error setting TIMER. ",
    "Error setting timer.",
    W("Erreur de réglage de la minuterie."),
    "Fehler beim Setzen des Timers.",
    "Errore di impostazione del timer.",
    "Fout bij het instellen van de timer.",
};

const Texts6 kSerialPortErrorText = {
    "Error al abrir puerto serial serial, probablemente lo esta utilizando algun otro programa",
    "Error opening serial communication port.",
    W("Erreur à l'ouverture du port de communication série."),
    W("Fehler beim Öffnen der seriellen Schnittstelle."),
    "Errore nell'apertura della porta di comunicazione seriale.",
    W("Fout bij het openen van de seriële communicatiepoort."),
};
