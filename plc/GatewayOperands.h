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

#include <optional>

#include "plc/LogicBlock.h"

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
