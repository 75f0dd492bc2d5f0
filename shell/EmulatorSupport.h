#pragma once
// CEmulatorSupport: the notice that the emulator cannot serve a feature.

#include "shell/SupportNotice.h"

class CEmulatorSupport : public CSupportNotice {
public:
    CEmulatorSupport();
};
