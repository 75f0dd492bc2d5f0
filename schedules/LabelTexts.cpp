/*
 * Holds the fixed texts of the label tools in six languages and answers three questions about a
 * point type: its short name, its section title and how many points its section has. Each text set
 * lists Spanish, English, French, German, Italian and Dutch in that order, and Tr6 picks one
 * entry. The type number ties the tables together: types 1 to 4 are the inputs and outputs, whose
 * short names change with the language, and 5 to 12 are the remaining sections. Each table is
 * reached through its own offset from the type, so the order of entries must stay in step.
 */
#include "schedules/LabelTexts.h"

#include "device/OperandKinds.h"
#include "platform/io/Encoding.h"
#include "state/RunMode.h"

// Literals with characters beyond ASCII go through W, here only the French one. A translation that
// gains an accent needs the wrapper too.
const Texts6 kLabelReadError = {
    "Error al leer etiqueta",
    "Error reading label",
    W("Erreur lecture de étiquette"),
    "Fehler beim Lesen des Etiketts",
    "Errore durante la lettura etichetta",
    "Fout bij het lezen label",
};
// A format string: each translation carries exactly one %s, so the same single argument fits
// whichever language is chosen.
const Texts6 kLabelOverwrite = {
    W("¿ Sobreescribir archivo existente ?\n\n%s"), "Overwrite existing file ?\n\n%s",
    "Ecraser le fichier existant ?\n\n%s",          W("Existierende Datei überschreiben ?\n\n%s"),
    "Sovrascrivere il file esistente ?\n\n%s",      "Overschrijven bestaand bestand ?\n\n%s",
};
const Texts6 kLabelWriteDisk = {
    "Error al escribir al disco",           "Error writing to disk",
    W("Erreur d'écriture sur le disque"),   "Fehler beim Schreiben auf die Festplatte",
    "Errore durante la scrittura su disco", "Fout bij het schrijven naar de schijf",
};
// Differs from kLabelWriteDisk only in the English spelling, so a change to any other translation
// belongs in both sets.
const Texts6 kLabelWriteDisc = {
    "Error al escribir al disco",           "Error writing to disc",
    W("Erreur d'écriture sur le disque"),   "Fehler beim Schreiben auf die Festplatte",
    "Errore durante la scrittura su disco", "Fout bij het schrijven naar de schijf",
};
const Texts6 kLabelReadDisk = {
    "Error al leer del disco",
    "Error reading from disk",
    "Erreur de lecture du disque",
    "Fehler beim Lesen van die Festplatte",
    "Errore durante la lettura su disco",
    "Fout bij het lezen van schijf",
};
const Texts6 kLabelWriteDevice = {
    "Error al escribir a dispositivo",   "Error writing to device",
    W("Erreur d'écriture à l'appareil"), W("Fehler beim Schreiben in Gerät"),
    "Errore di scrittura dispositivo",   "Fout bij schrijven naar apparaat",
};
const Texts6 kLabelFinished = {"Terminado.", "Finished.", "Fini.", "Abgeschlossen.", "Finito.", "Afgewerkt"};
const Texts6 kLabelNotDefined = {
    W("No hay etiqueta definida para este punto especiífico."),
    "No label defined for this specific point.",
    W("Aucune étiquette définie pour ce point précis."),
    W("Ohne Label für diesen speziellen Punkt definiert."),
    "Nessuna etichetta definita per questo punto specifico.",
    "Geen label gedefinieerd voor dit specifieke punt",
};
const Texts6 kLabelLeavingText = {
    "Guardando el nombre del dispositivo y recargando las etiquetas...",
    "Saving the device name and reloading the labels...",
    W("Enregistrement du nom de l'appareil et rechargement des étiquettes..."),
    W("Gerätename wird gespeichert, Bezeichnungen werden neu geladen..."),
    "Salvataggio del nome del dispositivo e ricaricamento delle etichette...",
    "Apparaatnaam opslaan en labels opnieuw laden...",
};
// The count of fifty is spelled out as a word in each translation and follows no constant; another
// number of LCD labels means editing all six texts.
const Texts6 kLabelImportQuestion = {
    W("Atención:\n\nSe sobreescribirán las etiquetas actuales con las cincuenta etiquetas que están "
      "definidas "
      "para el LCD.\n\n¿Es esto lo que desea?"),
    "Attention:\n\nThe current labels will be overwritten with the fifty labels that are defined for the "
    "LCD.\n\nIs this what you want?",
    W("S'il vous plaît noter que les étiquettes actuelles sont remplacées par cinquante étiquettes qui sont "
      "définies pour les LCD.\n\nEs ce que vous voulez?"),
    W("Bitte beachten Sie, dass die aktuellen Etikett mit fünfzig Etikett überschrieben werden, die für die "
      "LCD.\n\nIst das was Sie wollen?"),
    W("Si prega di notare che le etichette attuali vengono sovrascritti con cinquanta etichette che sono "
      "definite per i LCD.\n\n¿Es questo quello che vuoi?"),
    "Houd er rekening mee dat de huidige labels worden overschreven met vijftig labels die zijn gedefinieerd "
    "voor de LCD.\n\nEs dit wat je wilt?",
};
// Each translation takes one integer, the label number.
const Texts6 kLastLabelText = {
    "Ultima etiqueta = %d", "Last label = %d",       W("Dernière étiquette = %d"),
    "Letztes Etikett = %d", "Ultima etichetta = %d", "Ultima etiqueta = %d",
};
// The last line lists the programs alike in each language, so the text takes no argument and does
// not tell which of them failed to start.
const Texts6 kProgramStartError = {
    "Error al cargar programa seleccionado:\n\nNOTEPAD / EXCEL / EXPLORER",
    "Error loading the selected program:\n\nNOTEPAD / EXCEL / EXPLORER",
    W("Erreur lors du chargement du programme sélectionné:\n\nNOTEPAD / EXCEL / EXPLORER"),
    W("Fehler beim Laden der ausgewählten Programms:\n\nNOTEPAD / EXCEL / EXPLORER"),
    "Errore caricamento del programma selezionato:\n\nNOTEPAD / EXCEL / EXPLORER",
    "Fout bij het laden van het geselecteerde programma:\n\nNOTEPAD / EXCEL / EXPLORER",
};
// The three integers are positional, so each translation must keep the order re-indexed, removed,
// last used. With 120 labels of which 5 are dropped, the arguments are 120, 5 and 115.
const Texts6 kReindexReport = {
    W("%d etiquetas fueron reindexadas.\n%d etiquetas de tipo NULL y K_BYTE fueron eliminadas.\nLa última "
      "etiqueta utilizada es la %d."),
    "%d labels were re-indexed.\n%d NULL type and K_BYTE labels were removed.\nLast used label is %d.",
    W("%d étiquettes ont été indexées à nouveau.\n%d étiquettes de type NULL et K_BYTE ont été "
      "supprimées.\nLa última etiqueta utilizada es la %d."),
    "%d Etiketten wurden neu indiziert.\n%d NULL und K_BYTE Etiketten wurden entfernt.\nDas zuletzt "
    "verwendete Label ist %d.",
    W("%d etichette sono state re-indicizzati.\n%d etichette di tipo NULL e K_BYTE sono stati "
      "rimossi.\nUltima etichetta utilizzata è %d."),
    W("%d labels werden opnieuw geïndexeerd.\n%d Null en K_BYTE labels verwijderd.\nLaatst gebruikte label "
      "is %d."),
};
// The firmware version is part of the wording, not an argument: a new requirement has to be
// entered in all six texts.
const Texts6 kLcdFirmwareText = {
    W("Esta instrucción necesita la versión 2.49 del firmware instalado"),
    "This instruction needs version 2.49 of firmware installed",
    W("Cette instruction nécessite la version 2.49 du firmware installé"),
    W("Diese Anleitung benötigt Version 2.49 der Firmware installiert"),
    "Questa istruzione ha bisogno la versione 2.49 del firmware installato",
    W("Deze instructie heeft versie 2.49 van de firmware geïnstalleerd nodig"),
};
const Texts6 kLcdEepromReadError = {
    "No se pudieron leer los datos de la EEPROM del sistema.",
    "The system EEPROM data could not be read.",
    W("Les données de l'EEPROM système n'ont pas pu être lues."),
    "Die Daten des System-EEPROM konnten nicht gelesen werden.",
    "Impossibile leggere i dati della EEPROM di sistema.",
    "De gegevens van het systeem-EEPROM konden niet worden gelezen.",
};
// A plain C string, used without Tr6; its %d takes the number of the label that could not be
// written.
const char* const kLabelWriteFailure = "Error al escribir XEEPROM\n(Etiqueta #%d)";

// The name and address captions are blank-padded to 26 characters in each language, so the values
// printed after them start in the same column. A changed caption must keep that width. The end and
// sort lines bring their own line break.
const LabelListingWords kListingWords = {
    {"ETIQUETA", "LABEL", "ETIQUETE", "ETIKETT", "ETICHETTA", "LABEL"},
    {"Nombre del controlador:   ", "Device name:              ", "Nom de l'appareil:        ",
     W("Gerätename:               "), "Nome dispositivo:         ", "Naam van het apparaat:    "},
    {W("Dirección del controlador:"), "Device address:           ", "Adresse du dispositif:    ",
     W("Adresse des Gerätes:      "), "Indirizzo del dispositivo:", "Adres van het apparaat:   "},
    {"  [Fin]\n", "  [End]\n", "  [Fin]\n", "  [Ende]\n", "  [Fine]\n", "  [Einde]\n"},
    {W("  [Ordenadas por región]\n"), "  [Sort by region]\n", W("  [Trier par région]\n"),
     "  [Sortiert nach Region]\n", "  [Ordina per regione]\n", "  [Sorteer op regio]\n"},
};

namespace {

// The I/O types by language; the rest are the same in every language.
const std::array<Texts6, 4> kIoShortNames = {{
    {"EA     ", "AI     ", "EA     ", "AE     ", "IA     ", "AI     "},
    {"EB     ", "BI     ", "EB     ", "BE     ", "IB     ", "BI     "},
    {"SA     ", "AO     ", "SA     ", "AA     ", "UA     ", "AU     "},
    {"SB     ", "BO     ", "SB     ", "BA     ", "UB     ", "BU     "},
}};
// Indexed directly by the type byte. Entries 1 to 4 are empty placeholders that keep the later
// ones in position; ShortTypeName answers those types from kIoShortNames before it gets here.
const std::array<std::string, 16> kShortNames = {
    "NULL   ", "",        "",        "",        "",       "ADF    ", "ADI    ", "ADB    ",
    "RES_BIT", "RES_FLT", "TM_ST  ", "REMT_PT", "K_BYTE", "???x   ", "???y   ", "???z   ",
};
const std::string kUnknownShortName = "???    ";

// Types 5..12; the inputs' and outputs' titles are the cross-reference's headings.
const std::array<Texts6, 8> kSectionTitles = {{
    {"EEPROM FLOAT ADF 32 bits", "EEPROM FLOAT ADF 32 bits", "EEPROM FLOAT ADF 32 bits",
     "EEPROM FLOAT ADF 32 bits", "EEPROM FLOAT ADF 32 bits", "EEPROM FLOAT ADF 32 bits"},
    {"EEPROM WORD ADI 16 bits", "EEPROM WORD ADI 16 bits", "EEPROM WORD ADI 16 bits",
     "EEPROM WORD ADI 16 bits", "EEPROM WORD ADI 16 bits", "EEPROM WORD ADI 16 bits"},
    {"EEPROM BYTE ADB 8 bits", "EEPROM BYTE ADB 8 bits", "EEPROM BYTE ADB 8 bits", "EEPROM BYTE ADB 8 bits",
     "EEPROM BYTE ADB 8 bits", "EEPROM BYTE ADB 8 bits"},
    {"RAM RES_BIT", "RAM RES_BIT", "RAM RES_BIT", "RAM RES_BIT", "RAM RES_BIT", "RAM RES_BIT"},
    {"RAM RES_FLT 32 bits", "RAM RES_FLT 32 bits", "RAM RES_FLT 32 bits", "RAM RES_FLT 32 bits",
     "RAM RES_FLT 32 bits", "RAM RES_FLT 32 bits"},
    {"ESTADO DEL TIMER", "TIMER STATE", W("ÉTAT MINUTEUR"), "TIMER-ZUSTAND", "STATO TIMER", "TIMER STAAT"},
    {"DATOS REMOTOS", "REMOTE POINTS", W("POINTS ÉLOINGÉS"), "FERNPUNKTEN", "PUNTI REMOTI", "REMOTE PUNTEN"},
    {"CONSTANTES K_BYTE", "CONSTANTS K_BYTE", "CONSTANTE K_BYTE", "KONSTANT K_BYTE", "COSTANTE K_BYTE",
     "CONSTANTE K_BYTE"},
}};
// Indexed by type - 1, in the order AI, BI, AO, BO, ADF, ADI, ADB, RES_BIT, RES_FLT, TM_ST,
// REMT_PT, K_BYTE. RES_FLT stops at 40 and the remote points at 50 because the points from
// RES_FLT-41 and RMT-51 on are named from the remote-label table instead.
constexpr std::array<int, 12> kSectionCounts = {40, 40, 10, 60, 100, 100, 100, 255, 40, 16, 50, 255};

} // namespace

// Accepts any int, unlike the two functions below, so a type byte read from a device can be passed
// unchecked.
const std::string& ShortTypeName(int type) {
    // Type 1 is the first row, AI: in German, type 3 gives row 2 and so "AA     ".
    if (type >= 1 && type <= 4) return Tr6(kIoShortNames[static_cast<std::size_t>(type - 1)]);
    // The lower bound matters as well: a negative type cast to std::size_t would become a huge
    // index.
    if (type < 0 || type >= static_cast<int>(kShortNames.size())) return kUnknownShortName;
    return kShortNames[static_cast<std::size_t>(type)];
}

// The type must be 1 to 12; nothing here checks it.
const std::string& SectionTitle(int type) {
    if (type >= 1 && type <= 4) return CategoryHeading(type, g_language);
    // The table starts at type 5, so type 8 reads entry 3, "RAM RES_BIT", and type 12 the last
    // entry, 7.
    return Tr6(kSectionTitles[static_cast<std::size_t>(type - 5)]);
}

// The type must be 1 to 12, as for SectionTitle. Type 4, the binary outputs, reads entry 3 and
// gives 60.
int SectionPointCount(int type) {
    return kSectionCounts[static_cast<std::size_t>(type - 1)];
}
