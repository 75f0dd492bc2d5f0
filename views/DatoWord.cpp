/*
 * Sets up the shared register editor for 16-bit words, whose fields accept 0 to 65535.
 */
#include "views/DatoWord.h"

#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/LiveDataTemplates.h"

namespace {

const Texts6 kTitle = {"Palabras (16 bits) en EEPROM 1 a 100", "Word (16 bits) in EEPROM 1 to 100",
                       W("Mots (16 bits) en EEPROM 1 à 100"),  W("Wörter (16 Bit) im EEPROM 1 bis 100"),
                       "Word (16 bit) in EEPROM da 1 a 100",   "Woorden (16 bits) in EEPROM 1 tot 100"};

// The object type, the codec and the width must describe the same register kind, because device
// traffic uses the first and file records the second.
const RegisterEditorKind kKind = {
    IDD_DATO_WORD,
    RegisterWidth::Word,
    kObjADI,
    IDC_WORD_VALUE_FIRST,
    "ADI",
    &kAdiCodec,
    "Datoword(719)",
    10,
    &kTitle,
};

} // namespace

CDatoWord::CDatoWord() : CDataRegisterEditor(kKind) {}
