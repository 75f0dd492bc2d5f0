/*
 * Holds the wording of the messages that the feature gates and the clock setting show. Each table
 * carries one text per language in a fixed order, Spanish, English, French, German, Italian,
 * Dutch, so an entry put in the wrong place shows up in another language. The last message is a
 * function returning a single Spanish text, for the check that warns in Spanish whatever language
 * is set.
 */
#include "shell/FeatureTexts.h"

#include "platform/io/Encoding.h"

// Texts6 holds cp1252: every literal with letters outside ASCII goes through W().

const Texts6 kEmulatorNoticeText = {
    W("El emulador aún no admite esta API."),
    "Emulator does not support this API yet.",
    W("L'émulateur ne prend pas encore en charge cette API."),
    W("Der Emulator unterstützt diese API noch nicht."),
    "L'emulatore non supporta ancora questa API.",
    "De emulator ondersteunt deze API nog niet.",
};

const Texts6 kGtw7NoticeText = {
    W("El GTW7 en modo autónomo no admite esta API."),
    "GTW7 in stand alone mode does not support this API.",
    "Le GTW7 en mode autonome ne prend pas en charge cette API.",
    W("Das GTW7 im Einzelbetrieb unterstützt diese API nicht."),
    W("Il GTW7 in modalità autonoma non supporta questa API."),
    "De GTW7 in zelfstandige modus ondersteunt deze API niet.",
};


// Adjacent literals are joined before W() sees them, so one call covers a text split over two
// lines.
const Texts6 kMemoryWarningText = {
    W("ATENCIÓN:\n\nModificar estos parámetros indebidamente puede hacer que el control funcione "
      "erráticamente o deje de funcionar por completo."),
    "WARNING:\n\nChanging these settings improperly can cause the control to function erratically or stop "
    "working at all.",
    W("ATTENTION :\n\nModifier ces paramètres de manière incorrecte peut faire fonctionner le contrôleur de "
      "façon erratique, voire l'arrêter complètement."),
    W("WARNUNG:\n\nEine unsachgemäße Änderung dieser Einstellungen kann dazu führen, dass die Steuerung "
      "fehlerhaft arbeitet oder ganz ausfällt."),
    W("ATTENZIONE:\n\nModificare queste impostazioni in modo improprio può far funzionare il controllore in "
      "modo irregolare o bloccarlo del tutto."),
    "WAARSCHUWING:\n\nHet onjuist wijzigen van deze instellingen kan ervoor zorgen dat de regelaar "
    "onregelmatig werkt of helemaal stopt.",
};

// The first line states the condition and the second the remedy. For rows with kIpRuleGoesOn the
// feature may still open after this message when the link is IP.
const Texts6 kIpRuleText = {
    W("Los puntos remotos del servidor solo se ajustan por IP.\nMarque la casilla de acceso a la base de "
      "datos del GTW7."),
    "Adjust of remote server points only via IP.\nSelect the GTW7 database access checkbox.",
    W("Les points distants du serveur ne se règlent que par IP.\nCochez la case d'accès à la base de données "
      "du GTW7."),
    W("Die entfernten Serverpunkte lassen sich nur über IP einstellen.\nAktivieren Sie das Kästchen für den "
      "Zugriff auf die GTW7-Datenbank."),
    "I punti remoti del server si regolano solo via IP.\nSelezionare la casella di accesso al database del "
    "GTW7.",
    "De externe serverpunten zijn alleen via IP in te stellen.\nVink het vakje voor toegang tot de "
    "GTW7-database aan.",
};

// Passed as the `done` text, so it appears only once the controller has accepted the clock frame.
const Texts6 kClockSetText = {
    "Reloj puesto a tiempo OK.",
    "Internal device clock was synchronized with PC.",
    W("L'horloge interne de l'appareil a été synchronisée avec le PC."),
    W("Die interne Uhr des Geräts wurde mit dem PC synchronisiert."),
    W("L'orologio interno del dispositivo è stato sincronizzato con il PC."),
    "De interne klok van het apparaat is gesynchroniseerd met de pc.",
};

const std::string& SpanishWarningText() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers. The capitals carry no accent here, but the lower-case letters do, so W()
    // is still needed.
    static const std::string text = W("ATENCION:\nModificar estos parámetros indebidamente puede hacer\nque el "
                                      "control funcione erráticamente o se bloquee.");
    return text;
}
