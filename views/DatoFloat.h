#pragma once
// CDatoFloat: the EEPROM float registers, registers ADF-1..100, section file "ADF.INI".

#include "views/DataRegisterEditor.h"

class CDatoFloat : public CDataRegisterEditor {
public:
    CDatoFloat();
};
