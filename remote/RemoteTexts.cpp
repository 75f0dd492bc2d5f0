/*
 * Supplies the wording the remote-point dialogs share, each message as one table holding the same
 * text in Spanish, English, French, German, Italian and Dutch, in that order. Nothing here picks a
 * language: a caller hands a table to a lookup such as Tr6 and fills in the placeholders, if there
 * are some. The position in the table is the language, so entries cannot be reordered. The header
 * has to stay included, because its extern declarations give these const tables the external
 * linkage other source files need. Text with characters outside ASCII goes through W.
 */
#include "remote/RemoteTexts.h"

#include "platform/io/Encoding.h"

// The %s has to remain in all six entries, since the caller passes the same argument whatever the
// language. A comma lost between two plain literals would still compile: they would be joined and
// the later languages would move up one place.
const Texts6 kRemoteOverwriteText = {
    W("¿ Sobreescribir archivo existente ?\n\n%s"), "Overwrite existing file ?\n\n%s",
    "Ecraser le fichier existant ?\n\n%s",          W("Existierende Datei überschreiben ?\n\n%s"),
    "Sovrascrivere il file esistente ?\n\n%s",      "Overschrijven bestaand bestand ?\n\n%s",
};

const Texts6 kRemoteReplaceText = {
    W("¿Seguro quiere escribir los datos con los del disco?\n\n%s"),
    "Do you want to replace with data from disk ?\n\n%s",
    W("Voulez-vous remplacer par des données du disqu ?\n\n%s"),
    W("Möchten Sie mit den Daten von der Festplatte ersetzen möchten ?\n\n%s"),
    "Vuoi sostituire con i dati dal disco ?\n\n%s",
    "Wilt u wilt vervangen met de gegevens van de schijf ?\n\n%s",
};

const Texts6 kRemoteWriteDiscText = {
    "Error al escribir al disco",           "Error writing to disc",
    W("Erreur d'écriture sur le disque"),   "Fehler beim Schreiben auf die Festplatte",
    "Errore durante la scrittura su disco", "Fout bij het schrijven naar de schijf",
};
const Texts6 kRemoteReadDiskText = {
    "Error al leer del disco",           "Error reading from disk",
    "Erreur de lecture du disque",       "Fehler beim Lesen van die Festplatte",
    "Errore durante la lettura su disco", "Fout bij het lezen van schijf",
};

const Texts6 kRemoteSerialPortText = {
    "Error al abrir puerto serial serial, probablemente lo esta utilizando algun otro programa",
    "Error opening serial communication port.",
    W("Port de communication série erreur d'ouverture."),
    W("Fehler beim Öffnen der seriellen Schnittstelle."),
    "Porta di comunicazione seriale apertura Errore.",
    W("Fout bij het openen seriële communicatie poort."),
};

const Texts6 kRemoteTimerText = {
    "Error setting TIMER. ",
    "Error setting timer.",
    W("Erreur de Réglage de la minuterie. "),
    "Fehler-Timer-Einstellung. ",
    "Errore de impostazione de timer. ",
    "Fout timerinstelling. ",
};

const Texts6 kRemoteNotepadText = {
    "Error al cargar programa seleccionado:\n\nNOTEPAD / EXCEL / EXPLORER",
    "Error loading the selected program:\n\nNOTEPAD / EXCEL / EXPLORER",
    W("Erreur lors du chargement du programme sélectionné:\n\nNOTEPAD / EXCEL / EXPLORER"),
    W("Fehler beim Laden der ausgewählten Programms:\n\nNOTEPAD / EXCEL / EXPLORER"),
    "Errore caricamento del programma selezionato:\n\nNOTEPAD / EXCEL / EXPLORER",
    "Fout bij het laden van het geselecteerde programma:\n\nNOTEPAD / EXCEL / EXPLORER",
};

// Both placeholders are strings, so swapping them in one language would compile and name the wrong
// thing: the point comes first and the file second in each sentence. With AI5 and points.ini the
// English entry gives "AI5 could not be read from the controller: points.ini was left as it was."
const Texts6 kRemoteSaveKeptText = {
    W("No se pudo leer %s del controlador: %s no se modificó."),
    "%s could not be read from the controller: %s was left as it was.",
    W("%s n'a pas pu être lu dans l'appareil : %s n'a pas été modifié."),
    W("%s konnte nicht aus dem Gerät gelesen werden: %s wurde nicht verändert."),
    W("Impossibile leggere %s dal dispositivo: %s non è stato modificato."),
    "%s kon niet uit het apparaat worden gelezen: %s is niet gewijzigd.",
};

// The number precedes the text in all six languages, because printf-style formatting matches
// arguments by position. A count of 3 with first point 12 gives "3 remote points were not written;
// the first: 12."
const Texts6 kRemoteRestoreRefusedText = {
    "%d puntos remotos no se escribieron; el primero: %s.",
    "%d remote points were not written; the first: %s.",
    W("%d points distants n'ont pas été écrits ; le premier : %s."),
    "%d Fernpunkte wurden nicht geschrieben; der erste: %s.",
    "%d punti remoti non sono stati scritti; il primo: %s.",
    "%d externe punten zijn niet geschreven; het eerste: %s.",
};

// Captions keep their six positions even where two languages share a word, as French and German do
// here; dropping the repeat would shift Italian and Dutch.
const Texts6 kRemoteCaptionAddress = {W("Dirección"), "Address", "Adresse", "Adresse", "Indirizzo", "Adres"};
const Texts6 kRemoteCaptionType = {"Tipo", "Type", "Type", "Typ", "Tipo", "Type"};
const Texts6 kRemoteCaptionReadPoint = {"Leer punto",  "Read point",  "Lire le point",
                                        "Punkt lesen", "Leggi punto", "Punt lezen"};
const Texts6 kRemoteCaptionPointPlus = {"Punto ++", "Point ++", "Point ++", "Punkt ++", "Punto ++", "Punt ++"};
const Texts6 kRemoteCaptionAddressPlus = {W("Dirección ++"), "Address ++",   "Adresse ++",
                                          "Adresse ++",      "Indirizzo ++", "Adres ++"};
const Texts6 kRemoteCaptionAutoSave = {"Auto guardar",   "Auto Save",  "Enreg. auto",
                                       "Auto speichern", "Salva auto", "Auto opslaan"};
const Texts6 kRemoteCaptionWrite = {"Escribir", "Write", W("Écrire"), "Schreiben", "Scrivi", "Schrijven"};
const Texts6 kRemoteCaptionMaxToPoll = {
    W("Máx. punto remoto a sondear"), "Max remote point to poll",        W("Point distant max. à interroger"),
    "Max. abzufragender Fernpunkt",   "Max punto remoto da interrogare", "Max. extern punt om te pollen",
};
const Texts6 kRemoteCaptionDocument = {
    W("Generar documentación"), "Generate documentation", W("Générer la documentation"),
    "Dokumentation erstellen",  "Genera documentazione",  "Documentatie maken",
};

const Texts6 kRemoteReadDeviceText = {
    "Error al leer de dispositivo",  W("Error reading from device"),   W("Erreur de lecture à l'appareil"),
    W("Fehler beim lesen van Gerät"), "Errore di lettura dispositivo", "Fout bij lezen von apparaat",
};

// WriteGatewayRemotePoint shows this when an Optomux point of type 8 has an address other than 100
// to 103 or 253. The numbers are spelled out in each language, so a change to that check has to be
// repeated in all six entries.
const Texts6 kRemoteSlaveAddressText = {
    W("NOTA:\n\nLas direcciones para los TQ8 remotos por modbus deben de ser 100, 101, 102 ó 103 solamente, ó 253 "
      "para BBT."),
    "NOTE:\n\nThe addresses for slaves remotes should be 100, 101, 102 or 103 only, or 253 for BBT.",
    W("NOTA:\n\nLas direcciones para los controles esclavos remotos deben de ser 100, 101, 102 ó 103 solamente, ou "
      "253 pour BBT."),
    W("HINWEIS:\n\nDie Adressen für Slaves Fernbedienungen sollte 100, 101, 102 oder 103 nur sein, oder 253 für "
      "BBT."),
    "NOTA:\n\nGli indirizzi per slave telecomandi dovrebbero essere 100, 101, 102 o 103 solo, o 253 per BBT.",
    "OPMERKING:\n\nDe adressen voor slaven afstandsbedieningen moet 100, 101, 102 of 103 alleen, of 253 voor BBT.",
};
