/*
 * Pairs template ids with functions that take no arguments, build the matching dialog as a local
 * object and run it modally. Two function templates supply these runners: RunInstruction drops the
 * modal result, while RunChooser hands back the dialog's m_choice. As the object is local to its
 * runner, each opening starts from a newly constructed dialog, and whatever has to survive the
 * closing must already be stored elsewhere.
 */
#include "instructions/DialogRegistration.h"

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
#include "instructions/StaggeredStart.h"
#include "instructions/StagerSelector.h"
#include "instructions/Totalizador.h"
#include "plc/InstructionDialogs.h"
#include "resources/celmora/InstructionTemplates.h"
#include "resources/celmora/StagerTemplates.h"

namespace {

// The 0 says nothing about acceptance: CFuncionTimer and CEspecial, for instance, report it
// through g_instructionAccepted and leave their values in g_instructionExchange.
template <class Dialog> int RunInstruction() {
    Dialog dialog;
    dialog.DoModal();
    return 0;
}

// m_choice is read after the modal loop has ended but while the local object still exists; it has
// to convert to int.
template <class Chooser> int RunChooser() {
    Chooser chooser;
    chooser.DoModal();
    return chooser.m_choice;
}

} // namespace

void RegisterInstructionDialogs() {
    RegisterInstructionDialog(IDD_LOGIC_MATH_COMP, RunInstruction<CLogicMathComp>);
    // The id must be the one the dialog's constructor hands to its base, as CFuncionTimer does
    // with IDD_TIMER.
    RegisterInstructionDialog(IDD_TIMER, RunInstruction<CFuncionTimer>);
    RegisterInstructionDialog(IDD_LIGHT_GROUP, RunInstruction<CLightGroup>);
    RegisterInstructionDialog(IDD_JUMP, RunInstruction<CJump>);
    RegisterInstructionDialog(IDD_ASSIGN_OUTPUT, RunInstruction<CAssignOutput>);
    RegisterInstructionDialog(IDD_PROPORTIONAL, RunInstruction<CProportionalControl>);
    RegisterInstructionDialog(IDD_TOTALIZER, RunInstruction<CTotalizador>);
    RegisterInstructionDialog(IDD_ALTER_PARALL, RunInstruction<CAlternadoSimultaneo>);
    RegisterInstructionDialog(IDD_SECTION_LABEL, RunInstruction<CEtiquetaSeparadora>);
    RegisterInstructionDialog(IDD_HOUR_METER, RunInstruction<CHorometro>);
    RegisterInstructionDialog(IDD_SUB_CALL, RunInstruction<CCallSub>);
    RegisterInstructionDialog(IDD_AHU_STAGE, RunInstruction<CControlEtapaUMAyUP>);
    RegisterInstructionDialog(IDD_SPECIAL, RunInstruction<CEspecial>);
    RegisterInstructionDialog(IDD_PID, RunInstruction<CPIDwithStages>);
    // A chooser needs RunChooser: under RunInstruction its choice would be lost and the runner
    // would give 0.
    RegisterInstructionDialog(IDD_PROPORTIONAL_CHOOSER, RunChooser<CProportionalControlSelector>);
    RegisterInstructionDialog(IDD_LEADER_CALC, RunInstruction<CLeaderCalculator>);
    RegisterInstructionDialog(IDD_STAGER_CHOOSER, RunChooser<CStagerSelector>);
    RegisterInstructionDialog(IDD_PROP_STAGER, RunInstruction<CProportionalStagerWithSubstages>);
    RegisterInstructionDialog(IDD_STAGGERED_START, RunInstruction<CStaggeredStart>);
    RegisterInstructionDialog(IDD_MULTI_TRANSFER, RunInstruction<CMultipleTransfer>);
    RegisterInstructionDialog(IDD_OUTPUT_CHOOSER, RunChooser<CSelectOutputAssignment>);
}
