#include "plc/GatewayOperands.h"

#include <array>

#include "link/Tables.h"

namespace {

constexpr int kLastByte = 255;
constexpr int kGatewayObjects = 1000;  // the gateway's own objects from 1001
constexpr int kIpClientObjects = 1500; // IP client points from RES_FLT-1501

// The kinds an operand may have in the gateway's scope; binary points have none.
struct ScopedRange {
    int kind;
    int last;     // numbers 1..last
    int storedAs; // kind in the gateway's database
    int offset;   // added to the number
};

constexpr std::array<ScopedRange, 11> kScopedRanges{{
    {kObjNone, kLastByte, kObjNone, 0},
    {kObjKByte, kLastByte, kObjKByte, 0},
    {kObjAI, kLastByte, kObjResFlt, kIpClientObjects},
    {kObjAO, kGatewayObjects, kObjAO, kGatewayObjects},
    {kObjRemote, kGatewayObjects, kObjRemote, kGatewayObjects},
    {kObjADF, 100, kObjADF, kGatewayObjects},
    {kObjADI, 100, kObjADI, kGatewayObjects},
    {kObjADB, 100, kObjADB, kGatewayObjects},
    {kObjResBit, kLastByte, kObjResBit, kGatewayObjects},
    {kObjResFlt, kLastByte, kObjResFlt, kGatewayObjects},
    {kObjTimer, 16, kObjTimer, kGatewayObjects},
}};

} // namespace

std::optional<GatewayPoint> GatewayDatabasePoint(int kind, int number) {
    for (const ScopedRange& r : kScopedRanges)
        if (r.kind == kind)
            return number >= 1 && number <= r.last
                       ? std::optional(GatewayPoint{r.storedAs, number + r.offset})
                       : std::nullopt;
    return std::nullopt;
}

std::optional<OperandRef> EncodeGatewayOperand(int kind, int number, bool controllerOverSpi) {
    std::optional<GatewayPoint> point;
    if (controllerOverSpi)
        point = number >= 1 && number <= kLastByte ? std::optional(GatewayPoint{kind, number}) : std::nullopt;
    else
        point = GatewayDatabasePoint(kind, number);
    if (!point) return std::nullopt;
    return OperandRef{PackOperandKind(point->number, point->kind), (point->number - 1) & 0xFF};
}
