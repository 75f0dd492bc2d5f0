#pragma once
// CGtw7Support: the notice that the gateway alone cannot serve a feature.

#include "shell/SupportNotice.h"

class CGtw7Support : public CSupportNotice {
public:
    CGtw7Support();
};
