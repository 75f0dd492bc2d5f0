/*
 * Shows a fixed reference text on operand numbering in a message box: Spanish when g_language is
 * 0, English for any other value.
 */
#include "device/GatewayScopeNote.h"

#include <string>

#include "platform/io/Encoding.h"
#include "platform/ui/Framework.h"
#include "state/RunMode.h"

namespace {

// The ranges are typed by hand and repeat those in the tables of GatewayOperands.cpp, such as ADF
// 1..100 stored as 1001..1100. Nothing ties the two together, so a range changed there has to be
// changed in both language texts too. Columns are set with tabs, and a longer first column takes
// fewer of them; rewording a row can shift its columns.
constexpr const char* kScopeNote =
    "NOTE on GTW7 database scoping:\n\n"
    "By default the PLC of the GTW7 works on the gateway's own local database, which includes its 2000 remote "
    "points of COM1 and COM2 and its 250 IP client points. Only the output-assign instruction reads or writes the "
    "controller behind the SPI bridge, through a cache of 50 registers.\n\n"
    "Object\t\tScoped\t\tUnscoped\n"
    "AI\t\tnone\n"
    "AO\t\t1..40\t\t2001..2040 (I2C expansions)\n"
    "BI, BO\t\tnone\n"
    "ADF, ADI, ADB\t1..100\t\t1001..1100\n"
    "RES_BIT, RES_FLT\t1..255\t\t1001..1255\n"
    "TMR\t\t1..16\t\t1001..1016\n"
    "COM1 remote points 1..1000\t1001..2000 (alternate AO-1..255)\n"
    "COM2 remote points\t\t1001..2000 (alternate RMT-1..255)\n"
    "IP remote points 1..255\t\tRES_FLT-1501..1755 (alternate AI-1..255)\n"
    "Clock\t\t\tADI-1201..1214 (alternate ADI-201..214)\n"
    "I2C expansions\t\tAO-2001..2040 (alternate RES_FLT-101..140)\n\n"
    "Other instructions may use the alternate ranges to reach the first 255 remote points of COM1, COM2 and the "
    "IP client.";
// Keeps the same rows in the same order as the English text, which makes the two easy to compare
// after a change.
constexpr const char* kScopeNoteSpanish =
    "NOTA sobre el alcance de la base de datos del GTW7:\n\n"
    "Por omisión el PLC del GTW7 trabaja con la base de datos local del gateway, que incluye sus 2000 puntos "
    "remotos de COM1 y COM2 y sus 250 puntos del cliente IP. Sólo la instrucción de asignación de salida lee o "
    "escribe el control detrás del puente SPI, por medio de un caché de 50 registros.\n\n"
    "Objeto\t\tCon alcance\tSin alcance\n"
    "AI\t\tninguno\n"
    "AO\t\t1..40\t\t2001..2040 (expansiones I2C)\n"
    "BI, BO\t\tninguno\n"
    "ADF, ADI, ADB\t1..100\t\t1001..1100\n"
    "RES_BIT, RES_FLT\t1..255\t\t1001..1255\n"
    "TMR\t\t1..16\t\t1001..1016\n"
    "Puntos remotos COM1 1..1000\t1001..2000 (alterno AO-1..255)\n"
    "Puntos remotos COM2\t\t1001..2000 (alterno RMT-1..255)\n"
    "Puntos remotos IP 1..255\t\tRES_FLT-1501..1755 (alterno AI-1..255)\n"
    "Reloj\t\t\tADI-1201..1214 (alterno ADI-201..214)\n"
    "Expansiones I2C\t\tAO-2001..2040 (alterno RES_FLT-101..140)\n\n"
    "Otras instrucciones pueden usar los rangos alternos para llegar a los primeros 255 puntos remotos de COM1, "
    "COM2 y del cliente IP.";

} // namespace

void ShowGatewayScopeNote() {
    // The Spanish text has accented letters and goes through W; the English one is plain ASCII and
    // does not need it. The explicit std::string gives both branches a common type.
    AfxMessageBox(g_language == 0 ? W(kScopeNoteSpanish) : std::string(kScopeNote), MB_ICONINFORMATION);
}
