#pragma once

#include "state/Language.h"

// Row templates shared by the boxes of the documentation report: a function
// box at columns 21..44 between a left cell (column 5) and a right cell
// (column 89). Each is 107 columns and its line end once its fields are filled.

// The blank row, for a rung's templates.
inline constexpr const char* kBoxBlankLine =
    "|                                                                                                         |\n";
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

// A rung with a cell at each end, on the contact and under the coil.
inline constexpr const char* kEndCellsHeadLine =
    "|    XXXXXX-XXX                                                                          XXXXXX-XXX       |\n";
inline constexpr const char* kEndCellsLabelLine =
    "|    0123456789                                                                          0123456789       |\n";
// A left cell beside the box's walls.
inline constexpr const char* kBoxLeftHeadLine =
    "|    XXXXXX-XXX      |                      |                                                             |\n";
// The box's foot beside a left cell's label.
inline constexpr const char* kBoxLabelFootLine =
    "|    0123456789      +----------------------+                                                             |\n";
// A left cell's label under the closed box.
inline constexpr const char* kBoxLabelBelowLine =
    "|    0123456789                                                                                           |\n";
// The first input, its name (up to 17 characters) before the box's output and the coil.
inline constexpr const char* kBoxResultInputRung =
    "+--------] [-------->>> %-17sR >>>---------------------------------------------( R )----------+\n";
// A further input, its name up to 20 characters.
inline constexpr const char* kBoxInputRung =
    "+--------] [-------->>> %-20s|                                                             |\n";
// The right cell's rows beside and under the box.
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

// The words under the title of a jump or call on inverted logic, by language
// (a title row from column 43).
inline const Texts6 kInvertedLogicTitle = {
    "***LOGICA INVERTIDA***", "***INVERTED LOGIC***",   "***LOGIQUE INVERS\xC9" "E***",
    "***INVERTIERTE LOGIK***", "***LOGICA INVERTITA***", "***OMGEKEERDE LOGICA***",
};

inline constexpr int kBoxLeftCell = 5;
inline constexpr int kBoxRightCell = 89;
inline constexpr int kBoxInputName = 24; // the input's name inside the box
