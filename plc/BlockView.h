#pragma once
// The view of one logic block: the block as read, what its live read and its
// family's reads after it found, and the registers its panel reads. The
// families' rows fill it (liveRead, panelRead, reportReads), draw from it
// (scene) and write the report from it (reportEntry); the PLC editor keeps one
// for the block it shows and the documentation walk makes one per block.
//
//   BlockView view{.block = read};
//   if (const auto live = BehaviourOf(view.block.type).liveRead) view = live(std::move(view));
//
// What the editor shows around a view (its block number, its options, the
// controller's facts) is the ViewContext beside it.

#include <array>
#include <cstdint>
#include <string>

#include "device/LogicBlock.h"

struct BlockView {
    // --- the block ---
    LogicBlock block;             // OUT_ASSIGN pairs unpacked in the editor; as read in the walk
    int shownType = 0;            // the type of the editor's last complete refresh: its panel and picture
    bool gatewayDatabase = false; // read from the GTW7's own database: its operands are the gateway's objects

    // --- the live read (table 0x69) ---
    int liveFlags = 0;              // bits 0..3 the operands' states, bits 4..7 their validity
    std::array<int, 4> opState{};   // flags bits 0..3
    std::array<int, 4> opValid{};   // flags bits 4..7
    std::array<float, 4> opValue{}; // the operands' values
    int plcIdleReads = 0;           // live reads (0..3) that saw the same PLC activity byte

    // --- what the family's reads after it found ---
    float resultValue = 0;   // result register, timer count, destination, ...
    int resultBit = 0;       // result bit; a lighting group's BO value when a BO controls it
    float operandValue = 0;  // condition of a JUMP or SUB_CALL, process variable of a PROP_CONTROL
    int timerControlBit = 0; // RES_BIT p9 + 21 of a TIMER
    int destOverride = 0;    // override byte of an OUT_ASSIGN's BO destination
    int parallelCount = 0;   // an ALTER_PARALL's paralleling count (p9's high three bits)

    // --- stagers ---
    bool reloadSetpoints = true; // the next PROP_STAGER read reads its set points and stage enables
    int stagerTotalStages = 0;
    int stagerMainStages = 0;
    int stagerSubStages = 0;
    int stagerLeader = 0;
    float stagerTimerCount = 0;
    std::array<float, 8> stagerEnable{};
    std::string stageOutputBits = std::string(40, '-');

    // --- the ALTER_PARALL panel: its register block, read once for the block shown ---
    bool alterSetupRead = false;
    int alterStages = 0;     // 2..8
    int alterStageTimer = 0; // ADI numbers (one-based) of the stage and alarm timers
    int alterAlarmTimer = 0;
    float alterSetPoint = 0;
    float alterPropBand = 0;
    float alterStageTimerCount = 0; // the two timers' counts, read on the editor's tick
    float alterAlarmTimerCount = 0;
};

// What the editor shows around its view: the description and the picture take
// it with the view, as it is when they are made.
struct ViewContext {
    int blockNumber = 1;     // the editor's block field, one-based
    std::string commentText; // the comment chain text the editor holds
    int commentBlocks = 0;   // blocks the chain's decode read
    int language = 1;
    float firmwareVersion = 0;
    // the editor's options
    int onLine = 0;
    int showNames = 0;
    int gtw7Database = 0;
    // the controller
    int dualCoreActive = 0;
    int activePlc = 0;
    int plcActivityChanged = 0;
    int alterLeader = 0;
    const std::array<std::uint8_t, 512>* statusBits = nullptr; // bank 0 from 0, bank 1 from 256
};
