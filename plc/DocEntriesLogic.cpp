#include "plc/DocEntry.h"
#include "plc/DocLogicBoxes.h"

std::span<const DocEntryRow> LogicDocEntries() {
    static constexpr DocEntryRow kRows[] = {
        {kTypeLightGroup, WriteLightGroupEntry},
        {kTypeAnd, WriteSeriesEntry},
        {kTypeNand, WriteSeriesEntry},
        {kTypeOr, WriteParallelEntry},
        {kTypeNor, WriteParallelEntry},
        {kTypeXor, WriteSeriesEntry},
        {kTypeNxor, WriteSeriesEntry},
        {kTypeInvert, WriteSeriesEntry},
        {kTypeHystInRange, WriteHysteresisEntry},
        {kTypeStartStop, WriteStartStopEntry},
        {kTypeAndOr, WriteAndOrEntry},
        {kTypeAndNorInv, WriteAndOrEntry},
        {kTypeLeaderCalc, WriteLeaderEntry},
        {kTypeMultiTransfer, WriteMultiTransferEntry},
        {kTypeOnlineRmt, WriteParallelEntry},
    };
    return kRows;
}
