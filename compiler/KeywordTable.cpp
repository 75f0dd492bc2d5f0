// The keyword words as data: the slots in six languages, the word constants,
// the alternative and parameter words and the language directives.

#include "compiler/Keywords.h"

// Columns: Spanish, English, French, German, Italian, Dutch.
const std::array<KeywordRow, kKeywordSlots> kKeywordRows = {{
    {{"NULL", "NULL", "NULL", "NULL", "NULL", "NULL"}},                                        // 0
    {{"SI", "IF", "SI", "OB", "NEL_CASO_QUE", "ALS"}},                                         // 1
    {{"CASO_CONTRARIO", "ELSE", "AUTRE", "SONST", "ALTRIMENTI", "ANDERS"}},                    // 2
    {{"ENTONCES", "THEN", "PUIS", "DANN", "ALORA", "DAN"}},                                    // 3
    {{"BRINCA", "JUMP", "SAUT", "SPRING", "SALTARE", "SPRING"}},                               // 4
    {{"LLAMA", "CALL", "APPEL", "ANRUF", "CHIAMATA", "OPROEP"}},                               // 5
    {{"SCRIPT_1", "SCRIPT_1", "SCRIPT_1", "SCRIPT_1", "SCRIPT_1", "SCRIPT_1"}},                // 6
    {{"SCRIPT_2", "SCRIPT_2", "SCRIPT_2", "SCRIPT_2", "SCRIPT_2", "SCRIPT_2"}},                // 7
    {{"SCRIPT_3", "SCRIPT_3", "SCRIPT_3", "SCRIPT_3", "SCRIPT_3", "SCRIPT_3"}},                // 8
    {{"SCRIPT_4", "SCRIPT_4", "SCRIPT_4", "SCRIPT_4", "SCRIPT_4", "SCRIPT_4"}},                // 9
    {{"SCRIPT_5", "SCRIPT_5", "SCRIPT_5", "SCRIPT_5", "SCRIPT_5", "SCRIPT_5"}},                // 10
    {{"SCRIPT_6", "SCRIPT_6", "SCRIPT_6", "SCRIPT_6", "SCRIPT_6", "SCRIPT_6"}},                // 11
    {{"SCRIPT_7", "SCRIPT_7", "SCRIPT_7", "SCRIPT_7", "SCRIPT_7", "SCRIPT_7"}},                // 12
    {{"SCRIPT_8", "SCRIPT_8", "SCRIPT_8", "SCRIPT_8", "SCRIPT_8", "SCRIPT_8"}},                // 13
    {{"SCRIPT_9", "SCRIPT_9", "SCRIPT_9", "SCRIPT_9", "SCRIPT_9", "SCRIPT_9"}},                // 14
    {{"SCRIPT_10", "SCRIPT_10", "SCRIPT_10", "SCRIPT_10", "SCRIPT_10", "SCRIPT_10"}},          // 15
    {{"SEGUNDOS", "SECONDS", "SECONDES", "SEKUNDEN", "SECONDI", "SECONDS"}},                   // 16
    {{"SEG_1_10", "SEC_1_10", "SEC_1_10", "SEK_1_10", "SEC_1_10", "SEC_1_10"}},                // 17
    {{"CORRE", "RUN", "COURIR", "LAUF", "CORRERE", "LOPEN"}},                                  // 18
    {{"CARGA", "LOAD", "CHARGER", "BELAST", "CARICARE", "LADEN"}},                             // 19
    {{"ES", "IS", "ETRE", "IST", "SEI", "IS"}},                                                // 20
    {{"NO", "NOT", "NON", "NICHT", "NO", "NIET"}},                                             // 21
    {{"PARO_EMERG", "EMRG_STOP", "ARRET_D_URGENCE", "NOT_HALT", "ARRESTO_EMERG", "NOODSTOP"}}, // 22
    {{"<", "<", "<", "<", "<", "<"}},                                                          // 23
    {{"<=", "<=", "<=", "<=", "<=", "<="}},                                                    // 24
    {{">", ">", ">", ">", ">", ">"}},                                                          // 25
    {{">=", ">=", ">=", ">=", ">=", ">="}},                                                    // 26
    {{"=", "=", "=", "=", "=", "="}},                                                          // 27
    {{"!=", "!=", "!=", "!=", "!=", "!="}},                                                    // 28
    {{"==", "==", "==", "==", "==", "=="}},                                                    // 29
    {{"+", "+", "+", "+", "+", "+"}},                                                          // 30
    {{"-", "-", "-", "-", "-", "-"}},                                                          // 31
    {{"*", "*", "*", "*", "*", "*"}},                                                          // 32
    {{"/", "/", "/", "/", "/", "/"}},                                                          // 33
    {{"MIN", "MIN", "MIN", "MIN", "MIN", "MIN"}},                                              // 34
    {{"MAX", "MAX", "MAX", "MAX", "MASSIMO", "MAX"}},                                          // 35
    {{"PROMEDIO", "AVG", "MOYENNE", "DURCHSCHNITT", "MEDIA", "GEMIDDELDE"}},                   // 36
    {{"+=", "+=", "+=", "+=", "+=", "+="}},                                                    // 37
    {{"-=", "-=", "-=", "-=", "-=", "-="}},                                                    // 38
    {{"/=", "/=", "/=", "/=", "/=", "/="}},                                                    // 39
    {{"*=", "*=", "*=", "*=", "*=", "*="}},                                                    // 40
    {{"ENCENDIDO", "ON", "ALLUME", "EINSCHALT", "ACCENDE", "AANDOEN"}},                        // 41
    {{"APAGADO", "OFF", "ETEINDRE", "AUSSCHALT", "SPENGE", "UITDOEN"}},                        // 42
    {{"ABIERTO", "OPEN", "OUVERT", "OFFEN", "APERTO", "OPEN"}},                                // 43
    {{"CERRADO", "CLOSED", "FERME", "GESCHLOSSEN", "CHIUSO", "DICHT"}},                        // 44
    {{"VERDADERO", "TRUE", "VRAI", "WAHR", "VERO", "WAAR"}},                                   // 45
    {{"FALSO", "FALSE", "FAUX", "VALS", "FALSO", "VALS"}},                                     // 46
    {{"DEFINE", "DEFINE", "DEFINIR", "DEFINIEREN", "DEFINIRE", "DEFINIEER"}},                  // 47
    {{"DEF", "DEF", "DEF", "DEF", "DEF", "DEF"}},                                              // 48
    {{"TEMPORIZADOR", "TIMER", "MINUTEUR", "TIMER", "TIMER", "TIMER"}},                        // 49
    {{"OSCILADOR", "OSCILLATOR", "OSCILLATEUR", "OSZILLATOR", "OSCILLATORE", "OSCILLATOR"}},   // 50
    {{"FRECUENCIA", "FREQUENCY", "FREQUENCE", "FREQUENZ", "FREQUENZA", "FREQUENTIE"}},         // 51
    {{"Y", "AND", "ET", "UND", "E", "EN"}},                                                    // 52
    {{"Y_NEGADO", "NAND", "ET_INVERSE", "UND_UMDREHT", "E_ROVESCIATO", "EN_OMZETTEND"}},       // 53
    {{"O", "OR", "OU", "ODER", "O", "OF"}},                                                    // 54
    {{"O_NEGADO", "NOR", "OU_INVERSE", "ODER_UMDREHT", "O_ROVESCIATO", "OF_OMZETTEND"}},       // 55
    {{"O_EXCLUSIVO", "XOR", "XOR", "ODER_EXCLUSIF", "O_EXCLUSIVO", "OZ_EXCLUSIEF"}},           // 56
    {{"O_EXCLUSIVO_NEGADO", "NXOR", "XOR_INVERSE", "ODER_EXCLUSIF_UMDREHT", "O_EXCLUSIVO_ROVESCIATO",
      "OZ_EXCLUSIEF_OMZETTEND"}},                                               // 57
    {{"INVERTIR", "INVERT", "INVERSER", "UMDREHT", "ROVESCIATO", "OMZETTEND"}}, // 58
    {{"Y_O", "AND_OR", "ET_OU", "UND_ODER", "E_O", "EN_OF"}},                   // 59
    {{"Y_O_NEGADO", "AND_NOR", "ET_OU_INVERSE", "UND_ODER_UMDREHT", "E_O_ROVESCIATO",
      "EN_OF_OMZETTEND"}},                                                // 60
    {{"FIJAR_A_1", "SET", "SET", "SETZEN", "SET", "SET"}},                // 61
    {{"FIJAR_A_0", "RESET", "RESET", "ZURUECKSETZEN", "RESET", "RESET"}}, // 62
    {{"DENTRO_DE", "INSIDE", "INTERIEUR", "INNEN", "DENTRO", "BINNEN"}},  // 63
    {{"FUERA_DE", "OUTSIDE", "EXTERIEUR", "AUSSEN", "FUORI", "BUITEN"}},  // 64
    {{"GRUPO_ILUM", "LT_GROUP", "GROUPE_D_ECLAIRAGE", "BELEUCHTUNGSGRUPPE", "GRUPO_ILUM",
      "LICHTGROEP"}}, // 65
    {{"CONTROL_PROP", "PROP_CTRL", "CONTROLE_PROPORTIONNEL", "PROP_BEDIENUNG", "CONTROLLO_PROP",
      "PROP_BEDIENING"}},                                                                              // 66
    {{"TOTALIZADOR", "TOTALIZE", "TOTALISATEUR", "ZAEHLER", "TOTALIZZATORE", "TOTALIZATOR"}},          // 67
    {{"HOROMETRO", "HOUR_COUNTER", "COMPTEUR_D_HEURES", "STUNDEN_ZAEHLER", "CONTAORE", "URENTELLER"}}, // 68
    {{"ETAPA_HVAC", "HVAC_STAGE", "ETAPE_HVAC", "HVAC_STUFE", "STADIO_HVAC", "HVAC_ETAPPE"}},          // 69
    {{"ALTERNADO", "ALTERNATE", "ALTERNER", "ALTERNIEREN", "ALTERNATO", "AFWISSELEN"}},                // 70
    {{"HORARIO", "SCHEDULE", "CALENDRIER", "ZEITPLAN", "ORARIO", "DIENSTREGELING"}},                   // 71
    {{"TENDENCIA", "TREND", "TENDANCE", "TENDENZ", "TENDENZA", "TREND"}},                              // 72
    {{"REMOTO", "REMOTE", "ELOIGNE", "FERNPUNKT", "PUNTO_A_DISTANZA", "AFGELEGEN"}},                   // 73
    {{"ENLACE_INALAMBRICO", "WIRELESS_LINK", "LIAISON_SANS_FIL", "DRAHTLOSE_VERBINDUNG",
      "COLLEGAMENTO_SENZA_FILI", "DRAADLOZE_VERBINDING"}},                               // 74
    {{"COMM", "COMM", "COMM", "COMM", "COMM", "COMM"}},                                  // 75
    {{"E_MAIL", "E_MAIL", "E_MAIL", "E_MAIL", "E_MAIL", "E_MAIL"}},                      // 76
    {{"SMS_TEXTO", "SMS_TEXT", "TEXTE_SMS", "SMS_TEXT", "SMS_TESTO", "SMS_TEKST"}},      // 77
    {{"TAMBIEN", "ALSO", "AUSSI", "AUCH", "ANCHE", "OOK"}},                              // 78
    {{"CON", "WITH", "AVEC", "MIT", "CON", "MET"}},                                      // 79
    {{"SUMA", "ADD", "ADDITION", "ADDITION", "AGGIUNGERE", "TOEVOEGEN"}},                // 80
    {{"RESTA", "SUBTRACT", "SOUSTRACTION", "SUBSTRAKTION", "SOTTRAZIONE", "AFTREKKEN"}}, // 81
    {{"MULTIPLICACION", "MULTIPLY", "MULTIPLICATION", "MULTIPLIZIEREN", "MOLTIPLICARE",
      "VERMENIGVULDIGEN"}},                                                                         // 82
    {{"DIVISION", "DIVIDE", "DIVIDE", "TEILEN", "DIVIDERE", "VERDELEN"}},                           // 83
    {{"ARRANQUE", "START", "DEMARRER", "STARTEN", "PARTENZA", "STARTEN"}},                          // 84
    {{"PARO", "STOP", "ARRETEZ", "STOPPEN", "ARRESTO", "STOPPEN"}},                                 // 85
    {{"SUB_INICIO", "SUB_BEGIN", "SUB_DEMARRER", "SUB_BEGIN", "SUB_INIZIO", "SUB_BEGIN"}},          // 86
    {{"SUB_FIN", "SUB_END", "SUB_FIN", "SUB_ENDE", "SUB_FINE", "SUB_EINDE"}},                       // 87
    {{"FIN", "END", "FIN", "ENDE", "FINE", "EINDE"}},                                               // 88
    {{"HISTERESIS", "HYSTERESIS", "HYSTERESE", "HYSTERESE", "ISTERESI", "HYSTERESIS"}},             // 89
    {{"INICIO_PLC", "START_PLC", "DEPART_PLC", "START_PLC", "PARTENZA_PLC", "BEGIN_PLC"}},          // 90
    {{"DIA", "DAY", "JOUR", "TAG", "GIORNO", "DAG"}},                                               // 91
    {{"SEMANA", "WEEK", "SEMAINE", "WOCHE", "SETTIMANA", "WEEK"}},                                  // 92
    {{"MES", "MONTH", "MOIS", "MONAT", "MESE", "MAAND"}},                                           // 93
    {{"PERIODO", "PERIOD", "PERIODE", "PERIODE", "PERIODO", "PERIODE"}},                            // 94
    {{"VALOR", "VALUE", "VALEUR", "WERT", "VALORE", "WAARDE"}},                                     // 95
    {{"INICIALIZA", "INITIALIZE", "INITIALISER", "INITIALISIEREN", "INIZIALIZZARE", "INITIALIZE"}}, // 96
    {{"VP", "PV", "VP", "ISTWERT", "VP", "PV"}},                                                    // 97
    {{"P_AJ", "SP", "CONSIGNE", "SOLLWERT", "SP", "SETPUNT"}},                                      // 98
    {{"B_PROP", "PB", "B_PROP", "PB", "B_PROP", "PB"}},                                             // 99
    {{"INTEG", "INTEG", "INTEG", "INTEG", "INTEG", "INTEG"}},                                       // 100
    {{"EEPROM", "EEPROM", "EEPROM", "EEPROM", "EEPROM", "EEPROM"}},                                 // 101
    {{"AJUSTE_INSTRUCCION_PLC", "PLC_COUNTER", "AJUSTER_INSTRUCTION_PLC", "PLC_ZAEHLER_SET",
      "PLC_CONTATORE_SET", "PLC_TELLER_SET"}}, // 102
    {{"AL_CAMBIAR", "ON_CHANGE", "SUR_LE_CHANGEMENT", "BEI_AENDERUNG", "SUL_CAMBIAMENTO",
      "OP_VERANDERING"}}, // 103
    {{"ULTIMO_PERIODO", "LAST_PERIOD", "DERNIERE_PERIODO", "LETZTE_PERIODE", "ULTIMO_PERIODO",
      "LAATSTE_PERIODE"}},                                                                       // 104
    {{"PARCIAL_KW", "PARTIAL_KW", "PARTIELLE_KW", "PARTIELL_KW", "PARZIALE_KW", "PARTIEEL_KW"}}, // 105
    {{"PARCIAL_ACUM", "PARTIAL_ACC", "PARTIELLE_ACCUM", "PARTIELL_AKKUMULIERT", "PARZIALE_ACUMULATO",
      "PARTIEEL_GEACCUMULEERDE"}}, // 106
    {{"NUMERO_MUESTRAS", "SAMPLE_COUNT", "NUMERO_ECHANTILLON", "PROBENZAEHLUNG", "CONTEGGIO_CAMPIONI",
      "MONSTER_TELLER"}},                                                                     // 107
    {{"ALT_SALIDA", "ALT_OUTPUT", "ALT_SORTIE", "ALT_AUSGANG", "ALT_USCITA", "ALT_UITGANG"}}, // 108
    {{"ALT_ETAPAS", "ALT_STAGES", "ALT_ETAPES", "ALT_STUFEN", "ALT_STADI",
      "ALT_ETAPPE"}}, // 109: no other Italian slot has the word
    {{"ALT_LIDER", "ALT_LEADER", "ALT_LEADER", "ALT_FUHRER", "ALT_DIRETTORE", "ALT_AANVOERDER"}}, // 110
    {{"ALT_DEC_INC", "ALT_DEC_INC", "ALT_DEC_INC", "ALT_DEC_INC", "ALT_DEC_INC", "ALT_DEC_INC"}}, // 111
    {{"ALT_TM_SIG_ETAPA", "ALT_TMR_NEXT_STAGE", "ALT_TM_SUIV_ETAPE", "ALT_NACHSTE_STUFE",
      "ALT_PROSSIMO_STADIO", "ALT_VOLGENDE_ETAPPE"}}, // 112
    {{"ALT_TM_ALARMA", "ALT_TMR_ALARM", "ALT_TM_ALARME", "ALT_TMR_ALARM", "ALT_TMR_ALLARME",
      "ALT_TMR_ALARM"}}, // 113
    {{"ALT_HABIL_EXT", "ALT_EXT_ENABLE", "ALT_ACTIV_EXT", "ALT_EXT_FREIGABE", "ALT_ABILITAZIONE_EST",
      "ALT_EXT_SCHAKELEN"}}, // 114
    {{"ALT_RETROALIM", "ALT_FEEDBACK", "ALT_RETOUR", "ALT_RUCKKOPPLUNG", "ALT_RISPOSTA",
      "ALT_TERGUGKOPPELING"}}, // 115
    {{"ALT_SIMULTANEO", "ALT_PARALLEL", "ALT_PARALLELE", "ALT_PARALLEL", "ALT_PARALLELO",
      "ALT_PARALLEL"}}, // 116
    {{"CUENTA_PARCIAL", "PARTIAL_COUNT", "COMPTE_PARTIEL", "TEILZAEHLUNG", "CONTEGGIO_PARZIALE",
      "GEDEELTELIJKE_TELLING"}},                                                               // 117
    {{"ENFRIAMIENTO", "COOLING", "REFROIDISSEMENT", "KUEHLUNG", "REFFREDDAMENTO", "KOELING"}}, // 118
    {{"CALEFACCION", "HEATING", "CHAUFFAGE", "HEIZUNG", "RISCALDAMENTO", "VERWARMING"}},       // 119
    {{"TMR_MINIMO_ENC", "TMR_MINIMUM_ON", "TMR_MIN_ALLUMER", "TMR_MIN_EIN", "TMR_MIN_ACCENDERE",
      "TMR_MIN_IN"}}, // 120
    {{"TMR_MINIMO_APAG", "TMR_MINIMUM_OFF", "TMR_MIN_ARRET", "TMR_MIN_AUS", "TMR_MIN_SPEGNERE",
      "TMR_MIN_UIT"}}, // 121
    {{"TMR_INTERETAPAS", "TMR_INTERSTAGE", "TMR_INTERETAPES", "TMR_ZWISCHENSTUFE", "TMR_INTERSTADIO",
      "TMR_INTERSTAGE"}}, // 122
    {{"PERMISIVO_ETAPA", "STAGE_RUN", "VALIDACION_ETAPE", "STUFE_LAUF", "STADIO_FUNZIONARE",
      "ETAPPE_LOPEN"}}, // 123
    {{"INTERVALO_MINUTOS", "INTERVAL_MINUTES", "INTERVALLE_MINUTES", "INTERVALL_MINUTEN", "INTERVALLO_MINUTI",
      "INTERVAL_MINUTEN"}},                                                           // 124
    {{"READ_COIL", "READ_COIL", "READ_COIL", "READ_COIL", "READ_COIL", "READ_COIL"}}, // 125
    {{"READ_INPUT_STATUS", "READ_INPUT_STATUS", "READ_INPUT_STATUS", "READ_INPUT_STATUS", "READ_INPUT_STATUS",
      "READ_INPUT_STATUS"}}, // 126
    {{"READ_INPUT_REGISTER", "READ_INPUT_REGISTER", "READ_INPUT_REGISTER", "READ_INPUT_REGISTER",
      "READ_INPUT_REGISTER", "READ_INPUT_REGISTER"}}, // 127
    {{"READ_HOLDING_REGISTER", "READ_HOLDING_REGISTER", "READ_HOLDING_REGISTER", "READ_HOLDING_REGISTER",
      "READ_HOLDING_REGISTER", "READ_HOLDING_REGISTER"}},                                               // 128
    {{"ANALOG_VALUE", "ANALOG_VALUE", "ANALOG_VALUE", "ANALOG_VALUE", "ANALOG_VALUE", "ANALOG_VALUE"}}, // 129
    {{"BINARY_VALUE", "BINARY_VALUE", "BINARY_VALUE", "BINARY_VALUE", "BINARY_VALUE", "BINARY_VALUE"}}, // 130
    {{"TQ_ESCLAVO", "TQ_SLAVE", "TQ_ESCLAVE", "TQ_SLAVE", "TQ_SCHIAVO", "TQ_SLAAF"}},                   // 131
    {{"WLS_TEMP_C", "WLS_TEMP_C", "WLS_TEMP_C", "WLS_TEMP_C", "WLS_TEMP_C", "WLS_TEMP_C"}},             // 132
    {{"WLS_TEMP_F", "WLS_TEMP_F", "WLS_TEMP_F", "WLS_TEMP_F", "WLS_TEMP_F", "WLS_TEMP_F"}},             // 133
    {{"WLS_HUM_REL", "WLS_REL_HUM", "WLS_HUM_REL", "WLS_REL_FEUCHTIGKEIT", "WLS_UMIDITA_REL",
      "WLS_REL_VOCHTIGHEID"}},                                                       // 134
    {{"WLS_MODO", "WLS_MODE", "WLS_MODE", "WLS_MODUS", "WLS_MODALITA", "WLS_MODE"}}, // 135
    {{"WLS_VEL_VENTILADOR", "WLS_FAN_SPEED", "WLS_VEL_VENTILATEUR", "WLS_LUFTER_GESCHWINDIGKEIT",
      "WLS_VELOCITA_VENT", "WLS_VENT_SNELHEID"}}, // 136
    {{"WLS_TECLADO", "WLS_KEYBOARD", "WLS_CLAVIER", "WLS_TESTATUR", "WLS_TESTIERA",
      "WLS_TOETSENBORD"}},                                                                        // 137
    {{"WLS_PA_TEMP", "WLS_SP_TEMP", "WLS_PC_TEMP", "WLS_SP_TEMP", "WLS_SP_TEMP", "WLS_SP_TEMP"}}, // 138
    {{"WLS_PA_HUM", "WLS_SP_HUM", "WLS_PC_HUM", "WLS_SP_FEUCHTIGKEIT", "WLS_SP_UMIDITA",
      "WLS_SP_VOCHTIGHEID"}},                                                         // 139
    {{"WLS_PA_T1", "WLS_SP_T1", "WLS_PC_T1", "WLS_SP_T1", "WLS_SP_T1", "WLS_SP_T1"}}, // 140
    {{"WLS_PA_BP", "WLS_SP_PB", "WLS_PC_BP", "WLS_SP_PB", "WLS_SP_PB", "WLS_SP_PB"}}, // 141
    {{"WLS_PA_DESOC", "WLS_SP_UNOCC", "WLS_PC_INOCCUPE", "WLS_SP_UNBESETZ", "WLS_SP_DISOCCUPATO",
      "WLS_SP_ONBEZET"}}, // 142
    {{"WLS_VOLTAJE_BATERIA", "WLS_BATTERY_VOLTAGE", "WLS_VOLTAGE_BATTERIE", "WLS_BATTERIESPANNUNG",
      "WLS_VOLTAGIO_BATTERIA", "WLS_BATTERIJ_VOLTAGE"}},                                                // 143
    {{"WLS_ENT_AUX", "WLS_AUX_INP", "WLS_ENT_AUX", "WLS_AUX_EIN", "WLS_AUX_ING", "WLS_AUX_ING"}},       // 144
    {{"WLS_TM_ENLACE", "WLS_LINK_TMR", "WLS_TM_LIEN", "WLS_LINK_TMR", "WLS_LINK_TMR", "WLS_LINK_TMR"}}, // 145
    {{"WLS_SEC_SIN_ENLACE", "WLS_SEC_LINK_LOST", "WLS_SEC_SANS_LIEN", "WLS_SEK_KEIN_LINK",
      "WLS_SEC_SENSA_COLLEGAMENTO", "WLS_SEC_ZONDER_KOPPELING"}}, // 146
    {{"NOMBRE_CONTROLADOR", "CONTROLLER_NAME", "NOM_CONTROLEUR", "REGLERNAME", "NOME_DISPOSITIVO",
      "CONTROLLER_NAAM"}},                                                                            // 147
    {{"WLS_GRUPO", "WLS_GROUP", "WLS_GRUPE", "WLS_GRUPPE", "WLS_GRUPPO", "WLS_GROEP"}},               // 148
    {{"WLS_DIRECCION", "WLS_ADDRESS", "WLS_ADDRESSE", "WLS_ADDRESSE", "WLS_INDIRIZZO", "WLS_ADRES"}}, // 149
    {{"DIRECCION_COM", "DEVICE_ADDRESS", "ADDRESSE_COM", "REGLERADRESSE", "INDIRIZZO_DISPOSITIVO",
      "CONTROLLER_ADRES"}}, // 150
    {{"PARIDAD_SIN", "PARITY_NONE", "PARITE_SANS", "PARITAT_KEINE", "PARITA_NESSUNA",
      "PARITEIT_NONE"}}, // 151
    {{"PARIDAD_NON", "PARITY_ODD", "PARITE_IMPAIRE", "PARITAT_UNGERADE", "PARITA_DISPARI",
      "PARITEIT_ONEVEN"}},                                                                             // 152
    {{"PARIDAD_PAR", "PARITY_EVEN", "PARITE_PAIRE", "PARITAT_SOGAR", "PARITA_PARI", "PARITEIT_EVEN"}}, // 153
    {{"BIT_PARO_2", "STOP_BIT_2", "BIT_D_ARRET_2", "STOP_BIT_2", "STOP_BIT_2", "STOP_BIT_2"}},         // 154
    {{"BIT_PARO_1", "STOP_BIT_1", "BIT_D_ARRET_1", "STOP_BIT_1", "STOP_BIT_1", "STOP_BIT_1"}},         // 155
    {{"PROTOCOLO_ASCII_TERMINAL", "PROTOCOL_ASCII_TERMINAL", "PROTOCOLE_ASCII_TERMINAL",
      "PROTOKOLL_ASCII_TERMINAL", "PROTOCOLLO_ASCII_TERMINAL", "PROTOCOL_ASCII_TERMINAL"}}, // 156
    {{"PROTOCOLO_OPTO_22_ESCLAVO", "PROTOCOL_OPTO_22_SLAVE", "PROTOCOLE_OPTO_22_ESCLAVE",
      "PROTOKOLL_OPTO_22_SLAVE", "PROTOCOLLO_OPTO_22_SCHIAVO", "PROTOCOL_OPTO_22_SLAAF"}}, // 157
    {{"PROTOCOLO_N2_OPEN_ESCLAVO", "PROTOCOL_N2_OPEN_SLAVE", "PROTOCOLE_N2_OPEN_ESCLAVE",
      "PROTOKOLL_N2_OPEN_SLAVE", "PROTOCOLLO_N2_OPEN_SCHIAVO", "PROTOCOL_N2_OPEN_SLAAF"}}, // 158
    {{"PROTOCOLO_MODBUS_ESCLAVO", "PROTOCOL_MODBUS_SLAVE", "PROTOCOLE_MODBUS_ESCLAVE",
      "PROTOKOLL_MODBUS_SLAVE", "PROTOCOLLO_MODBUS_SCHIAVO", "PROTOCOL_MODBUS_SLAAF"}}, // 159
    {{"PROTOCOLO_BACNET_MSTP", "PROTOCOL_BACNET_MSTP", "PROTOCOLE_BACNET_MSTP", "PROTOKOLL_BACNET_MSTP",
      "PROTOCOLLO_BACNET_MSTP", "PROTOCOL_BACNET_MSTP"}}, // 160
    {{"PROTOCOLO_OPTO22_MAESTRO", "PROTOCOL_OPTO22_MASTER", "PROTOCOLE_OPTO22_MAITRE",
      "PROTOKOLL_OPTO22_MEISTER", "PROTOCOLLO_OPTO22_MASTER", "PROTOCOL_OPTO22_MEESTER"}}, // 161
    {{"PROTOCOLO_MODBUS_MAESTRO", "PROTOCOL_MODBUS_MASTER", "PROTOCOLE_MODBUS_MAITRE",
      "PROTOKOLL_MODBUS_MEISTER", "PROTOCOLLO_MODBUS_MASTER", "PROTOCOL_MODBUS_MEESTER"}}, // 162
    {{"BAUDIOS", "BAUD_RATE", "BAUD", "BAUD", "BAUD", "BAUD"}},                            // 163
    {{"EA_CONFIGURACION", "AI_CONFIGURATION", "EA_CONFIGURATION", "AE_KONFIGURATION", "IA_CONFIGURAZIONE",
      "IA_CONFIGURATIE"}}, // 164
    {{"EA_CALIBRACION", "AI_CALIBRATION", "EA_ETALONNAGE", "AE_KALIBRIERUNG", "IA_CALIBRAZIONE",
      "IA_KALIBRIERING"}}, // 165
    {{"COMPILER_SMALL_STACK", "COMPILER_SMALL_STACK", "COMPILER_SMALL_STACK", "COMPILER_SMALL_STACK",
      "COMPILER_SMALL_STACK", "COMPILER_SMALL_STACK"}}, // 166
    {{"COMPILER_SUPRESS_WARNINGS", "COMPILER_SUPRESS_WARNINGS", "COMPILER_SUPRESS_WARNINGS",
      "COMPILER_SUPRESS_WARNINGS", "COMPILER_SUPRESS_WARNINGS", "COMPILER_SUPRESS_WARNINGS"}}, // 167
    {{"COMPILER_SUPRESS_JUMP_LABELS", "COMPILER_SUPRESS_JUMP_LABELS", "COMPILER_SUPRESS_JUMP_LABELS",
      "COMPILER_SUPRESS_JUMP_LABELS", "COMPILER_SUPRESS_JUMP_LABELS", "COMPILER_SUPRESS_JUMP_LABELS"}}, // 168
    {{"ESPECIAL_PLC", "SPECIAL_PLC", "ESPECIAL_PLC", "SPEZIAL_PLC", "SPECIALE_PLC", "BIJZONDER_PLC"}},  // 169
    {{"CONTROL_PID", "PID_CONTROL", "CONTROLE_PID", "PID_KONTROLLE", "CONTROLLO_PID", "PID_CONTROLE"}}, // 170
    {{"ETAPAS_PROPORCIONALES", "PROPORTIONAL_STAGER", "ETAPES_PROPORTIONELLES", "PROPORTIONALE_STUFEN",
      "FAZI_PROPORTIONALI", "PROPORTIONELE_FASEN"}}, // 171
    {{"CALCULADOR_DE_LIDER", "LEADER_CALCULATOR", "CALCULATRICE_LEADER", "LEITER_RECHNER",
      "CALCOLATRICE_DI_CAPO", "LEIDER_BEREKEN"}},                        // 172
    {{"LIMITES", "LIMITS", "LIMITES", "GRENZEN", "LIMITI", "LIMIETEN"}}, // 173
    {{"ARRANQUE_PARO_ESCALONADO", "STAGGERED_START_STOP", "ETAUX_DECALES", "GESTAFFELTER_START_STOP",
      "AVVIARE_INTERROMPERE_FASSI", "GESPREID_STARTEN_STOPPEN"}}, // 174
    {{"TRANSFERENCIA_MULTIPLE", "MULTI_TRANSFER", "TRANSFERT_MULTIPLE", "MEHRFACHUBERTRAGUNG",
      "TRANSFERIMENTO_MULTIPLO", "MEERDERE_OVERDRACHTEN"}}, // 175
    {{"COMENTARIO_PLC", "PLC_COMMENT", "COMMENTAIRE_CLP", "SPS_KOMENTAR", "COMMENTO_CLP",
      "PLC_COMMENTAAR"}},                                                                             // 176
    {{"PLC_1_INICIO", "PLC_1_START", "PLC_1_DEPART", "PLC_1_ANFANG", "PLC_1_INIZIO", "PLC_1_BEGIN"}}, // 177
    {{"PLC_2_INICIO", "PLC_2_START", "PLC_2_DEPART", "PLC_2_ANFANG", "PLC_2_INIZIO", "PLC_2_BEGIN"}}, // 178
    {{"PLC_3_INICIO", "PLC_3_START", "PLC_3_DEPART", "PLC_3_ANFANG", "PLC_3_INIZIO", "PLC_3_BEGIN"}}, // 179
    {{"COMPILER_INV_LOGIC_JUMP_CALL", "COMPILER_INV_LOGIC_JUMP_CALL", "COMPILER_INV_LOGIC_JUMP_CALL",
      "COMPILER_INV_LOGIC_JUMP_CALL", "COMPILER_INV_LOGIC_JUMP_CALL", "COMPILER_INV_LOGIC_JUMP_CALL"}}, // 180
    {{"COMPILER_LARGE_STACK", "COMPILER_LARGE_STACK", "COMPILER_LARGE_STACK", "COMPILER_LARGE_STACK",
      "COMPILER_LARGE_STACK", "COMPILER_LARGE_STACK"}}, // 181
    {{"COMPILER_USE_DUAL_ASSIGNMENT", "COMPILER_USE_DUAL_ASSIGNMENT", "COMPILER_USE_DUAL_ASSIGNMENT",
      "COMPILER_USE_DUAL_ASSIGNMENT", "COMPILER_USE_DUAL_ASSIGNMENT", "COMPILER_USE_DUAL_ASSIGNMENT"}}, // 182
    {{"COMPILER_USE_SINGLE_ASSIGNMENT", "COMPILER_USE_SINGLE_ASSIGNMENT", "COMPILER_USE_SINGLE_ASSIGNMENT",
      "COMPILER_USE_SINGLE_ASSIGNMENT", "COMPILER_USE_SINGLE_ASSIGNMENT",
      "COMPILER_USE_SINGLE_ASSIGNMENT"}}, // 183
    {{"COMPILER_CALL_CAN_SPAN_PLCS", "COMPILER_CALL_CAN_SPAN_PLCS", "COMPILER_CALL_CAN_SPAN_PLCS",
      "COMPILER_CALL_CAN_SPAN_PLCS", "COMPILER_CALL_CAN_SPAN_PLCS", "COMPILER_CALL_CAN_SPAN_PLCS"}}, // 184
    {{"DECLARA", "DECLARE", "DECLARER", "DEKLARIEREN", "DICHIRIARE", "VERSTELLEN"}},                 // 185
    {{"DEC", "DEC", "DEC", "DEC", "DIC", "DEC"}},                                                    // 186
    {{"CALCULADOR_DE_REZAGO", "LAGGER_CALCULATOR", "CALCULATRICE_DECALAGE", "LAGGER_RECHNER",
      "CALCOLATRICE_DI_LAGGER", "LAGGER_BEREKEN"}},                                                     // 187
    {{"GTW7.SCOPE", "GTW7.SCOPE", "GTW7.SCOPE", "GTW7.SCOPE", "GTW7.SCOPE", "GTW7.SCOPE"}},             // 188
    {{"EEPROM_WRITE", "EEPROM_WRITE", "EEPROM_WRITE", "EEPROM_WRITE", "EEPROM_WRITE", "EEPROM_WRITE"}}, // 189
    {{"EEPROM_WRITE_GLOBAL", "EEPROM_WRITE_GLOBAL", "EEPROM_WRITE_GLOBAL", "EEPROM_WRITE_GLOBAL",
      "EEPROM_WRITE_GLOBAL", "EEPROM_WRITE_GLOBAL"}},                     // 190
    {{"CONFIG.", "CONFIG.", "CONFIG.", "CONFIG.", "CONFIG.", "CONFIG."}}, // 191
    {{"REMOTO_EXPANDIDO", "REMOTE_EXPANDED", "REMOTE_EXPANDED", "REMOTE_EXPANDED", "REMOTE_EXPANDED",
      "REMOTE_EXPANDED"}}, // 192
    {{"REMOTO_EXPANDIDO_RF", "REMOTE_EXPANDED_RF", "REMOTE_EXPANDED_RF", "REMOTE_EXPANDED_RF",
      "REMOTE_EXPANDED_RF", "REMOTE_EXPANDED_RF"}},                                         // 193
    {{"", "BIT_SET", "", "", "", ""}},                                                      // 194
    {{"", "BIT_TEST", "", "", "", ""}},                                                     // 195
    {{"", "SQUARE_ROOT", "", "", "", ""}},                                                  // 196
    {{"", "MODULO", "", "", "", ""}},                                                       // 197
    {{"SCRIPT_END", "SCRIPT_END", "SCRIPT_END", "SCRIPT_END", "SCRIPT_END", "SCRIPT_END"}}, // 198
}};

const std::array<WordNumber, 6> kWordConstants = {{
    {"ON", kKwOn},
    {"OFF", kKwOff},
    {"OPEN", kKwOpen},
    {"CLOSED", kKwClosed},
    {"TRUE", kKwTrue},
    {"FALSE", kKwFalse},
}};

const std::array<WordNumber, 6> kSpanishFeminine = {{
    {"ENCENDIDA", kKwOn},
    {"CERRADA", kKwOn},
    {"VERDADERA", kKwOn},
    {"APAGADA", kKwOff},
    {"ABIERTA", kKwOff},
    {"FALSA", kKwOff},
}};

const std::array<AlternativeWord, 10> kAlternativeWords = {{
    {"OSCILATOR", "OSCILLATOR", -1},
    {"ONLINE", "OR", -1},
    {"PROTOCOL_BANCET_MSTP", "PROTOCOLO_BACNET_MSTP", -1},
    {"SUBSTRACT", "SUBTRACT", -1},
    {"WENN", "IF", kLanguageGerman},
    {"UI_CONFIGURATION", "AI_CONFIGURATION", -1},
    {"BI_CONFIGURATION", "AI_CONFIGURATION", -1},
    {"EE_WR", "EEPROM_WRITE", -1},
    {"RMT_X", "REMOTE_EXPANDED", -1},
    {"RMT_X_RF", "REMOTE_EXPANDED_RF", -1},
}};

const std::array<WordNumber, 40> kParameterWords = {{
    {"PID_50MS", 1001},   {"PID_SP_IDX", 1002}, {"PID_SP_NR", 1003},     {"PID_PV", 1004},
    {"P_GAIN", 1005},     {"I_GAIN", 1006},     {"D_GAIN", 1007},        {"PID_MIN", 1008},
    {"PID_MAX", 1009},    {"PID_RF_IDX", 1010}, {"PID_SCALE", 1011},     {"PID_STAGES", 1012},
    {"PID_OFFSET", 1013}, {"PID_SP", 1014},     {"CL_RUN_TIME_H", 1021}, {"CL_ENABLES", 1022},
    {"CL_STAGES", 1023},  {"MT_SOURCE", 1031},  {"MT_COUNT", 1032},      {"PS_RUN", 1041},
    {"PS_SP_IDX", 1042},  {"PS_PV", 1043},      {"PS_TMR", 1044},        {"PS_MAIN_S", 1045},
    {"PS_SUB_S", 1046},   {"PS_ADB_EN", 1047},  {"PS_LEADER", 1048},     {"PS_RB_OUT", 1049},
    {"PS_RB_HCS", 1050},  {"PS_RB_FBK", 1051},  {"PS_RB_ALM", 1052},     {"PS_FLAGS", 1053},
    {"SS_1_STG", 1061},   {"SS_SP", 1062},      {"SS_START", 1063},      {"SS_TMR", 1064},
    {"SS_STAGES", 1065},  {"SS_LEADER", 1066},  {"SS_ADB_EN", 1067},     {"SS_MODE", 1068},
}};

// Windows-1252 bytes: Ñ 0xD1, ñ 0xF1, Ç 0xC7, ç 0xE7, é 0xE9, ä 0xE4.
const std::array<LanguageDirective, kScriptLanguages> kLanguageDirectives = {{
    {0,
     "ESPA",
     {"SPANISH",
      "ESPA\xD1"
      "OL",
      "ESPANOL"},
     "// Idioma del SCRIPT cambiado a Espa\xF1"
     "ol\n"},
    {1, "", {"ENGLISH", "", ""}, "// Language of SCRIPT changed to English\n"},
    {2,
     "FRAN",
     {"FRENCH",
      "FRAN\xC7"
      "AIS",
      "FRANCAIS"},
     "// Langue du SCRIPT chang\xE9"
     " en Fran\xE7"
     "ais\n"},
    {3,
     "",
     {"GERMAN", "DEUTSCH", ""},
     "// Sprache von SCRIPT auf Deutsch ge\xE4"
     "ndert\n"},
    {4, "", {"ITALIAN", "ITALIANO", ""}, "// Lingua SCRIPT cambiato in italiano\n"},
    {5, "", {"DUTCH", "NEDERLANDS", ""}, "// Taal van SCRIPT veranderd in Nederlands\n"},
}};
