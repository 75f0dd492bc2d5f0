#pragma once
// Operands of the script language: the one parser that turns a token into an
// operand record (object type, number, constant value, scope), the object-type
// names with which the listings write operands, and small helpers.
//
// Object types are the device's 0..12 (ObjectType) and the compiler's own 13..16
// (CompilerOperandKind). A program compiles either for the controller's PLCs or,
// in gateway scope, for the GTW7 gateway's, where an operand may name the
// gateway's own database ("GTW7." or "E.", scope 1) or the controller's over the
// SPI bridge ("SPI_TQ." or "S.", scope 2).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "compiler/CompilerState.h"
#include "device/LogicBlock.h"

struct DbOperand {
    std::uint8_t type = 0;   // object type code; 0 also for a token that is no valid operand
    std::int32_t number = 1; // 1 = first object; a byte constant holds its value + 1
    float value = 0.0f;      // numeric constants and KBYT_ operands
    std::int32_t scope = 0;  // 0 none, 1 the gateway's database, 2 the controller's over SPI, -1 refused
};
inline constexpr int kScopeRefused = -1;
inline constexpr int kScopeGateway = 1;
inline constexpr int kScopeSpi = 2;

// The listing names of the object types 0..16: the program's initial values,
// rewritten with a prefix by SetObjectTypeNames. Process-wide.
inline constexpr std::array<const char*, kObjectTypeNames> kObjectTypeNameDefaults{
    "NULL",    "AI",  "BI",  "AO",   "BO",      "ADF",    "ADI",     "ADB",  "RES_BIT",
    "RES_FLT", "TMR", "RMT", "KBYT", "RMT_RES", "DO_ERR", "RES_ERR", "K_FLT"};
inline constexpr int kTypeNameLength = 19;

inline std::array<std::string, kObjectTypeNames> g_objectTypeName = ToStrings(kObjectTypeNameDefaults);
inline void ResetObjectTypeNames() {
    g_objectTypeName = ToStrings(kObjectTypeNameDefaults);
}

// type 0, number 1, value 0.0, scope 0.
DbOperand& InitDbOperand(DbOperand& record);

// Fills `record` from an upper-case token; the keyword lookup may rewrite the
// token (alternative words). Never fails: a token that is no operand of an
// allowed kind and number gives type 0. Consumes m_remoteOperandMode and may set
// m_spiScopeError.
DbOperand& ParseDbOperand(CompilerState& compiler, DbOperand& record, std::string& token);

// The decimal number at the start of `text` into `number`; when one of its first
// four characters is no digit the record becomes type 0, number 0, value 0.0,
// scope 0 instead. An empty text changes nothing.
void ParseChannelNumber(std::string_view text, DbOperand& record);

// prefix + name into every g_objectTypeName and m_defineTypeName entry, and the
// three scope prefixes.
void SetObjectTypeNames(CompilerState& compiler, std::string_view prefix);

// The name of an object type as the listings write it, scope prefix first (in
// gateway scope scope 0 is named like scope 1); "scopeErrorText[%d].[%d]" (scope,
// type) for a scope outside 0..2 or a type above 16.
std::string scopeErrorText(const CompilerState& compiler, int type, int scope);

// The same for definition `position`, from m_defineTypeName;
// "scopeErrorName[%d]-[%d].[%d]" (position, scope, type) for a scope outside 0..2
// or a type above 15.
std::string scopeErrorName(const CompilerState& compiler, int position);

// The value of a byte constant (number - 1) or a float constant; empty for any other operand.
std::optional<float> ConstantValue(const DbOperand& op);

// A float constant as the compiler reads every one: the number at the start of
// the text, 0 where none starts it. A number too small for a float reads as 0
// (sign kept); one past a float's range, an infinity or a NaN is no value a
// controller can hold: empty, and the compile refuses it (error 234).
std::optional<float> ReadFloatConstant(std::string_view text);

// The index byte of an OperandRef: the low eight bits of the number.
inline int OperandIndexByte(int number) {
    return number & 0xFF;
}

inline constexpr int kReservedRemotePoints = 10;

// Remote points the communication configuration of the compile reserves: 0 for
// the dual-core configurations 102, 103, 106, 107, 110, 111, 114 and 115, else 10.
int ReservedRemoteCount(const CompilerState& compiler);
