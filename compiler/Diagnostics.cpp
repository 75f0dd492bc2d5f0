#include "compiler/Diagnostics.h"

#include "compiler/CommConfig.h"
#include "platform/io/TextFile.h"
#include "platform/ui/MessageBox.h"
#include "shell/Language.h"
#include "shell/RunMode.h"

// The texts as the controller's tools have always printed them, misspellings
// and the trailing blank of 6 included; 0xB4 is the acute accent of cp1252.
const std::array<std::string_view, kLastErrorCode + 1> kCompileErrorText{
    "",
    "SCRIPT FILE NUMBER < 1 or > 10.",                                                       // 1
    "UKNOWN TARGET HARDWARE",                                                                // 2
    "MAX_TOKENS ERROR 'preProcessLine()' REVIEW/SIMPLIFY LINE",                              // 3
    "MAX_TOKENS ERROR2 'printTokens()' REVIEW/SIMPLIFY LINE",                                // 4
    "LINE IS LONGER THAN 900 CHARACTERS, REVIEW/SIMPLIFY LINE",                              // 5
    "TOKEN DECODE ERROR, VERIFY SYNTAX OR OBJECT CHANNE ",                                   // 6
    "ERROR READING TOKEN ARRAY, VERIFY SYNTAX OR OBJECT CHANNEL",                            // 7
    "ERROR PROCESSING KEYWORD [], VERIFY SYNTAX OR OBJECT CHANNEL",                          // 8
    "ERROR PROCESSING EXPRESSION, VERIFY SYNTAX OR OBJECT CHANNEL",                          // 9
    "INCORRECT TOKEN SEQUENCE, VERIFY SYNTAX OR OBJECT CHANNEL",                             // 10
    "NUMBER OF TOKENS EXCEEDED, REVIEW/SIMPLIFY LINE",                                       // 11
    "UNEXPECTED END OF FILE FOUND IN CURRENT LINE {EOF}",                                    // 12
    "POST PROCESSOR, LINE SIZE EXCEEDED 250 CHARACTERS",                                     // 13
    "LABEL [] IS SAME AS KEYWORD, USE DIFFERENT NAME",                                       // 14
    "LABEL [] IS SAME AS DATABASE OBJECT, USE DIFFERENT NAME",                               // 15
    "NUMBER OF LABELS EXCEEDED, REDUCE LABEL COUNT",                                         // 16
    "UKNOWN TOKEN, VERIFY SYNTAX OR OBJECT CHANNEL",                                         // 17
    "SYNTAX TO DEFINE A NEW EQUATE LABEL IS INCORRECT",                                      // 18
    "DATABASE VARIABLE INCORRECT, VERIFY SYNTAX OR OBJECT CHANNEL",                          // 19
    "CUSTOM ID LABEL IS SAME AS KEYWORD, RENAME LABEL",                                      // 20
    "NUMBER OF CUSTOM DEFINITIONS EXCEEDED",                                                 // 21
    "WRONG SYNTAX IN 'IF' KEYWORD",                                                          // 22
    "WRONG SYNTAX IN 'JUMP' KEYWORD",                                                        // 23
    "WRONG SYNTAX IN 'CALL' KEYWORD",                                                        // 24
    "INCORRECT KEYWORD OR OPERAND [] IN FIRST TOKEN IN LINE",                                // 25
    "LEFT OPERAND IS NOT WRITEABLE (IT IS READ ONLY)",                                       // 26
    "INCORRECT assignment OPERATOR FOLLOWING DATA BASE OBJECT",                              // 27
    "MISSING assignment OPERATOR FOLLOWING DATA BASE OBJECT",                                // 28
    "COMPLEX MATH NOT SUPPORTED, BREAK INTO SIMPLER EXPRESSIONS",                            // 29
    "INCORRECT MATH OPERATOR FOLLOWING OPERAND",                                             // 30
    "MATH EXPRESSION EXCEEDS NUMBER OF OPERANDS",                                            // 31
    "INVALID OPERAND FOUND IN EXPRESSION",                                                   // 32
    "NUMBER OF OPERANDS EXCEEDED FOR MATH OPERATION",                                        // 33
    "INVALID OPERAND FOUND IN EXPRESSION",                                                   // 34
    "NUMBER OF OPERANDS EXCEEDED: BOOLEAN",                                                  // 35
    "INVERT INSTRUCTION TAKES ONLY ONE OPERAND",                                             // 36
    "INVALID OPERAND FOUND IN INVERT INSTRUCTION",                                           // 37
    "XOR/NXOR INSTRUCTION TAKES ONLY TWO OPERANDS",                                          // 38
    "INVALID OPERAND FOUND IN XOR/NXOR INSTRUCTION",                                         // 39
    "AND_OR/AND_NOR INSTRUCTION TAKES ALWAYS FOUR OPERANDS",                                 // 40
    "INVALID OPERAND FOUND IN AND_OR/AND_NOR INSTRUCTION",                                   // 41
    "SET/RESET INSTRUCTION TAKES ALWAYS TWO OPERANDS",                                       // 42
    "START/STOP[/EMRG_STOP] INSTRUCTION TAKES TWO OR THREE OPERANDS",                        // 43
    "INVALID OPERAND FOUND IN SET/RESET OR START/STOP INSTRUCTION",                          // 44
    "SET/RESET WRONG SYNTAX OR OBJECT CHANNEL",                                              // 45
    "START/STOP/EMRG_STOP MISSING EMERGENCY STOP 'EMRG_STOP' KEYWORD",                       // 46
    "INSIDE/OUTSIDE INSTRUCTIONS ERROR IN INVERT FLAG PARAMETER",                            // 47
    "INSIDE/OUTSIDE INSTRUCTIONS TAKE THREE OR FOUR OPERANDS",                               // 48
    "HYSTERESIS INSTRUCTION TAKES ALWAYS THREE OPERANDS",                                    // 49
    "INVALID OPERAND FOUND IN INSIDE/OUTSIDE/HYSTERESIS INSTRUCION",                         // 50
    "NUMBER OF SCHEDULES EXCEEDED",                                                          // 51
    "SCHEDULE, DAYS OF WEEK FLAG FORMAT ERROR {--------} {mtwtfssH}",                        // 52
    "SCHEDULE, WRONG DATE, DAYS MUST BE 1 TO 29,30,31 DEPENDING ONMONTH, AND MONTH 1 TO 12", // 53
    "SCHEDULE, WRONG SYNTAX OR OBJECT CHANNEL",                                              // 54
    "UNHANDLED KEYWORD AFTER '=' OPERAND",                                                   // 55
    "RUNAWAY EXPRESSION TRAP",                                                               // 56
    "SCHEDULE, WRONG TIME FORMAT DELIMITER {hh:mm} IN 24 HOUR FORMAT {0:00} to {23:59}",     // 57
    "SCHEDULE, WRONG TIME FORMAT {hh:mm} IN 24 HOUR FORMAT {0:00} to {23:59}",               // 58
    "SCHEDULE, WRONG TIME RANGE {hh:mm} IN 24 HOUR FORMAT {0:00} to {23:59}",                // 59
    "TIMER, INCORRECT TIMER NUMBER, MUST BE 1 TO 16",                                        // 60
    "TOKEN SHOULD BE A FLOAT CONSTANT (K_FLT)",                                              // 61
    "STACK TO STORE CONSTANT FLOATS IS EXCEEDED",                                            // 62
    "ADI TO STORE TIMER MUST BE 1 TO 100",                                                   // 63
    "TIMER, WRONG SYNTAX ASSIGNING ADI VALUE, MUST BE 1 TO 65535",                           // 64
    "TIMER, WRONG SYNTAX OR WRONG NUMBER OF PARAMETERS OR OBJECT CHANNEL",                   // 65
    "TIMER NUMBER MISMATCH, RIGHT SIDE OF '=' DOESN\xB4"
    "T MATCH TIMER IN RIGHT SIDE OF EXPRESSION", // 66
    "FREQUENCY CONVERTERS AND OSCILLATORS CAN ONLY OUTPUT PULSES TO: RES_BIT, BINARY OUTPUTS OR TIMER_STATUS", // 67
    "TIMER, WRONG VALUE FOR OSCILLATOR OR FREQUENCY CONVERTER, MUST BE 1 TO 999",      // 68
    "INCORRECT assignment OPERATOR AFTER THEN KEYWORD",                                // 69
    "INCORRECT LEFT OPERAND, HARDWARE INPUTS CAN'T BE WRITTEN",                        // 70
    "RUN AND LOAD IS TO BE USED ONLY WITH TIMERS",                                     // 71
    "ONLY ONE ELSE KEYWORD IS ALLOWED PER IF STATEMENT",                               // 72
    "ONLY ONE THEN KEYWORD IS ALLOWED PER IF STATEMENT",                               // 73
    "LINKER, PLC CURRENT INSTRUCTION OUTSIDE 1-400 RANGE",                             // 74
    "LINKER, LABEL NOT FOUND FOR JUMP OR CALL INSTRUCTION",                            // 75
    "LINKER, JUMP EXCEEDS 200 INSTRUCTIONS OR NEGATIVE JUMP OR ABOVE INSTRUCTION 400", // 76
    "LINKER, CALL LIES OUTSIDE 1-400 INSTRUCTION RANGE",                               // 77
    "EEPROM, WRONG INITIALIZATION SYNTAX",                                             // 78
    "EEPROM, INITIALIZATION VALUE OUTSIDE RANGE FOR TYPE",                             // 79
    "PROPORTIONAL CONTROL, WRONG SYNTAX OR OBJECT CHANNEL",                            // 80
    "PROPORTIONAL CONTROL, PARAMETERS EEPROM STORAGE OUT OF RANGE",                    // 81
    "PROPORTIONAL CONTROL, OUPTUT MUST BE ANALOG OUTPUT OR RESULT FLOAT REGISTER",     // 82
    "LIGHTING GROUP WRONG SYNTAX",                                                     // 83
    "SUBROUTINE KEYWORD NEEDS AN ID LABEL SUCH AS: SUB_BEGIN [ID_LABEL]",              // 84
    "PLC COUNTER SET WRONG SYNTAX",                                                    // 85
    "PLC COUNTER SET WRONG VALUE, MUST BE HIGHER THAN CURRENT COUNTER",                // 86
    "DEFINED LABEL IS DUPLICATED, IT HAS ALREADY BEEN DEFINED BEFORE",                 // 87
    "LINK FILE REPOSITIONING ERROR",                                                   // 88
    "OPENING DATA BASE FILE FOR WRITING RETURNED ERROR",                               // 89
    "DECODING PLC INSTRUCTION FROM MAP FILE NOT POSSIBLE",                             // 90
    "CURRENT VARIABLE HAS DUPLICATE INITIALIZATION",                                   // 91
    "WRONG RESULT REGISTER DECODING PLC INSTRUCTION FROM MAP FILE",                    // 92
    "WRONG OPERAND WHEN DECODING PLC INSTRUCTION FROM MAP FILE",                       // 93
    "UKNOWN INSTRUCTION TYPE WHEN DECODING PLC INSTRUCTION FROM MAP FILE",             // 94
    "LABEL DEFINED HAS INCORRECT DATA BASE OBJECT TYPE IN MAP FILE",                   // 95
    "DUPLICATE INDEXED LABEL WAS FOUND IN MAP FILE",                                   // 96
    "TOTALIZER, WRONG SYNTAX OR OBJECT CHANNEL",                                       // 97
    "TOTALIZER, WRONG OPERAND RANGES",                                                 // 98
    "TOTALIZER, WRONG INPUT OPERAND",                                                  // 99
    "ALTERNATOR, WRONG SYNTAX OR OBJECT CHANNEL",                                      // 100
    "ALTERNATOR, WRONG PROCESS VARIABLE",                                              // 101
    "ALTERNATOR, WRONG INDEX TO FIRST OUTPUT",                                         // 102
    "ALTERNATOR, WRONG NUMBER OF STAGES",                                              // 103
    "ALTERNATOR, WRONG EEPROM STORAGE PARAMETER",                                      // 104
    "ALTERNATOR, WRONG LEADER OR LEADER > NUMBER OF STAGES",                           // 105
    "ALTERNATOR, WRONG TIMER SELECTED FOR NEXT STAGE OR ALARM",                        // 106
    "ALTERNATOR, WRONG FEEDBACK SELECTED",                                             // 107
    "ALTERNATOR, WRONG EXTERNAL ENABLE SELECTED",                                      // 108
    "ALTERNATOR, WRONG SET POINT OR PROPORTIONAL BAND VALUES",                         // 109
    "ALTERNATOR, IF TIMERS ARE ACTIVE THEY CAN\xB4"
    "T BE THE SAME REGISTER",                                                 // 110
    "ALTERNATOR, MISMATCH WITH FEEDBACK AND EXTERNAL ENABLE INPUT OPERANDS",  // 111
    "ALTERNATOR, MISSING SET POINT AND PROP. BAND WITH ANALOG PROCESS VALUE", // 112
    "HOUR COUNTER, WRONG SYNTAX OR OBJECT CHANNEL",                           // 113
    "HOUR COUNTER, WRONG LEFT OPERAND, MUST BE RES_FLT",                      // 114
    "HOUR COUNTER, RESULT REGISTER AND PARTIAL COUNTER CAN\xB4"
    "T BE THE SAME REGISTER",                                                                           // 115
    "HOUR COUNTER, WRONG EEPROM STORAGE PARAMETER",                                                     // 116
    "AHU STAGE, WRONG SYNTAX OR OBJECT CHANNEL",                                                        // 117
    "AHU STAGE, WRONG PROCESS VARIABLE",                                                                // 118
    "AHU STAGE, WRONG SETPOINT",                                                                        // 119
    "AHU STAGE, WRONG PROPORTIONAL BAND (DIFFERENTIAL)",                                                // 120
    "AHU STAGE, WRONG MINIMUM OFF TIMER SELECTED",                                                      // 121
    "AHU STAGE, WRONG MINIMUM ON TIMER SELECTED",                                                       // 122
    "AHU STAGE, WRONG MINIMUM INTERSTAGE TIMER SELECTED",                                               // 123
    "AHU STAGE, WRONG OUTPUT OPERAND ON LEFT OF '='",                                                   // 124
    "AHU STAGE, WRONG EEPROM STORAGE PARAMETER",                                                        // 125
    "AHU STAGE, WRONG SETPOINT OR PROPORTIONAL VALUES",                                                 // 126
    "AHU STAGE, WRONG DUPLICATE TIMERS SELECTED FOR ON, OFF OR INTERSTAGE TIMERS",                      // 127
    "AHU STAGE, SOME OF THE REQUIRED PARAMETERS ARE MISSING",                                           // 128
    "TREND, WRONG DATABASE OBJECT",                                                                     // 129
    "TREND, WRONG SAMPLING TIME PERIOD, MUST BE 1, 5, 10, 15, 20, 30 OR 60 MINUTES",                    // 130
    "TREND, NUMBER OF GRAPHS (16) EXCEEDED",                                                            // 131
    "TREND, WRONG SYNTAX OR OBJECT CHANNEL",                                                            // 132
    "TREND, TRAND IN MAP FILE HAS INCORRECT DATABASE OBJECT",                                           // 133
    "TREND, TREND IN MAP FILE HAS INCORRECT INTERVAL",                                                  // 134
    "SCHEDULES, MAP FILE WRONG INDEX",                                                                  // 135
    "SCHEDULES, MAP FILE WRONG SYNTAX OR OBJECT CHANNEL",                                               // 136
    "SCHEDULES, MAP FILE INCORRECT DESTINATION OPERAND",                                                // 137
    "SCHEDULES, MAP FILE INCORRECT DESTINATION OPERAND FOR BINARY SCHEDULE",                            // 138
    "SCHEDULES, MAP FILE INCORRECT DESTINATION OPERAND FOR ANALOG SET VALUE SCHEDULE",                  // 139
    "REMOTE POINTS, WRONG SYNTAX OR OBJECT CHANNEL",                                                    // 140
    "REMOTE POINTS, WRONG ADRESS OR OBJECT NUMBER",                                                     // 141
    "REMOTE POINTS, WRONG TYPE OR WRONG SYNTAX OR OBJECT CHANNEL",                                      // 142
    "REMOTE POINTS, PROTOCOL CONFLICT IN COMM PORT",                                                    // 143
    "REMOTE POINTS, POINTS EXCEEDED FOR COM1",                                                          // 144
    "REMOTE POINTS, POINTS EXCEEDED FOR COM2",                                                          // 145
    "REMOTE POINTS, POINTS EXCEEDED FOR COM3",                                                          // 146
    "REMOTE POINTS, WRONG SLAVE TQ ADDRESS 100..103",                                                   // 147
    "REMOTE POINTS, WRONG WIRELESS LINK NUMBER 1..10",                                                  // 148
    "REMOTE POINTS, WRONG ADDRESS, FOR TQ SLAVES 100..103 OTHER POINTS 1..99 or 104..253",              // 149
    "REMOTE POINTS, DUAL CORE REMOTES 51..54 RESERVED FOR TQ SLAVE DEVICES",                            // 150
    "THIS KEYWORD IS NOT YET SUPPORTED ON THIS VERSION, WILL BE IMPLEMENTED IN A FUTURE REVISION",      // 151
    "WIRELESS LINK, WRONG SYNTAX OR OBJECT CHANNEL",                                                    // 152
    "WIRELESS LINK, WRONG LINK INDEX, MUST BE 1 to 10",                                                 // 153
    "WIRELESS LINK, WRONG GROUP NUMBER, MUST BE 1 to 10",                                               // 154
    "WIRELESS LINK, WRONG ADDRESS, MUST BE 1 to 199",                                                   // 155
    "COMM PORT, PROTOCOL NOT SUPPORTED ON SELECTED PORT",                                               // 156
    "COMM PORT, ADDRESS OUT OF RANGE FOR SELECTED PROTOCOL",                                            // 157
    "COMM PORT, WRONG BAUD RATE SPECIFIED",                                                             // 158
    "COMM PORT, WRONG SYNTAX",                                                                          // 159
    "COMM PORT, PORT SET AS SLAVE NEEDS AN ADDRESS DEFINED",                                            // 160
    "COMM PORT, N2-OPEN WRONG PARAMETERS SETUP",                                                        // 161
    "COMM PORT, DEFINED MORE THAN ONCE",                                                                // 162
    "COMM PORT, MODBUS RTU WRONG SLAVE ADDRESS SELECTED",                                               // 163
    "COMM PORT, BACNET MSTP WRONG SLAVE ADDRESS SELECTED",                                              // 164
    "COMM PORT, WRONG NUMBER SELECTED, MUST BE 1, 2 OR 3",                                              // 165
    "AI CONFIGURATION, WRONG ANALOG INPUT SELECTED",                                                    // 166
    "AI CONFIGURATION, WRONG SYNTAX OR OBJECT CHANNEL",                                                 // 167
    "AI CONFIGURATION, WRONG TYPE SELECTED",                                                            // 168
    "AI CONFIGURATION, WRONG CALIBRATION VALUE",                                                        // 169
    "TREND, DIGITAL DATABASE POINT WRONG SYNTAX OR OBJECT CHANNEL",                                     // 170
    "SPECIAL PLC WRONG NUMBER OF ARGUMENTS OR WRONG SYNTAX OR OBJECT CHANNEL",                          // 171
    "SPECIAL PLC INSTRUCTION NUMBER MUST BE BETWEEN 100 AND 126",                                       // 172
    "SPECIAL PLC OPERAND 2 MUST BE A SETPOINT, ADB, ADI, ADF",                                          // 173
    "SPECIAL PLC OPERAND 3 MUST BE FOLLOWED BY NUMBER OF INDEXES 1..10",                                // 174
    "PLC NUMBER UNDEFINED, MUST BE 1, 2 or 3",                                                          // 175
    "PLC SELECT WRONG SYNTAX",                                                                          // 176
    "PLC SELECT WRONG SEQUENCE, MUST BE: 1-->2, 1-->3, 2-->3",                                          // 177
    "PLC SELECTED A NOT AVAILABLE PLC USING PLC_n_START KEYWORD",                                       // 178
    "PID WRONG OUTPUT REGISTER MUST BE RES_FLT",                                                        // 179
    "WRONG PARAMETER ORDER (SEQUENCE) IN SCRIPT",                                                       // 180
    "WRONG PARAMETER TYPE FOR GIVEN PARAMETER",                                                         // 181
    "WRONG PARAMETER RANGE FOR GIVEN PARAMETER",                                                        // 182
    "PID MISSSING REQUIRED PARAMETERS, MUST BE 9 OR 10",                                                // 183
    "PID INCOMPLETE OPTIONAL PARAMETERS, MUST BE 9 OR 10",                                              // 184
    "WRONG NUMBER OF PARAMETERS, MUST BE 9 OR 10",                                                      // 185
    "PID WRONG NUMBER OF PARAMETERS, SP ADDED BUT PARAMETERS REQUESTED ARE 9",                          // 186
    "PLC DECODING ERROR INSTRUCION TYPE FOR HVAC TYPES",                                                // 187
    "DEFINE + INITIALIZATION WRONG DATABASE OBJECT, MUST BE ADF,ADI,ADB-1 to 100",                      // 188
    "DEFINE + INITIALIZATION WRONG SYNTAX OR OBJECT CHANNEL",                                           // 189
    "CALC LEADER WRONG OUTPUT REGISTER, MUST BE: AO, ADF, ADI, ADB, RES_FLT or RMT",                    // 190
    "MULTI-TRANSFER DESTINATION SHOULD BE WRITTEABLE",                                                  // 191
    "STAGGERED START-STOP OUTPUT REGISTER SHOULD BE RES_FLT",                                           // 192
    "STAGGERED START-STOP SET POINTS MUST BE IN ADF, ADI or ADB EEPROM",                                // 193
    "STAGGERED START-STOP WRONG NUMBER OF OPTIONAL PARAMETERS, MUST BE 5",                              // 194
    "STAGGERED START-STOP LEADER MUST BE LESS OR EQUAL TO NUMBER OF STAGES",                            // 195
    "PROPORTIONAL STAGER OUTPUT REGISTER MUST BE RES_FLT",                                              // 196
    "PROPORTIONAL STAGER SET POINTS MUST BE IN ADF, ADI or ADB EEPROM",                                 // 197
    "PROPORTIONAL STAGER WRONG NUMBER OF OPTIONAL PARAMETERS, MUST BE 10",                              // 198
    "PROPORTIONAL STAGER INVALID FLAG, MUST BE 0, 1, 2, 3, 6, 7",                                       // 199
    "PROPORTIONAL STAGER RES_BITS FOR OUTPUTS OUT OF RANGE, MUST BE 40 to 200",                         // 200
    "ALIAS USED IN DEFINE AFTER DB OBJECT MUST NOT START WITH A NUMBER",                                // 201
    "A WRONG PLC TARGET IS USED IN A CALL INSTRUCTION MUST BE: 0(SAME), 1, 2 OR 3",                     // 202
    "CALL INSTRUCTIONS CANT CALL SUBROUTINES IN PLC #: 256 OR 400",                                     // 203
    "THE INITIALIZE KEYWORD IS USED WITH A NON EEPROM REGISTER ADF/ADI/ADB",                            // 204
    "GTW7 HAS NO SUPPORT FOR PLC3",                                                                     // 205
    "GTW7 OPERAND ERROR CHECK TYPE AND CHANNEL RANGE",                                                  // 206
    "GTW7 INSTRUCTION NOT SUPPORTED",                                                                   // 207
    "TRANSFER INSTRUCTION WRONG QUANTITY MUST BE 1 TO 40",                                              // 208
    "GTW7 SCOPING ERROR, REFERENCING TQSPI DATABASE ON NON OUT_ASSIGN INSTRUCTION",                     // 209
    "EEPROM WRITES DISABLED, USE \"EEP_WR\" OR \"EEPROM_WRITE\" OR \"EEPROM_WRITE_GLOBAL\" KEYWORDS",   // 210
    "CONFIG KEYWORD NEEDS AT LEAST THREE TOKENS FOR PROCESSING (CONFIG.*) (=) (PARAM)",                 // 211
    "CONFIG KEYWORD WRONG SYNTAX",                                                                      // 212
    "CONFIG KEYWORD WRONG LEFT OPERAND NAME",                                                           // 213
    "CONFIG KEYWORD WRONG RIGHT OPERAND OR VALUE",                                                      // 214
    "CONFIG KEYWORD WRONG RIGHT OPERAND VALUE OUT OF RANGE",                                            // 215
    "config.limitValue MAXIMUM NUMBER OF DEFINITIONS (16) EXCEEDED",                                    // 216
    "config.limitValue WRONG CONFIGURATION FLAG",                                                       // 217
    "config.limitValue WRONG DATA BASE TYPE USED OR LOW/HIGH MISSMATCH",                                // 218
    "config.limitValue WRONG LOW/HIGH RANGE OR INVERTED",                                               // 219
    "config.limitValue WRONG MIN/MAX VALUES OR INVERTED",                                               // 220
    "config.alarm MAXIMUM NUMBER OF DEFINITIONS (8) EXCEEDED",                                          // 221
    "config.alarm WRONG TRIGGER, MUST BE A RES_BIT_n",                                                  // 222
    "CONFIG KEYWORD, CONTROLLER TYPE MISMATCH WHEN DOWNLOADING",                                        // 223
    "CONFIG KEYWORD, ERROR READING OR WRITING EEPROM",                                                  // 224
    "CONFIG KEYWORD, 32KQ MEMORY EXPANSION DEFINED BUT NOT INSTALLED",                                  // 225
    "CONFIG KEYWORD, DUAL CORE AND 32KQ MEMORY CAN'T BE USED SIMULTANEOUSLY",                           // 226
    "FOR DUAL CORE REMOTES ON COM3 USE: REMOTE_DC OR REMOTE_RF KEYWORDS ONLY",                          // 227
    "WRONG CONTROLLER TARGET WHEN USING DUAL CORE REMOTE POINTS IN COM3, SEE: config.target",           // 228
    "NVRAM EXPANSION MEMORY MUST BE ENABLED FOR THIS APPLICATION, SEE: config.acc.32KQ",                // 229
    "COMM PORT PROTOCOL CONFIGURATION ERROR FOR REMOTE POINTS, SEE: config.m_protocolCom1,2,3",         // 230
    "EXPANDED REMOTES OR RES_FLTs NEED TO USE EITHER 32KQRAM OR DUAL CORE",                             // 231
    "EXPANDED REMOTE IS USING INCORRECT CONFIGURATION, SEE: Truth Table and config.m_protocolCom1,2,3", // 232
    "ONLY DUAL CORE SUPORTS COM3, SEE: config.target = TARGET_Helvane_HV_TQ30D",                        // 233
};

namespace {

constexpr const char* kBanner = "\n\n**************** COMPILER ERROR ****************\n";

bool HasTruthTableLine(int code) {
    return code == 143 || code == 228 || code == 230 || code == 232;
}

const std::array<Texts6, 2> kDriverTexts{{
    {"** ERROR, Cambio de idioma en el script solo es permitido una vez por compilaci\xF3n **\n\n%s",
     "** ERROR, Script language change allowed only one time per compile\n\n **%s",
     "** ERREUR, Le changement de langage de script est autoris\xE9 une seule fois par compilation **\n\n%s",
     "** FEHLER, Skriptsprache \xE4ndern erlaubt nur einmal pro Kompilieren **\n\n%s",
     "** ERRORE, cambiamento linguaggio di script consentita solo una volta per compilazione **\n\n%s",
     "** FOUT, script taalverandering stond slechts \xE9\xE9n keer per compile **\n\n%s"},
    {"Error al abrir archivo\n\n%s", "Error opening file\n\n%s", "Fichier d'ouverture d'erreur\n\n%s",
     "Fehler beim \xD6"
     "ffnen der Datei\n\n%s",
     "Errore di apertura file\n\n%s", "Fout bij openen bestand\n\n%s"},
}};

} // namespace

std::string CompileErrorLine(int code) {
    if (code >= 1 && code <= kLastErrorCode)
        return Format("***** ERROR [%03d]:\t %s *****", code,
                      std::string(kCompileErrorText[static_cast<std::size_t>(code)]).c_str());
    const std::string unknown = Format("UKNOWN ERROR CODE [%d]", code);
    return Format("***** ERROR [%03d]:\t %s *****", code, unknown.c_str());
}

std::string ReadyTextLostLines() {
    return "**PR3 buffered non instruction lines lost**";
}

std::string_view CrossPlcCallFirmwareText() {
    return "Script contains calls to other PLCs, firmware version 3.13 or greater is needed in controller "
           "for "
           "this feature to work correctly.";
}

std::string ReadyTextTokenDecode(std::string_view token) {
    return Format("***** ERROR [006]:\t TOKEN DECODE [%s] *****", std::string(token).c_str());
}

std::string ReadyTextKeyword(int keyword, std::string_view keywordText) {
    return Format("***** ERROR [008]:\t ERROR PROCESSING KEYWORD [%d] [%s] *****", keyword,
                  std::string(keywordText).c_str());
}

std::string ReadyTextDatabaseVariable(std::string_view token) {
    return Format("***** ERROR [019]:\t DATABASE VARIABLE INCORRECT [%s] *****", std::string(token).c_str());
}

std::string ReadyTextLabelIsKeyword(std::string_view label, bool shortForm) {
    if (shortForm)
        return Format("** ERROR [020]:\t CUSTOM ID LABEL IS SAME AS KEYWORD [%s] **",
                      std::string(label).c_str());
    return Format("***** ERROR [020]:\t CUSTOM ID LABEL IS SAME AS KEYWORD [%s] *****",
                  std::string(label).c_str());
}

std::string ReadyTextFirstToken(std::string_view token, int line, int scriptFile, bool gatewayScope) {
    std::string text =
        Format("***** ERROR [025]\t INCORRECT KEYWORD OR OPERAND [%s] IN FIRST TOKEN IN LINE [%d] "
               "OF FILE [SCRIPT_%d.TXT] *****",
               std::string(token).c_str(), line, scriptFile);
    if (gatewayScope) text += "\n***** GTW7 scoping is active *****";
    return text;
}

int ReportCompileError(CompilerState& compiler, TextFile& file, int code, std::string_view readyText) {
    const std::string line = readyText.empty() ? CompileErrorLine(code) : std::string(readyText);
    if (compiler.m_firstErrorPending == 1) {
        file.Puts(kBanner);
        compiler.m_firstErrorPending = 0;
    }
    file.Puts(line);
    file.Puts("\n");
    if (HasTruthTableLine(code)) {
        const CommConfigRow& row = kCommConfigTable[static_cast<std::size_t>(CommConfigIndex(compiler))];
        file.Printf("// Truth table configuration [%s] %s allowed on this mode.\n",
                    std::string(row.name).c_str(), std::string(row.description).c_str());
    }
    if (!g_quietMode) ui::ShowMessageBox(line, AfxGetAppName(), MB_OK);
    return 1;
}

const std::string& DriverText(DriverMessage message) {
    return Tr6(kDriverTexts[static_cast<std::size_t>(message)]);
}
