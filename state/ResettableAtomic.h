#pragma once
// The state groups' atomic lives with the platform, where both programs reach it.
#include "platform/io/ResettableAtomic.h"
