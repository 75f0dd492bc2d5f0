#pragma once
// What the analog input calibration knows of the controller's inputs: the 24
// input types with their descriptions, listing abbreviations and help texts, the
// NTC curve presets, the current-transformer calculator, and the texts of the
// calibration dialog. Pure functions and tables.

#include <array>
#include <optional>
#include <string>

#include "state/Language.h"

inline constexpr int kInputTypeCount = 24;
inline constexpr int kFirstNewInputType = 18; // types 18..23 need firmware 3.08

struct InputType {
    std::string identifier;  // cp1252
    std::string description; // cp1252
    std::string listing;     // ten characters (cp1252), as "CALIB_AI.TXT" lists the type
    bool multiplier;         // the calibration value multiplies; otherwise it is an offset
};
const InputType& InputTypeInfo(int code); // code 0..23

// The type combo's entry: the identifier padded with blanks to 24 characters (the
// two thermocouples with two tabs instead), "// " and the description.
std::string InputTypeEntry(int code);
// The listing abbreviation; "Uknown ?  " for a code outside 0..23.
std::string ListingAbbreviation(int code);
// The help text of a type in the current language; any other code has its own text.
std::string InputTypeHelp(int code);
// "The value is a multiplier (X)" or "The value is an offset (+/-)".
std::string ValueLabel(int code);

// Steinhart-Hart constants of the NTC presets (curve A defaults to 0, B to 1).
struct NtcType {
    const char* name;
    std::array<float, 3> constants; // A, B, C
};
inline constexpr int kNtcTypeCount = 8;
const NtcType& NtcTypeInfo(int index);
inline constexpr int kDefaultCurveA = 0;
inline constexpr int kDefaultCurveB = 1;
// A constant the controller can use lies within 0..1; not a number does not.
bool NtcConstantValid(float value);

// The current-transformer calculator for a primary current in A and a secondary
// in mA: the result text, or the range message of the value that is out of range.
std::string CtCalculatorText(unsigned primaryAmperes, unsigned secondaryMilliamperes);

// One record of "CALIB_AI.INI": the record line, the type, the value.
std::string CalibRecordLine(int input); // "[CALIB_AI %03d]"

// Texts of the dialog (six languages, English second).
extern const Texts6 kCalibTitle;
extern const Texts6 kCalibReadCaption, kCalibDocumentCaption, kCalibIntegrationCaption, kCalibTypeCaption,
    kCalibInputCaption, kCalibIntegrationLabelCaption, kCalibCancelCaption;
extern const Texts6 kCalibIntegrationHelp;
extern const Texts6 kCalibNtcHelp;
extern const Texts6 kCalibIntegrationText; // "(x 200 ms.) Integration time %1.1f sec."
extern const Texts6 kCalibNtcRepaired;
// The listing's name, address, title and column lines.
extern const Texts6 kCalibListName, kCalibListUsb, kCalibListAddress, kCalibListTitle, kCalibListColumns;
