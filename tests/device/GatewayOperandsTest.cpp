// Operands of the gateway's own PLCs: the gateway database's numbering of each
// scoped kind at its range ends, and the stored kind and index bytes.

#include <gtest/gtest.h>

#include "device/GatewayOperands.h"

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

// Entered under a scope, stored, then opened again: the stored form and the
// form and scope the dialog shows on the next opening.
TEST(ConvertScopedOperand, EveryScopeBothWays) {
    struct Case {
        GatewayPoint entered;
        int scope;
        GatewayPoint stored;
        ScopedOperand reopened;
    };
    const Case cases[] = {
        {{kObjRemote, 5}, kScopeGtw7Com1, {kObjAO, 1005}, {{kObjRemote, 5}, kScopeGtw7Com1}},
        {{kObjRemote, 1000}, kScopeGtw7Com1, {kObjAO, 2000}, {{kObjRemote, 1000}, kScopeGtw7Com1}},
        {{kObjRemote, 1005}, kScopeGtw7Com1, {kObjAO, 1005}, {{kObjRemote, 5}, kScopeGtw7Com1}},
        {{kObjRemote, 3}, kScopeGtw7Com2, {kObjRemote, 1003}, {{kObjRemote, 1003}, kScopeGtw7Com2}},
        {{kObjRemote, 1003}, kScopeGtw7Com2, {kObjRemote, 1003}, {{kObjRemote, 1003}, kScopeGtw7Com2}},
        {{kObjRemote, 7}, kScopeGtw7Ip, {kObjResFlt, 1507}, {{kObjRemote, 7}, kScopeGtw7Ip}},
        {{kObjRemote, 250}, kScopeGtw7Ip, {kObjResFlt, 1750}, {{kObjRemote, 250}, kScopeGtw7Ip}},
        {{kObjRemote, 1507}, kScopeGtw7Ip, {kObjResFlt, 1507}, {{kObjRemote, 7}, kScopeGtw7Ip}},
        {{kObjAO, 3}, kScopeGtw7, {kObjAO, 2003}, {{kObjAO, 3}, kScopeGtw7}},
        {{kObjAO, 40}, kScopeGtw7, {kObjAO, 2040}, {{kObjAO, 40}, kScopeGtw7}},
        {{kObjADI, 205}, kScopeGtw7, {kObjADI, 1205}, {{kObjADI, 205}, kScopeGtw7}},
        {{kObjADI, 50}, kScopeGtw7, {kObjADI, 1050}, {{kObjADI, 50}, kScopeGtw7}},
        {{kObjADF, 100}, kScopeGtw7, {kObjADF, 1100}, {{kObjADF, 100}, kScopeGtw7}},
        {{kObjResBit, 255}, kScopeGtw7, {kObjResBit, 1255}, {{kObjResBit, 255}, kScopeGtw7}},
        {{kObjResFlt, 1}, kScopeGtw7, {kObjResFlt, 1001}, {{kObjResFlt, 1}, kScopeGtw7}},
        {{kObjTimer, 16}, kScopeGtw7, {kObjTimer, 1016}, {{kObjTimer, 16}, kScopeGtw7}},
        {{kObjRemote, 9}, kScopeGtw7, {kObjAO, 1009}, {{kObjRemote, 9}, kScopeGtw7Com1}},
        {{kObjRemote, 1500}, kScopeGtw7, {kObjRemote, 1500}, {{kObjRemote, 1500}, kScopeGtw7Com2}},
        {{kObjAI, 5}, kScopeSpiTq, {kObjAI, 5}, {{kObjAI, 5}, kScopeSpiTq}},
        {{kObjADI, 255}, kScopeSpiTq, {kObjADI, 255}, {{kObjADI, 255}, kScopeSpiTq}},
        {{kObjRemote, 255}, kScopeSpiTq, {kObjRemote, 255}, {{kObjRemote, 255}, kScopeSpiTq}},
        {{kObjNone, 1}, kScopeGtw7Com1, {kObjNone, 1}, {{kObjNone, 1}, kScopeGtw7}},
        {{kObjKByte, 200}, kScopeGtw7Ip, {kObjKByte, 200}, {{kObjKByte, 200}, kScopeSpiTq}},
    };
    for (const Case& c : cases) {
        const std::string at = std::to_string(c.entered.kind) + "-" + std::to_string(c.entered.number) + "@" +
                               std::to_string(c.scope);
        EXPECT_EQ(ConvertScopedOperand(c.entered, c.scope), c.stored) << at;
        EXPECT_EQ(ClassifyOperandScope(c.stored), c.reopened) << at;
    }
}

TEST(ConvertScopedOperand, ScopingErrors) {
    struct Case {
        GatewayPoint entered;
        int scope;
    };
    const Case cases[] = {
        {{kObjAO, 41}, kScopeGtw7},       {{kObjADI, 150}, kScopeGtw7},    {{kObjBI, 5}, kScopeGtw7Com1},
        {{kObjRemote, 251}, kScopeGtw7Ip}, {{kObjAO, 5}, kScopeGtw7Com1},   {{kObjTimer, 17}, kScopeGtw7},
        {{kObjAI, 256}, kScopeSpiTq},      {{kObjAI, 1}, kScopeTqDatabase}, {{kObjRemote, 2001}, kScopeGtw7Com2},
        {{kObjBO, 1}, kScopeGtw7},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(ConvertScopedOperand(c.entered, c.scope)) << c.entered.kind << "-" << c.entered.number;
}

TEST(ClassifyOperandScope, StoredNumbersOutsideTheGatewayRanges) {
    struct Case {
        GatewayPoint stored;
        ScopedOperand shown;
    };
    const Case cases[] = {
        {{kObjADF, 500}, {{kObjADF, 1}, kScopeGtw7}},
        {{kObjTimer, 1017}, {{kObjTimer, 1}, kScopeGtw7}},
        {{kObjResBit, 1300}, {{kObjResBit, 1}, kScopeGtw7}},
        {{kObjRemote, 600}, {{kObjRemote, 600}, kScopeGtw7Com1}},
        {{kObjRemote, 2040}, {{kObjRemote, 1}, kScopeGtw7Com1}},
        {{kObjResFlt, 1755}, {{kObjRemote, 255}, kScopeGtw7Ip}}, // opens, but only 1..250 may be entered
        {{kObjADI, 201}, {{kObjADI, 201}, kScopeGtw7}},
        {{kObjAO, 2041}, {{kObjAO, 2041}, kScopeSpiTq}},
        {{kObjBO, 1500}, {{kObjBO, 1500}, kScopeSpiTq}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyOperandScope(c.stored), c.shown) << c.stored.kind << "-" << c.stored.number;
    // A chosen scope stays, except the local database, which the gateway cannot reach over IP.
    EXPECT_EQ(ClassifyOperandScope({kObjResFlt, 1}, kScopeGtw7Com2), (ScopedOperand{{kObjResFlt, 1}, kScopeGtw7Com2}));
    EXPECT_EQ(ClassifyOperandScope({kObjResFlt, 1}, kScopeTqDatabase), (ScopedOperand{{kObjResFlt, 1}, kScopeGtw7}));
}

// Through the exchange record: packed, copied back by the editor's rule
// (minus one, low byte), read back by the editor (plus one) and unpacked.
TEST(PackOperands, ThroughCopyBackAndUnpack) {
    const GatewayPoints4 points{{{kObjAO, 1005}, {kObjResFlt, 1507}, {kObjADI, 256}, {kObjRemote, 2048}}};
    const ExchangePairs4 packed = PackOperands(points);
    EXPECT_EQ(packed[0], (ExchangePair{0x33, 237}));
    EXPECT_EQ(packed[1], (ExchangePair{0x59, 227}));
    EXPECT_EQ(packed[2], (ExchangePair{0x06, 0}));
    EXPECT_EQ(packed[3], (ExchangePair{0x7B, 0}));
    ExchangePairs4 reread{};
    for (int i = 0; i < kOperandSlots; ++i) {
        const int stored = (packed[i].numberByte - 1) & 0xFF;
        if (i == 0) {
            EXPECT_EQ(stored, 236);
        }
        if (i == 1) {
            EXPECT_EQ(stored, 226);
        }
        reread[i] = {packed[i].kindByte, stored + 1};
    }
    EXPECT_EQ(UnpackOperands(reread), points);
    for (int number : {256, 257, 1024, 2048}) {
        const GatewayPoints4 one{{{kObjResFlt, number}, {}, {}, {}}};
        const ExchangePair p = PackOperands(one)[0];
        EXPECT_EQ(UnpackOperands({{{p.kindByte, ((p.numberByte - 1) & 0xFF) + 1}, {}, {}, {}}})[0],
                  (GatewayPoint{kObjResFlt, number}))
            << number;
    }
}
