// The PLCs' programs behind table 0x69 and the gateway database values of table
// 0x64. The address of a block is PLC x 0x1000 + its zero-based index; the
// sub-byte is the kind of read: 0 the definition, 1 the definition with the live
// state and the PLC activity byte, 2 the type with the results. A write carries
// exactly the ten bytes of one block. An index past block 400 is refused, never
// answered with another block.

#include <charconv>
#include <cstdio>
#include <sstream>

#include "sim/Controller.h"

namespace {

namespace reply = sim_reply;

constexpr int kLogicTable = 0x69;
constexpr int kGatewayValueTable = 0x64;
constexpr int kDefinitionSub = 0;
constexpr int kLiveSub = 1;
constexpr int kResultsSub = 2;
constexpr int kPlcStride = 0x1000;

// The block an address names, or nothing.
std::optional<std::pair<int, int>> PlcAndBlock(int address) {
    const int plc = address / kPlcStride;
    const int index = address % kPlcStride;
    if (plc >= kSimPlcCount || index >= kSimPlcBlocks) return std::nullopt;
    return std::pair{plc, index + 1};
}

HexText& Definition(HexText& text, const SimLogicBlock& block) {
    for (std::uint8_t byte : block.bytes)
        text.Byte(byte);
    return text;
}

} // namespace

void Controller::RegisterLogicBlockTable() {
    tables_.Add({.table = kLogicTable,
                 .read = [](Controller& c, const TableAccess& a) { return c.LogicBlockRead(a); },
                 .write = [](Controller& c, TableAccess& a) { return c.LogicBlockWrite(a); }});
    tables_.Add({.table = kGatewayValueTable,
                 .read = [](Controller& c, const TableAccess& a) { return c.GatewayValueRead(a); },
                 .write = RefuseWrite});
}

std::string Controller::LogicBlockRead(const TableAccess& a) {
    const auto at = PlcAndBlock(a.address);
    if (!at) return std::string(reply::kOutOfRange);
    const SimLogicBlock& block = plc_.Block(at->first, at->second);
    HexText text;
    switch (a.sub) {
    case kDefinitionSub:
        Definition(text, block);
        break;
    case kLiveSub:
        if (plcRunning_) ++plc_.activity;
        Definition(text, block).Byte(block.flags);
        for (float value : block.opValue)
            text.Float(value);
        text.Byte(plc_.activity);
        break;
    case kResultsSub: {
        int type = block.bytes[0];
        if (plc_.wrongResultTypeOfBlock1 && at->second == 1) type = (type + 1) & 0xFF;
        text.Byte(type).Float(block.bitResult).Float(block.floatResult);
        break;
    }
    default:
        return std::string(reply::kOutOfRange);
    }
    return MakeReply(text.Text());
}

std::string Controller::LogicBlockWrite(const TableAccess& a) {
    const auto at = PlcAndBlock(a.address);
    if (a.sub != kDefinitionSub || !at) return std::string(reply::kOutOfRange);
    SimLogicBlock& block = plc_.Block(at->first, at->second);
    if (a.data.size() != block.bytes.size()) return std::string(reply::kBadData);
    if (!Allowed(kLevelModify)) return std::string(reply::kAccessLevel);
    if (plc_.refusedBlocks.contains(at->second)) return std::string(reply::kNotAccepted);
    std::copy(a.data.begin(), a.data.end(), block.bytes.begin());
    if (plc_.writeReply == SimPlcWriteReply::Ack) return std::string(reply::kAck);
    // The emulator echoes the data and the zero-based index without the PLC digit.
    const int index = at->second - 1 + (plc_.writeReply == SimPlcWriteReply::BadEcho ? 1 : 0);
    HexText echo;
    for (std::uint8_t byte : a.data)
        echo.Byte(byte);
    return MakeReply(echo.Word(index).Text());
}

// The object's kind and number travel as sub-byte and address; a byte of
// status, then the value.
std::string Controller::GatewayValueRead(const TableAccess& a) const {
    float value = 0;
    if (auto it = plc_.gatewayValues.find({a.sub, a.address}); it != plc_.gatewayValues.end())
        value = it->second;
    else if (a.sub >= kSimAI && a.sub <= kSimRemote && a.sub != kSimResBit && a.address < 256)
        value = points_[static_cast<std::size_t>(a.sub)][static_cast<std::size_t>(a.address)].value;
    return MakeReply(HexText().Byte(0).Float(value).Text());
}

bool LoadSimPlcProgram(SimPlcStore& store, int plc, const std::string& text) {
    if (plc < 0 || plc >= kSimPlcCount) return false;
    std::istringstream in(text);
    std::string line;
    const auto next = [&in, &line] {
        if (!std::getline(in, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    };
    if (!next() || line != "[INICIO LOGICA]") return false;
    std::array<SimLogicBlock, kSimPlcBlocks> program{};
    for (int block = 0;; ++block) {
        if (!next()) return false;
        if (line.starts_with("[FIN]")) break;
        if (block >= kSimPlcBlocks || !line.starts_with("[BLOQUE")) return false;
        for (std::uint8_t& byte : program[static_cast<std::size_t>(block)].bytes) {
            int value = -1;
            if (!next()) return false;
            const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
            if (error != std::errc() || value < 0 || value > 255) return false;
            byte = static_cast<std::uint8_t>(value);
        }
    }
    store.programs[static_cast<std::size_t>(plc)] = program;
    return true;
}

std::string DumpSimPlcProgram(const SimPlcStore& store, int plc) {
    std::string text = "[INICIO LOGICA]\r\n";
    char line[32];
    for (int block = 0; block < kSimPlcBlocks; ++block) {
        std::snprintf(line, sizeof line, "[BLOQUE %03d]\r\n", block + 1);
        text += line;
        for (std::uint8_t byte :
             store.programs.at(static_cast<std::size_t>(plc))[static_cast<std::size_t>(block)].bytes)
            text += std::to_string(byte) + "\r\n";
    }
    return text + "[FIN]\r\n";
}
