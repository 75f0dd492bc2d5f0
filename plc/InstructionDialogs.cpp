#include "plc/InstructionDialogs.h"

#include <map>

namespace {

std::map<int, InstructionDialogOpener>& Openers() {
    static std::map<int, InstructionDialogOpener> openers;
    return openers;
}

InstructionDialogOpener Find(int templateId) {
    const auto found = Openers().find(templateId);
    return found == Openers().end() ? nullptr : found->second;
}

} // namespace

void RegisterInstructionDialog(int templateId, InstructionDialogOpener open) {
    Openers()[templateId] = open;
}

bool InstructionDialogAvailable(int templateId) {
    if (g_instructionDialogStandIn) return true;
    return Find(templateId) != nullptr;
}

int RunInstructionDialog(int templateId) {
    if (g_instructionDialogStandIn) return g_instructionDialogStandIn(templateId);
    const InstructionDialogOpener open = Find(templateId);
    // A chooser left without a choice gives 0 as well, so ask InstructionDialogAvailable first to
    // tell the two apart.
    return open ? open() : 0;
}
