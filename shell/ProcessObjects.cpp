// The process-wide objects, built before main() in this order and destroyed
// after it in the reverse order; within one file C++ keeps the order written.
//
//   1. theApp, the application object (below).
//   2. g_ipRequestUrl, the address the IP link thread opens (link/LinkState.h).
//   3. g_ipClientSockets, the IPclientSockets object of the IP client remote
//      points, whose socket copy lasts from one run of the points to the next
//      (remote/IPclientSockets.h).
//   4. g_sectionLabelDialog, what the section-label dialog CEtiquetaSeparadora
//      holds of its quiet decode of comment chains (device/InstructionExchange.h).
//   5. g_remoteLabels, the 512 remote-point labels (schedules/PointLabels.h).
//   6. g_configSys, the CConfigSys object of the script compiler (comes with it).
//   7. g_qaWizard, the CqaWizard object of the question-and-answer wizard, whose
//      answers last from one run of the wizard to the next (wizards/qaWizard.h).
//
// Items 2 to 5 and 7 are inline variables of the link, of the IP client
// remote points, of the instruction hand-off, of the point labels and of the
// wizard, which nothing here depends on during construction: the tests link
// them without this file. Item 6 is defined here when its class exists.

#include "shell/CelmoraApp.h"

CCelmoraApp theApp;
