#pragma once
// CDatoByte: the EEPROM byte registers, registers ADB-1..100, section file "ADB.INI".

#include "views/DataRegisterEditor.h"

class CDatoByte : public CDataRegisterEditor {
public:
    CDatoByte();
};
