#pragma once
// Operands of the GTW7 gateway's own PLCs. The gateway's database holds its own
// objects besides its remote points (1000 of COM1, 1000 of COM2, 250 of the IP
// client), so a block stores each operand under the number the gateway's
// database knows it by, with the index bits above 255 packed into the kind
// byte (OperandRef). Pure functions; the script compiler's output assignments
// and the output-assignment dialog share them.
//
//   EncodeGatewayOperand(kObjAO, 1, false)   // COM1 remote point 1: AO-1001, {0x33, 232}
//   EncodeGatewayOperand(kObjAI, 7, false)   // IP client point 7: RES_FLT-1507, {0x59, 226}

#include <array>
#include <optional>

#include "device/LogicBlock.h"

// A point of the gateway's database: object type and one-based number.
struct GatewayPoint {
    int kind = 0;
    int number = 1;
    bool operator==(const GatewayPoint&) const = default;
};

// The gateway's point for an operand named in the gateway's scope: NULL and
// constants as they are (1..255); an IP client point (AI 1..255) as RES_FLT
// 1500 + n; a COM1 remote point (AO 1..1000) as AO 1000 + n; a COM2 remote point
// (RMT 1..1000) as RMT 1000 + n; ADF, ADI, ADB 1..100, RES_BIT and RES_FLT
// 1..255 and timers 1..16 as the same kind, 1000 + n. Empty for BI, BO, any
// other kind and any number outside its range.
std::optional<GatewayPoint> GatewayDatabasePoint(int kind, int number);

// The stored form of an output-assignment operand of a gateway PLC: an operand
// of the controller behind the SPI bridge (`controllerOverSpi`) keeps its kind
// and number 1..255; any other goes through GatewayDatabasePoint. The index byte
// is the low eight bits of the zero-based number, 0..255. Empty when the operand
// is refused.
std::optional<OperandRef> EncodeGatewayOperand(int kind, int number, bool controllerOverSpi);

// --- scoped operands of the output-assignment dialog ---
// The dialog lets each operand name the database it addresses and takes its
// number in that database's own numbering; the block stores the gateway
// database's numbering above.
enum OperandScope : int {
    kScopeTqDatabase = 0, // the local controller: never kept in the gateway mode
    kScopeSpiTq = 1,      // the controller behind the SPI bridge, 1..255
    kScopeGtw7 = 2,       // the gateway's own database
    kScopeGtw7Com1 = 3,   // its COM1 remote points, RMT 1..1000
    kScopeGtw7Com2 = 4,   // its COM2 remote points, RMT 1001..2000
    kScopeGtw7Ip = 5,     // its IP client remote points, RMT 1..250
};
inline constexpr int kOperandScopes = 6;

struct ScopedOperand {
    GatewayPoint point;
    int scope = kScopeGtw7;
    bool operator==(const ScopedOperand&) const = default;
};

// A stored operand (kind, one-based number) as the dialog shows it, with its
// scope. Given a current scope, that scope is kept, except "TQ database",
// which becomes the gateway's database.
ScopedOperand ClassifyOperandScope(GatewayPoint stored, std::optional<int> currentScope = std::nullopt);
// The stored operand of a dialog operand under its scope; empty when the scope
// does not hold that kind and number (a scoping error).
std::optional<GatewayPoint> ConvertScopedOperand(GatewayPoint entered, int scope);

// An operand as the exchange record carries it: the kind byte and the number
// byte of the one-based number (its low eight bits).
struct ExchangePair {
    int kindByte = 0;
    int numberByte = 0;
    bool operator==(const ExchangePair&) const = default;
};
using ExchangePairs4 = std::array<ExchangePair, kOperandSlots>;
using GatewayPoints4 = std::array<GatewayPoint, kOperandSlots>;
GatewayPoints4 UnpackOperands(const ExchangePairs4& pairs);
ExchangePairs4 PackOperands(const GatewayPoints4& points);
