// The operand parser as tables of tokens and records, outside and inside gateway
// scope, with definitions, the SPI refusal and the remote-point mode; the
// listing names and the small helpers.

#include <gtest/gtest.h>

#include "compiler/Operands.h"

#include <climits>
#include <optional>

#include "tests/compiler/CompilerTestSupport.h"

namespace {

// One table row. The comparison covers the whole record, so a refused token is also held to the
// number and value it leaves behind, not just to type 0.
struct OperandCase {
    const char* token;
    DbOperand expected; // type, number, value, scope
};

// A token that cannot be read clears the record completely. A readable number outside its range
// only loses its type: AI_5X gives this record, while AI_41 gives {0, 41, 0, 0}.
const DbOperand kZero{0, 0, 0.0f, 0};

class ControllerOperands : public CompilerTest, public testing::WithParamInterface<OperandCase> {};

TEST_P(ControllerOperands, ParseToTheRecord) {
    EXPECT_EQ(Parse(GetParam().token), GetParam().expected) << GetParam().token;
}

// Whole numbers from 0 to 254 become a byte constant (type 12) numbered value + 1, so 254 has
// number 255; from 255 on a float constant (type 16) is used. Four characters are enough for a
// float too, as "0012" shows. The words ON and OFF set number 2 or 1 but leave the value at 0.
INSTANTIATE_TEST_SUITE_P(
    Constants, ControllerOperands,
    testing::Values(OperandCase{"0", {12, 1, 0.0f, 0}}, OperandCase{"254", {12, 255, 254.0f, 0}},
                    OperandCase{"255", {16, 1, 255.0f, 0}}, OperandCase{"999", {16, 1, 999.0f, 0}},
                    OperandCase{"1234", {16, 1, 1234.0f, 0}}, OperandCase{"-5", {16, 1, -5.0f, 0}},
                    OperandCase{"2.5", {16, 1, 2.5f, 0}}, OperandCase{"1A", {12, 2, 1.0f, 0}},
                    OperandCase{"0012", {16, 1, 12.0f, 0}}, OperandCase{"7.", {16, 1, 7.0f, 0}},
                    OperandCase{"ON", {12, 2, 0.0f, 0}}, OperandCase{"CLOSED", {12, 2, 0.0f, 0}},
                    OperandCase{"TRUE", {12, 2, 0.0f, 0}}, OperandCase{"OFF", {12, 1, 0.0f, 0}},
                    OperandCase{"OPEN", {12, 1, 0.0f, 0}}, OperandCase{"FALSE", {12, 1, 0.0f, 0}},
                    OperandCase{"KBYT_6", {12, 6, 5.0f, 0}}, OperandCase{"KBYTE_6", {12, 6, 5.0f, 0}},
                    OperandCase{"KBYT_5X", kZero}, OperandCase{"KBYT_256", {0, 256, 255.0f, 0}}));

// Covers the English and Spanish prefixes and both ends of each range. LG_n is another name for
// BO_(40 + n), so LG_1 is BO 41 and LG_21 would be BO 61, past the limit of 60. A gateway prefix
// is not accepted outside gateway scope.
INSTANTIATE_TEST_SUITE_P(
    Objects, ControllerOperands,
    testing::Values(OperandCase{"AI_5", {1, 5, 0.0f, 0}}, OperandCase{"EA_5", {1, 5, 0.0f, 0}},
                    OperandCase{"AE_5", {1, 5, 0.0f, 0}}, OperandCase{"IA_5", {1, 5, 0.0f, 0}},
                    OperandCase{"AI_40", {1, 40, 0.0f, 0}}, OperandCase{"AI_41", {0, 41, 0.0f, 0}},
                    OperandCase{"AI_0", {0, 0, 0.0f, 0}}, OperandCase{"AI_0005", kZero},
                    OperandCase{"AI_5X", kZero}, OperandCase{"AI_", kZero},
                    OperandCase{"BE_40", {2, 40, 0.0f, 0}}, OperandCase{"UA_10", {3, 10, 0.0f, 0}},
                    OperandCase{"AO_11", {0, 11, 0.0f, 0}}, OperandCase{"BA_60", {4, 60, 0.0f, 0}},
                    OperandCase{"BO_61", {0, 61, 0.0f, 0}}, OperandCase{"LG_1", {4, 41, 0.0f, 0}},
                    OperandCase{"LG_21", {0, 61, 0.0f, 0}}, OperandCase{"ADF_100", {5, 100, 0.0f, 0}},
                    OperandCase{"ADI_101", {0, 101, 0.0f, 0}}, OperandCase{"ADB_1", {7, 1, 0.0f, 0}},
                    OperandCase{"RB_255", {8, 255, 0.0f, 0}}, OperandCase{"RES_BIT_256", {0, 256, 0.0f, 0}},
                    OperandCase{"RF_40", {9, 40, 0.0f, 0}}, OperandCase{"TIMER_16", {10, 16, 0.0f, 0}},
                    OperandCase{"TMR_17", {0, 17, 0.0f, 0}}, OperandCase{"REMOTE_255", {11, 255, 0.0f, 0}},
                    OperandCase{"RMT_RES_3", {13, 3, 0.0f, 0}}, OperandCase{"NULL_1", {0, 1, 0.0f, 0}},
                    OperandCase{"XYZ", {0, 1, 0.0f, 0}}, OperandCase{"AI_99999999999999999999", kZero},
                    OperandCase{"LG_99999999999999999999", kZero}, OperandCase{"GTW7.AI_5", {0, 1, 0.0f, 0}},
                    // an alternative word is rewritten first, and is no operand then
                    OperandCase{"RMT_X", kZero}));

class GatewayOperands : public CompilerTest, public testing::WithParamInterface<OperandCase> {};

// The scope is set before parsing because it decides which prefixes exist and which limits apply.
// The same table type serves both suites, so a token can be compared between them.
TEST_P(GatewayOperands, ParseToTheRecord) {
    compiler.m_gatewayScope = 1;
    EXPECT_EQ(Parse(GetParam().token), GetParam().expected) << GetParam().token;
}

// The limits follow the scope: AI_200 is valid for the gateway but not with S., where the
// controller's 40 inputs count, and BO_41 is the other way round. Remote points turn into other
// types by port: IP.RMT into AI, GTW7.COM1.RMT into AO. A plain name keeps scope 0 even here.
INSTANTIATE_TEST_SUITE_P(
    Scopes, GatewayOperands,
    testing::Values(OperandCase{"GTW7.AI_200", {1, 200, 0.0f, 1}}, OperandCase{"E.AI_200", {1, 200, 0.0f, 1}},
                    OperandCase{"AI_200", {1, 200, 0.0f, 0}}, OperandCase{"AI_256", {0, 256, 0.0f, 0}},
                    OperandCase{"S.AI_200", {0, 200, 0.0f, 2}}, OperandCase{"SPI_TQ.AI_40", {1, 40, 0.0f, 2}},
                    OperandCase{"BO_41", {0, 41, 0.0f, 0}}, OperandCase{"S.BO_41", {4, 41, 0.0f, 2}},
                    OperandCase{"AO_999", {3, 999, 0.0f, 0}}, OperandCase{"GTW7.AO_1000", {3, 1000, 0.0f, 1}},
                    OperandCase{"GTW7.COM1.RMT_1000", {3, 1000, 0.0f, 1}},
                    OperandCase{"COM1.RMT_1000", kZero}, OperandCase{"E.COM2.RMT_5", {11, 5, 0.0f, 1}},
                    OperandCase{"IP.RMT_255", {1, 255, 0.0f, 0}},
                    OperandCase{"IP.RMT_256", {0, 256, 0.0f, 0}},
                    OperandCase{"GTW7.RMT_1001", {0, 1001, 0.0f, 1}}, OperandCase{"LG_1", {0, 1, 0.0f, 0}},
                    OperandCase{"RMT_RES_1", kZero}, OperandCase{"KBYT_7", {12, 7, 6.0f, 0}},
                    OperandCase{"GTW7.AI_12345", kZero}));

// The whole token is looked up among the definitions before its prefix is read, so AI_1 can be
// made to mean ADF 7. A definition does not bypass the limits: number 41 for an AI loses its type.
TEST_F(CompilerTest, ADefinitionWinsOverThePrefix) {
    compiler.m_defineCount = 2;
    compiler.m_defineName[0] = "SUPPLY_TEMP";
    compiler.m_defineType[0] = kObjAI;
    compiler.m_defineNumber[0] = 3;
    compiler.m_defineName[1] = "AI_1";
    compiler.m_defineType[1] = kObjADF;
    compiler.m_defineNumber[1] = 7;
    compiler.m_defineScope[1] = 0;
    EXPECT_EQ(Parse("AI_1"), (DbOperand{5, 7, 0.0f, 0}));
    EXPECT_EQ(Parse("SUPPLY_TEMP"), (DbOperand{1, 3, 0.0f, 0}));
    compiler.m_defineNumber[0] = 41; // still range-checked
    EXPECT_EQ(Parse("SUPPLY_TEMP").type, 0);
}

// Takes the same operand through three states: outside the map stage it is accepted, in the stage
// it is accepted only while an output assignment is decoded, and otherwise it is refused and
// leaves an error mark. The mark does not keep later gateway operands from being parsed.
TEST_F(CompilerTest, SpiOperandsInTheMapStageOnlyInOutputAssignments) {
    compiler.m_gatewayScope = 1;
    EXPECT_EQ(Parse("SPI_TQ.AI_5"), (DbOperand{1, 5, 0.0f, 2})); // before the map stage
    compiler.m_spiCheckActive = 1;
    compiler.m_outAssignDecoding = 1;
    EXPECT_EQ(Parse("SPI_TQ.AI_5"), (DbOperand{1, 5, 0.0f, 2}));
    EXPECT_EQ(compiler.m_spiScopeError, 0);
    compiler.m_outAssignDecoding = 0;
    EXPECT_EQ(Parse("S.AI_5"), (DbOperand{0, 1, 0.0f, kScopeRefused}));
    EXPECT_EQ(compiler.m_spiScopeError, 1);
    EXPECT_EQ(Parse("GTW7.AI_5"), (DbOperand{1, 5, 0.0f, 1}));
}

// The mode lasts for one Parse, which clears it, so it is set again before each call. It replaces
// the type's own limit by 1 to 255: AO_200 passes although AO normally ends at 10, while 256 and 0
// are still refused.
TEST_F(CompilerTest, RemoteModeChecksTheNumberOnlyAndOnce) {
    compiler.m_remoteOperandMode = 1;
    EXPECT_EQ(Parse("AO_200"), (DbOperand{3, 200, 0.0f, 0}));
    EXPECT_EQ(compiler.m_remoteOperandMode, 0);
    EXPECT_EQ(Parse("AO_200").type, 0);
    compiler.m_remoteOperandMode = 1;
    EXPECT_EQ(Parse("AO_256"), (DbOperand{0, 256, 0.0f, 0}));
    compiler.m_remoteOperandMode = 1;
    EXPECT_EQ(Parse("AO_0"), (DbOperand{0, 0, 0.0f, 0}));
}

TEST_F(CompilerTest, SpanishWordConstants) {
    LoadKeywordTable(compiler, kLanguageSpanish);
    EXPECT_EQ(Parse("ENCENDIDO"), (DbOperand{12, 2, 0.0f, 0}));
    EXPECT_EQ(Parse("ENCENDIDA"), (DbOperand{12, 2, 0.0f, 0}));
    EXPECT_EQ(Parse("CERRADA"), (DbOperand{12, 2, 0.0f, 0}));
    EXPECT_EQ(Parse("APAGADO"), (DbOperand{12, 1, 0.0f, 0}));
    EXPECT_EQ(Parse("ABIERTO"), (DbOperand{12, 1, 0.0f, 0}));
    EXPECT_EQ(Parse("VERDADERO"), (DbOperand{12, 2, 0.0f, 0}));
    // Loading the English table must replace the Spanish words and not add to them.
    LoadKeywordTable(compiler, kLanguageEnglish);
    EXPECT_EQ(Parse("ENCENDIDA").type, 0);
}

// Guards the agreement between the code that writes names and the one that reads them: a name in a
// listing has to parse to the operand it stands for. A type added to one side only would fail
// here.
TEST_F(CompilerTest, ListingNamesReadBackAsTheSameOperand) {
    for (int gateway = 0; gateway <= 1; ++gateway) {
        compiler.m_gatewayScope = gateway;
        for (int type = kObjAI; type <= kObjRemote; ++type) {
            for (int scope = 0; scope <= (gateway ? 2 : 0); ++scope) {
                std::string token = scopeErrorText(compiler, type, scope) + "_1";
                const DbOperand op = Parse(token);
                EXPECT_EQ(op.type, type) << token;
                EXPECT_EQ(op.number, 1) << token;
                // Within the gateway a plain scope 0 is listed with the GTW7 prefix and so reads
                // back as scope 1; the other scopes come back unchanged.
                EXPECT_EQ(op.scope, gateway && scope == 0 ? 1 : scope) << token;
            }
        }
    }
    compiler.m_gatewayScope = 0;
    EXPECT_EQ(Parse(scopeErrorText(compiler, kObjKByte, 0) + "_1"), (DbOperand{12, 1, 0.0f, 0}));
    EXPECT_EQ(Parse(scopeErrorText(compiler, kObjRemoteResult, 0) + "_2"), (DbOperand{13, 2, 0.0f, 0}));
    EXPECT_EQ(Parse(scopeErrorText(compiler, kObjNone, 0) + "_1"), (DbOperand{0, 1, 0.0f, 0}));
}

// A type or scope outside the name table, negative ones included, gives a text with both numbers
// in it instead of a lookup past the table. The brackets hold the scope first and then the type,
// the reverse of the argument order.
TEST_F(CompilerTest, ScopeErrorTexts) {
    EXPECT_EQ(scopeErrorText(compiler, kObjKByte, 0), "KBYT");
    EXPECT_EQ(scopeErrorText(compiler, kObjKFloat, 2), "SPI_TQ.K_FLT");
    EXPECT_EQ(scopeErrorText(compiler, kObjAO, 7), "scopeErrorText[7].[3]");
    EXPECT_EQ(scopeErrorText(compiler, 17, 0), "scopeErrorText[0].[17]");
    EXPECT_EQ(scopeErrorText(compiler, 1, -1), "scopeErrorText[-1].[1]");
    compiler.m_gatewayScope = 1;
    EXPECT_EQ(scopeErrorText(compiler, kObjAI, 0), "GTW7.AI");
    // two names in one listing line stay two names
    EXPECT_EQ(scopeErrorText(compiler, kObjAO, 1) + " " + scopeErrorText(compiler, kObjResBit, 2),
              "GTW7.AO SPI_TQ.RES_BIT");
}

// Works from the index of a definition, not from a type. A type or scope without a name gives the
// index, scope and type as numbers; an index past the last definition gives -1 for both, since
// there is no entry to read them from.
TEST_F(CompilerTest, ScopeErrorNames) {
    compiler.m_defineCount = 3;
    compiler.m_defineType[0] = kObjResFlt;
    compiler.m_defineScope[0] = 1;
    compiler.m_defineType[1] = kObjDoError;
    compiler.m_defineType[2] = kObjKFloat;
    EXPECT_EQ(scopeErrorName(compiler, 0), "GTW7.RES_FLT");
    EXPECT_EQ(scopeErrorName(compiler, 1), "DO");
    EXPECT_EQ(scopeErrorName(compiler, 2), "scopeErrorName[2]-[0].[16]");
    compiler.m_defineScope[1] = 3;
    EXPECT_EQ(scopeErrorName(compiler, 1), "scopeErrorName[1]-[3].[14]");
    EXPECT_EQ(scopeErrorName(compiler, kMaxDefines), "scopeErrorName[1500]-[-1].[-1]");
}

TEST_F(CompilerTest, ObjectTypeNamesTakeThePrefixWithinTheirLength) {
    SetObjectTypeNames(compiler, "P.");
    EXPECT_EQ(g_objectTypeName[kObjAI], "P.AI");
    EXPECT_EQ(compiler.m_defineTypeName[0], "P.K");
    EXPECT_EQ(scopeErrorText(compiler, kObjResFlt, 1), "GTW7.P.RES_FLT");
    // Names are cut to 19 characters: the 16 of this prefix leave room for three, so RES_BIT ends
    // as RES.
    SetObjectTypeNames(compiler, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(g_objectTypeName[kObjResBit], "ABCDEFGHIJKLMNOPRES");
    // Besides testing the empty prefix, this puts the shared type names back, which outlive this
    // test's compiler.
    SetObjectTypeNames(compiler, "");
    EXPECT_EQ(g_objectTypeName[kObjKFloat], "K_FLT");
    EXPECT_EQ(compiler.m_defineTypeName[15], "ERR");
}

TEST(ParseChannelNumber, ReadsDigitsOrClearsTheRecord) {
    struct Case {
        const char* text;
        DbOperand expected;
    };
    const DbOperand start{4, 9, 1.5f, 1};
    // An empty text leaves the record alone, and a good number replaces only the number field.
    // Short texts must be digits throughout, so "1X" and "-1" clear the record, while "1234X"
    // keeps its leading 1234. A number too large for an int stops at INT_MAX.
    for (const Case& c :
         {Case{"", start}, Case{"12", {4, 12, 1.5f, 1}}, Case{"0", {4, 0, 1.5f, 1}},
          Case{"12345", {4, 12345, 1.5f, 1}}, Case{"1234X", {4, 1234, 1.5f, 1}}, Case{"1X", kZero},
          Case{"-1", kZero}, Case{"999999999999999999999", {4, INT_MAX, 1.5f, 1}}}) {
        // Each case gets a fresh copy with every field filled, so a field that should be kept or
        // cleared shows.
        DbOperand record = start;
        ParseChannelNumber(c.text, record);
        EXPECT_EQ(record, c.expected) << c.text;
    }
}

// Past a float's range either way the scanner gives nothing: the power of ten of
// the first significant digit tells an overflow (refused) from an underflow (0).
TEST(ReadFloatConstant, RefusesOnlyWhatNoFloatHolds) {
    struct Case {
        const char* text;
        std::optional<float> value; // empty: refused
    };
    // The largest float plus half a step, 2^128 - 2^103, is the number ending in 568448; it is the
    // first that no longer rounds to a float. The long texts pair many digits with an opposite
    // exponent, so neither the digits nor the exponent alone gives the answer: a 1 with 51 zeros
    // and E-10 is 1E41.
    const Case cases[] = {
        {"2.5", 2.5f},
        {"-5", -5.0f},
        {"340282346638528859811704183484516925440", 3.40282347e38f}, // the largest float
        {"340282356779733661637539395458142568448", std::nullopt},   // past its rounding
        {"3.5E38", std::nullopt},
        {"-1E39", std::nullopt},
        {"0.00000000000000000000000000000000000000000001E83", std::nullopt}, // 1E39
        {"1E-45", 1.40129846e-45f},                                      // a subnormal stays
        {"-1E-50", 0.0f},
        {"1000000000000000000000000000000000000000000000000000E-10", std::nullopt}, // 1E41
        {"100000000000000000000000000000000000000000000000000E-100", 0.0f}, // 1E-50
        {"1E99999999999999999999", std::nullopt},
        {"1E-99999999999999999999", 0.0f},
        {"-INF", std::nullopt},
        {"-NAN", std::nullopt},
        {"-X", 0.0f}, // no number: 0, as ever
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadFloatConstant(c.text), c.value) << c.text;
}

TEST_F(CompilerTest, ReservedRemotePointsByConfiguration) {
    // The comma expression sets the configuration and then asks for the count, so each code is
    // tested on the same compiler. Codes without a rule of their own, such as 999, fall under the
    // reserved ten.
    for (int code : {0, 1, 4, 101, 104, 105, 108, 109, 112, 113, 201, 204, 999})
        EXPECT_EQ((compiler.m_commConfigCode = code, ReservedRemoteCount(compiler)), 10) << code;
    for (int code : {102, 103, 106, 107, 110, 111, 114, 115})
        EXPECT_EQ((compiler.m_commConfigCode = code, ReservedRemoteCount(compiler)), 0) << code;
    // Only the low byte is kept: 1000 = 3 * 256 + 232, and 232 is 0xE8.
    EXPECT_EQ(OperandIndexByte(1000), 0xE8);
    EXPECT_EQ(OperandIndexByte(255), 255);
}

} // namespace
