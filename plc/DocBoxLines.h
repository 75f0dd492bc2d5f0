#pragma once

#include "state/Language.h"

// Row templates shared by the boxes of the documentation report: a function
// box at columns 21..44 between a left cell (column 5) and a right cell
// (column 89). Each is 107 columns and its line end once its fields are filled.

inline constexpr const char* kBoxCellHeadLine =
    "|    XXXXXX-XXX      +----------------------+                                            XXXXXX-XXX       |\n";
inline constexpr const char* kBoxTwoLabelLine =
    "|    0123456789      |                      |                                            0123456789       |\n";
inline constexpr const char* kBoxLeftLabelLine =
    "|    0123456789      |                      |                                                             |\n";
inline constexpr const char* kBoxWallLine =
    "|                    |                      |                                                             |\n";
inline constexpr const char* kBoxFootLine =
    "|                    +----------------------+                                                             |\n";
inline constexpr const char* kBoxMarkedLabelLine =
    "|    0123456789      |  x                   |                                            0123456789       |\n";
inline constexpr const char* kBoxPvResultRung =
    "+--------] [-------->>> PV         RESULT. >>>---------------------------------------------( R )----------+\n";
// With the set point's one-based index.
inline constexpr const char* kBoxSetPointRung =
    "+--------] [-------->>> SP_IDX[ %02d ]        |                                                             |\n";
// With the output's one-based index.
inline constexpr const char* kBoxOutputRung =
    "+--------] [-------->>> OP_IDX[ %02d ]       >>>---------------------------------------------( R )----------+\n";

inline constexpr const char* kBoxLeftCellLine =
    "|    XXXXXX-XXX      |                      |                                                             |\n";
inline constexpr const char* kBoxFootLeftLabelLine =
    "|    0123456789      +----------------------+                                                             |\n";
inline constexpr const char* kBoxBelowLeftLabelLine =
    "|    0123456789                                                                                           |\n";
inline constexpr const char* kBoxTwoCellLine =
    "|    XXXXXX-XXX      |                      |                                            XXXXXX-XXX       |\n";
inline constexpr const char* kBoxRightCellLine =
    "|                    |                      |                                            XXXXXX-XXX       |\n";
inline constexpr const char* kBoxRightLabelLine =
    "|                    |                      |                                            0123456789       |\n";
inline constexpr const char* kBoxFootRightLabelLine =
    "|                    +----------------------+                                            0123456789       |\n";
inline constexpr const char* kBoxBelowRightLabelLine =
    "|                                                                                        0123456789       |\n";

// The line under the title of a jump or call on inverted logic, by language.
inline const Texts6 kInvertedLogicRow = {
    "|                                          ***LOGICA INVERTIDA***                                         |\n",
    "|                                          ***INVERTED LOGIC***                                           |\n",
    "|                                          ***LOGIQUE INVERS\xC9" "E***                                         |\n",
    "|                                          ***INVERTIERTE LOGIK***                                        |\n",
    "|                                          ***LOGICA INVERTITA***                                         |\n",
    "|                                          ***OMGEKEERDE LOGICA***                                        |\n",
};

inline constexpr int kBoxLeftCell = 5;
inline constexpr int kBoxRightCell = 89;
