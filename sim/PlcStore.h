#pragma once
// The programs of the controller's PLCs as tq8sim keeps them: 400 logic blocks
// per PLC (PLC-1 and PLC-2 of core 1, PLC-3 of core 2), each with the live state
// and results the PLC editor reads back, the PLC activity byte, the gateway
// database values of table 0x64, and the misbehaviours tests ask for.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

inline constexpr int kSimPlcCount = 3;
inline constexpr int kSimPlcBlocks = 400;

// One block: its ten bytes and what the PLC reports about it while it runs.
struct SimLogicBlock {
    std::array<std::uint8_t, 10> bytes{}; // type, p1..p9
    int flags = 0;                        // bits 0..3 operand states, 4..7 operand validity
    std::array<float, 4> opValue{};       // current values of operands 1..4
    float bitResult = 0;                  // the block's result bit, as a float
    float floatResult = 0;                // the block's float result
};

// How a block write is answered.
enum class SimPlcWriteReply {
    Ack,     // "A" and CR, as the controller answers
    Echo,    // the local emulator: "A", the twenty data digits, the four-digit index, checksum
    BadEcho, // an emulator echo that names another block
};

struct SimPlcStore {
    std::array<std::array<SimLogicBlock, kSimPlcBlocks>, kSimPlcCount> programs{};
    std::uint8_t activity = 0; // the PLC activity byte; a running PLC moves it on at every live read
    SimPlcWriteReply writeReply = SimPlcWriteReply::Ack;
    std::set<int> refusedBlocks;          // one-based blocks whose writes are refused ("N12"), any PLC
    bool wrongResultTypeOfBlock1 = false; // block 1's result read answers another type
    std::map<std::pair<int, int>, float> gatewayValues; // (kind, zero-based number) of table 0x64

    SimLogicBlock& Block(int plc, int blockNumber) {
        return programs.at(static_cast<std::size_t>(plc)).at(static_cast<std::size_t>(blockNumber - 1));
    }
};

// The section file of one PLC program: "[INICIO LOGICA]", then per block
// "[BLOQUE %03d]" and ten decimal lines (type, p1..p9), then "[FIN]". Loading
// fills blocks 1.. in file order; false (nothing changed) for a file that is
// not one.
bool LoadSimPlcProgram(SimPlcStore& store, int plc, const std::string& text);
std::string DumpSimPlcProgram(const SimPlcStore& store, int plc);
