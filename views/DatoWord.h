#pragma once
// CDatoWord: the EEPROM word registers, registers ADI-1..100, section file "ADI.INI".

#include "views/DataRegisterEditor.h"

class CDatoWord : public CDataRegisterEditor {
public:
    CDatoWord();
};
