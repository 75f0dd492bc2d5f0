/*
 * Sets up the shared register editor for floats, which makes it use the float fields and four-byte
 * records.
 */
#include "views/DatoFloat.h"

#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/LiveDataTemplates.h"

namespace {

const Texts6 kTitle = {
    "Flotantes (32 bits) en EEPROM 1 a 100",    "Floats (32 bits) in EEPROM 1 to 100",
    W("Flottants (32 bits) en EEPROM 1 à 100"), "Gleitkommazahlen (32 Bit) im EEPROM 1 bis 100",
    "Float (32 bit) in EEPROM da 1 a 100",      "Drijvende-kommagetallen (32 bits) in EEPROM 1 tot 100"};

// Only the codec's address is taken here, so the order in which the two constants are initialised
// doesn't matter.
const RegisterEditorKind kKind = {
    IDD_DATO_FLOAT,
    RegisterWidth::Float,
    kObjADF,
    IDC_FLOAT_VALUE_FIRST,
    "ADF",
    &kAdfCodec,
    "Datoword(1439)",
    15,
    &kTitle,
};

} // namespace

CDatoFloat::CDatoFloat() : CDataRegisterEditor(kKind) {}
