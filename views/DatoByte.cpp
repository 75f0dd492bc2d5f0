/*
 * Supplies the constants that make the shared register editor work on bytes: template, object
 * type, codec and title.
 */
#include "views/DatoByte.h"

#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/LiveDataTemplates.h"

namespace {

const Texts6 kTitle = {"BYTES (8 bits) en EEPROM 1 a 100",     "BYTES (8 bits) in EEPROM 1 to 100",
                       W("Octets (8 bits) en EEPROM 1 à 100"), "Bytes (8 Bit) im EEPROM 1 bis 100",
                       "Byte (8 bit) in EEPROM da 1 a 100",    "Bytes (8 bits) in EEPROM 1 tot 100"};

// The fields follow the order of RegisterEditorKind. The base class keeps a reference to this
// object, so it must stay static.
const RegisterEditorKind kKind = {
    IDD_DATO_BYTE,
    RegisterWidth::Byte,
    kObjADB,
    IDC_BYTE_VALUE_FIRST,
    "ADB",
    &kAdbCodec,
    "CelmoraDlg(9160)",
    5,
    &kTitle,
};

} // namespace

CDatoByte::CDatoByte() : CDataRegisterEditor(kKind) {}
