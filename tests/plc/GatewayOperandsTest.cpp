// Operands of the gateway's own PLCs: the gateway database's numbering of each
// scoped kind at its range ends, and the stored kind and index bytes.

#include "plc/GatewayOperands.h"

#include <gtest/gtest.h>

#include "link/Tables.h"

namespace {

TEST(GatewayDatabasePoint, EachKindAtItsRangeEnds) {
    struct Case {
        int kind, number;
        std::optional<GatewayPoint> point;
    };
    const Case cases[] = {
        {kObjNone, 1, GatewayPoint{kObjNone, 1}},
        {kObjKByte, 255, GatewayPoint{kObjKByte, 255}},
        {kObjKByte, 256, std::nullopt},
        {kObjAI, 1, GatewayPoint{kObjResFlt, 1501}}, // IP client points
        {kObjAI, 255, GatewayPoint{kObjResFlt, 1755}},
        {kObjAI, 256, std::nullopt},
        {kObjAO, 1000, GatewayPoint{kObjAO, 2000}}, // COM1 remote points
        {kObjAO, 1001, std::nullopt},
        {kObjRemote, 3, GatewayPoint{kObjRemote, 1003}}, // COM2 remote points
        {kObjADI, 100, GatewayPoint{kObjADI, 1100}},
        {kObjADB, 101, std::nullopt},
        {kObjResBit, 255, GatewayPoint{kObjResBit, 1255}},
        {kObjTimer, 16, GatewayPoint{kObjTimer, 1016}},
        {kObjTimer, 17, std::nullopt},
        {kObjResFlt, 0, std::nullopt},
        {kObjBI, 1, std::nullopt},
        {kObjBO, 1, std::nullopt},
        {13, 1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GatewayDatabasePoint(c.kind, c.number), c.point) << c.kind << "_" << c.number;
}

TEST(EncodeGatewayOperand, KindAndIndexBytes) {
    struct Case {
        int kind, number;
        bool spi;
        int kindByte, indexByte;
    };
    const Case cases[] = {
        {kObjAO, 1, false, 0x33, 232},        // AO-1001: bits 8..10 of 1000 are 3
        {kObjAO, 5, false, 0x33, 236},        // AO-1005
        {kObjAI, 7, false, 0x59, 226},        // RES_FLT-1507
        {kObjRemote, 1000, false, 0x7B, 207}, // RMT-2000: index 1999
        {kObjNone, 1, false, 0x00, 0},        // never -1
        {kObjKByte, 2, false, 0x0C, 1},
        {kObjResFlt, 24, false, 0x39, 255}, // RES_FLT-1024: index 1023 keeps its low byte
        {kObjAI, 5, true, 0x01, 4},         // the controller's AI-5 over SPI stays
        {kObjBO, 255, true, 0x04, 254},
    };
    for (const Case& c : cases) {
        const std::optional<OperandRef> op = EncodeGatewayOperand(c.kind, c.number, c.spi);
        ASSERT_TRUE(op) << c.kind << "_" << c.number;
        EXPECT_EQ(op->kindByte, c.kindByte) << c.kind << "_" << c.number;
        EXPECT_EQ(op->indexByte, c.indexByte) << c.kind << "_" << c.number;
        EXPECT_EQ(UnpackOperandIndex(op->indexByte, op->kindByte) + 1,
                  c.spi ? c.number : GatewayDatabasePoint(c.kind, c.number)->number);
    }
    EXPECT_FALSE(EncodeGatewayOperand(kObjBO, 1, false));
    EXPECT_FALSE(EncodeGatewayOperand(kObjBI, 1, false));
    EXPECT_FALSE(EncodeGatewayOperand(kObjAI, 256, true));
    EXPECT_FALSE(EncodeGatewayOperand(kObjAI, 0, true));
}

} // namespace
