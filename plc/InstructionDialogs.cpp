#include "plc/InstructionDialogs.h"

#include <algorithm>

#include "instructions/AlternadoSimultaneo.h"
#include "instructions/AssignOutput.h"
#include "instructions/CallSub.h"
#include "instructions/ControlEtapaUMAyUP.h"
#include "instructions/Especial.h"
#include "instructions/EtiquetaSeparadora.h"
#include "instructions/FuncionTimer.h"
#include "instructions/Horometro.h"
#include "instructions/Jump.h"
#include "instructions/LeaderCalculator.h"
#include "instructions/LightGroup.h"
#include "instructions/LogicMathComp.h"
#include "instructions/MultipleTransfer.h"
#include "instructions/PIDwithStages.h"
#include "instructions/ProportionalControl.h"
#include "instructions/ProportionalStagerWithSubstages.h"
#include "instructions/SelectOutputAssignment.h"
#include "instructions/StagerSelector.h"
#include "instructions/StaggeredStart.h"
#include "instructions/Totalizador.h"

namespace {

const InstructionDialogRow kRows[] = {
    {kDialogLogicMathComp, "CLogicMathComp", RunInstruction<CLogicMathComp>},
    {kDialogTimer, "CFuncionTimer", RunInstruction<CFuncionTimer>},
    {kDialogLightGroup, "CLightGroup", RunInstruction<CLightGroup>},
    {kDialogJump, "CJump", RunInstruction<CJump>},
    {kDialogAssignOutput, "CAssignOutput", RunInstruction<CAssignOutput>},
    {kDialogProportional, "CProportionalControl", RunInstruction<CProportionalControl>},
    {kDialogTotalizer, "CTotalizador", RunInstruction<CTotalizador>},
    {kDialogAlterParall, "CAlternadoSimultaneo", RunInstruction<CAlternadoSimultaneo>},
    {kDialogSectionLabel, "CEtiquetaSeparadora", RunInstruction<CEtiquetaSeparadora>},
    {kDialogHourMeter, "CHorometro", RunInstruction<CHorometro>},
    {kDialogSubCall, "CCallSub", RunInstruction<CCallSub>},
    {kDialogAhuStage, "CControlEtapaUMAyUP", RunInstruction<CControlEtapaUMAyUP>},
    {kDialogSpecial, "CEspecial", RunInstruction<CEspecial>},
    {kDialogPid, "CPIDwithStages", RunInstruction<CPIDwithStages>},
    {kDialogProportionalChooser, "CProportionalControlSelector", RunChooser<CProportionalControlSelector>},
    {kDialogLeaderCalc, "CLeaderCalculator", RunInstruction<CLeaderCalculator>},
    {kDialogStagerChooser, "CStagerSelector", RunChooser<CStagerSelector>},
    {kDialogPropStager, "CProportionalStagerWithSubstages",
     RunInstruction<CProportionalStagerWithSubstages>},
    {kDialogStaggeredStart, "CStaggeredStart", RunInstruction<CStaggeredStart>},
    {kDialogMultiTransfer, "CMultipleTransfer", RunInstruction<CMultipleTransfer>},
    {kDialogOutputChooser, "CSelectOutputAssignment", RunChooser<CSelectOutputAssignment>},
};

const InstructionDialogRow* Find(int templateId) {
    const auto* row =
        std::find_if(std::begin(kRows), std::end(kRows),
                     [templateId](const InstructionDialogRow& r) { return r.templateId == templateId; });
    return row == std::end(kRows) ? nullptr : row;
}

} // namespace

std::span<const InstructionDialogRow> InstructionDialogRows() {
    return kRows;
}

bool InstructionDialogAvailable(int templateId) {
    if (g_instructionDialogStandIn) return true;
    const InstructionDialogRow* row = Find(templateId);
    return row != nullptr && row->open != nullptr;
}

int RunInstructionDialog(int templateId) {
    if (g_instructionDialogStandIn) return g_instructionDialogStandIn(templateId);
    const InstructionDialogRow* row = Find(templateId);
    return row != nullptr && row->open != nullptr ? row->open() : 0;
}
