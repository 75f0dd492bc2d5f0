/*
 * Builds the gateway notice by handing SupportNotice its template and text.
 */
#include "shell/Gtw7Support.h"

#include "resources/celmora/NavigationTemplates.h"
#include "shell/FeatureTexts.h"

CGtw7Support::CGtw7Support() : CSupportNotice(IDD_GTW7_SUPPORT, kGtw7NoticeText) {}
