/*
 * Gives the shared notice dialog its emulator template and text.
 */
#include "shell/EmulatorSupport.h"

#include "resources/celmora/NavigationTemplates.h"
#include "shell/FeatureTexts.h"

CEmulatorSupport::CEmulatorSupport() : CSupportNotice(IDD_EMULATOR_SUPPORT, kEmulatorNoticeText) {}
