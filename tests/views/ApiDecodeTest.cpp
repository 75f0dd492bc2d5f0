// The wire formats of the object API viewer, as tables of cases: frames, the
// gateway's scope map, and the decoding of every record (short and long forms,
// gateway layouts).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/Tables.h"
#include "platform/io/TextFile.h"
#include "views/ApiDecode.h"

namespace {

// "A", the segment character of a configuration reply, the data, checksum digits, CR.
std::string ConfigReply(const std::string& hex) {
    // The record starts at offset 2 here, but at offset 1 in a value reply. The checksum digits
    // are a fixed 5C whatever the data, so the cases below can pass only if decoding does not
    // verify them.
    return "A0" + hex + "5C\r";
}
// No segment character here: the first data byte follows the A directly.
std::string ValueReply(const std::string& hex) {
    return "A" + hex + "5C\r";
}

// --- object API viewer ---

TEST(ApiFrames, ControllerAndGatewayQueries) {
    // The object number is sent less one, in hex: AI 3 becomes 02. The third argument chooses
    // between the codes 0F and 02 at the end of the query, and cc holds the place of the checksum.
    EXPECT_EQ(ApiQueryFrame(5, {kObjAI, 3}, true, false), ">0511020Fcc\r");
    EXPECT_EQ(ApiQueryFrame(5, {kObjAI, 3}, false, false), ">05110202cc\r");
    EXPECT_EQ(ApiQueryFrame(255, {kObjRemote, 255}, true, false), ">FF1BFE0Fcc\r");
    // With the last argument set, the number byte is FF and the real number follows the 0F as four
    // digits, again less one: 1505 gives 1504, which is 05E0. That leaves room for numbers past
    // 255, such as 2048, sent as 07FF.
    EXPECT_EQ(ApiQueryFrame(254, {kObjResFlt, 1505}, true, true), ">FE19FF0F05E0cc\r");
    EXPECT_EQ(ApiQueryFrame(254, {kObjAO, 2048}, true, true), ">FE13FF0F07FFcc\r");
}

// The map moves numbers of the local scope to where the gateway keeps them and hands the others
// back unchanged. Most moves add 1000 and keep the type, as AO 7 to AO 1007. Two change the type
// as well: AI n becomes RES_FLT 1500 + n, and ADF 101 to 140 become AO 2001 to 2040.
TEST(ApiFrames, GatewayScopeMap) {
    struct Case {
        ApiObject in;
        ApiObject out;
    };
    // The pairs sit at the edges of the ranges, where a changed comparison would show first: ADF
    // 140 moves but 141 does not, and timer 16 moves but 17 does not. ADI has a gap, since 100 and
    // 214 are moved while 150 stays. REMOTE 1001, BI 5 and BO 5 must come back as they went in.
    const std::vector<Case> cases = {
        {{kObjAI, 5}, {kObjResFlt, 1505}},
        {{kObjAI, 255}, {kObjResFlt, 1755}},
        {{kObjAO, 7}, {kObjAO, 1007}},
        {{kObjADF, 50}, {kObjADF, 1050}},
        {{kObjADF, 101}, {kObjAO, 2001}},
        {{kObjADF, 140}, {kObjAO, 2040}},
        {{kObjADF, 141}, {kObjADF, 141}},
        {{kObjADI, 100}, {kObjADI, 1100}},
        {{kObjADI, 150}, {kObjADI, 150}},
        {{kObjADI, 214}, {kObjADI, 1214}},
        {{kObjADB, 101}, {kObjADB, 101}},
        {{kObjResBit, 255}, {kObjResBit, 1255}},
        {{kObjResFlt, 1}, {kObjResFlt, 1001}},
        {{kObjTimer, 16}, {kObjTimer, 1016}},
        {{kObjTimer, 17}, {kObjTimer, 17}},
        {{kObjRemote, 1001}, {kObjRemote, 1001}},
        {{kObjBI, 5}, {kObjBI, 5}},
        {{kObjBO, 5}, {kObjBO, 5}},
    };
    for (const Case& c : cases) {
        // Type and number are compared separately, because a mapping can get the number right and
        // still leave the object under its old type.
        const ApiObject mapped = MapGatewayScope(c.in);
        EXPECT_EQ(mapped.type, c.out.type) << c.in.type << "-" << c.in.number;
        EXPECT_EQ(mapped.number, c.out.number) << c.in.type << "-" << c.in.number;
    }
}

// One reply with the context it is decoded in and the exact text expected. The same bytes can
// decode differently under another context, so a case is defined by the flags and numbers as much
// as by its reply.
struct DecodeCase {
    const char* what;
    int type;
    bool configuration;
    std::string reply;
    // A long record is the short one followed by a status byte and the current value.
    bool longForm;
    // Selects the gateway's layouts, where the type alone no longer tells how the record is built:
    // RES_FLT 1505 is read like an ADF, and AO 1007 like a REMOTE.
    bool gateway;
    // Needed because the object number is not in the reply, yet it affects the text: a BO flag is
    // explained for BO 3 and BO 8 but left blank for BO 12.
    int number;
    // Separates plain RES_FLT registers from those used as remote points. With 40, number 5 is
    // plain and 45 is a remote point; with 50, the same number 45 is plain again and its protocol
    // name is left out.
    int resFltLimit;
    std::string expected;
};

// Builds the label line that follows the heading in each configuration text. The tag is given as
// displayed, one more than the byte in the record: byte 04 is tag 5, and FF, which means no label,
// is shown as 256.
std::string Label(const char* name, int tag) {
    return Format("\n\tLabel(tag):     \t%d, Segment:[0]\t\"%s\"", tag, name);
}

// Each expected text is compared whole, so tabs, spaces and the number of decimals count. The
// short and long cases of a type share their leading bytes, which shows that the long form only
// adds to the end of the record.
TEST(ApiDecode, ConfigurationRecordsOfEveryType) {
    // The tail of a long record whose status byte is 00; the case appends its value. Records with
    // another status spell the tail out.
    const std::string status0 = "\n\tStatus: \t\t0\n\tCurrent value:    \t";
    // To read a case, split the data into bytes. AI short is 04 label, 02 units, 03 integration,
    // 01 type, 3FC00000 the float 1.5, 07 and 09. BI and BO carry a second byte that does not
    // appear in the text. In a long BO the priority value comes before the level, so 0208 is value
    // 2 at level 8, though the level is printed first; the gateway layout ignores these two bytes.
    // Object numbers and the ADI of a timer are stored less one: 0009 is object 10.
    const std::vector<DecodeCase> cases = {
        {"AI short", kObjAI, true, ConfigReply("040203013FC000000709"), false, false, 3, 40,
         "+Decode AI configuration:" + Label("Point", 5) +
             "\n\tUnits:          \t2\n\tAI integration: \t3\n\tAI type:        \t1\n\tAI calibration: "
             "\t1.500\n\tAI shared integ.\t7\n\tTQSF zero offset:\t9"},
        {"AI long", kObjAI, true, ConfigReply("040203013FC0000007090241AC0000"), true, false, 3, 40,
         "+Decode AI configuration:" + Label("Point", 5) +
             "\n\tUnits:          \t2\n\tAI integration: \t3\n\tAI type:        \t1\n\tAI calibration: "
             "\t1.500\n\tAI shared integ.\t7\n\tTQSF zero offset:\t9\n\tStatus: \t\t2\n\tCurrent value:    "
             "\t21.500000"},
        {"BI short", kObjBI, true, ConfigReply("00050201"), false, false, 1, 40,
         "+Decode BI configuration:" + Label("Point", 1) + "\n\tBI integration: \t2\n\tBI invert:      \t1"},
        {"BI long", kObjBI, true, ConfigReply("000502010001"), true, false, 1, 40,
         "+Decode BI configuration:" + Label("Point", 1) + "\n\tBI integration: \t2\n\tBI invert:      \t1" +
             status0 + "1"},
        {"AO short", kObjAO, true, ConfigReply("09030A323C"), false, false, 2, 40,
         "+Decode AO configuration:" + Label("Point", 10) +
             "\n\tUnits:          \t3\n\tRES_FLT remap : \t10\n\tOffline value:  \t50\n\tOffline "
             "timeout:\t60"},
        {"AO long", kObjAO, true, ConfigReply("09030A323C0242480000"), true, false, 2, 40,
         "+Decode AO configuration:" + Label("Point", 10) +
             "\n\tUnits:          \t3\n\tRES_FLT remap : \t10\n\tOffline value:  \t50\n\tOffline "
             "timeout:\t60\n\tStatus: \t\t2\n\tCurrent value:    \t50.000000"},
        {"BO 3 short, minimum on/off", kObjBO, true, ConfigReply("01000501"), false, false, 3, 40,
         "+Decode BO configuration:" + Label("Point", 2) +
             "\n\tBO integration: \t5\n\tBO flag:        \t1, (Min ON/OFF)"},
        {"BO 8 short, integrate", kObjBO, true, ConfigReply("01000500"), false, false, 8, 40,
         "+Decode BO configuration:" + Label("Point", 2) +
             "\n\tBO integration: \t5\n\tBO flag:        \t0, (Integrate)"},
        {"BO 12 short: no flag text", kObjBO, true, ConfigReply("01000501"), false, false, 12, 40,
         "+Decode BO configuration:" + Label("Point", 2) +
             "\n\tBO integration: \t5\n\tBO flag:        \t1, "},
        {"BO long without priorities", kObjBO, true, ConfigReply("010005010001"), true, false, 3, 40,
         "+Decode BO configuration:" + Label("Point", 2) +
             "\n\tBO integration: \t5\n\tBO flag:        \t1, (Min ON/OFF)" + status0 + "1\n"},
        {"BO long with priorities", kObjBO, true, ConfigReply("0100050100010208"), true, false, 3, 40,
         "+Decode BO configuration:" + Label("Point", 2) +
             "\n\tBO integration: \t5\n\tBO flag:        \t1, (Min ON/OFF)" + status0 +
             "1\n**BACnet priorities**\n\tCurrent priority level:\t8\n\tCurrent priority value:\t2 [On]"},
        {"BO priority value out of the table", kObjBO, true, ConfigReply("0100050100010510"), true, false, 3,
         40,
         "+Decode BO configuration:" + Label("Point", 2) +
             "\n\tBO integration: \t5\n\tBO flag:        \t1, (Min ON/OFF)" + status0 +
             "1\n**BACnet priorities**\n\tCurrent priority level:\t16\n\tCurrent priority value:\t5 "
             "[Uknown]"},
        {"BO gateway: the record ends with the value", kObjBO, true, ConfigReply("0100050100010208"), true,
         true, 3, 40,
         "+Decode BO configuration:" + Label("Point", 2) +
             "\n\tBO integration: \t5\n\tBO flag:        \t1, (Min ON/OFF)" + status0 + "1"},
        {"ADF short", kObjADF, true, ConfigReply("0064"), false, false, 1, 40,
         "+Decode ADF configuration:" + Label("Point", 1) + "\n\tLimit:          \t100"},
        {"ADF long", kObjADF, true, ConfigReply("00640041440000"), true, false, 1, 40,
         "+Decode ADF configuration:" + Label("Point", 1) + "\n\tLimit:          \t100" + status0 +
             "12.250000"},
        {"ADI long: the value as an integer", kObjADI, true, ConfigReply("020A00449A4000"), true, false, 1,
         40,
         "+Decode ADI configuration:" + Label("Point", 3) + "\n\tLimit:          \t10" + status0 + "1234"},
        {"ADB short without a label tag", kObjADB, true, ConfigReply("FF00"), false, false, 1, 40,
         "+Decode ADB configuration:" + Label("--NO LABEL TAG ASSIGNED--", 256) + "\n\tLimit:          \t0"},
        {"RES_BIT short", kObjResBit, true, ConfigReply("05"), false, false, 9, 40,
         "+Decode RES_BIT configuration:" + Label("Point", 6)},
        {"RES_BIT long", kObjResBit, true, ConfigReply("050001"), true, false, 9, 40,
         "+Decode RES_BIT configuration:" + Label("Point", 6) + status0 + "1"},
        {"RES_FLT 5: plain register", kObjResFlt, true, ConfigReply("000003010007050009"), false, false, 5,
         40,
         "+Decode RES_FLT configuration (Plain result float register):" + Label("Point", 1) +
             "\n\tLimit:          \t0\n\tProtocol        \t3, \n\tComm port:      \t1\n\tRead error flag "
             "\t0\n\tBus address:    \t7\n\tObject type:    \t5\n\tObject number:   \t10"},
        {"RES_FLT 45: used as a remote point", kObjResFlt, true, ConfigReply("00000402011F0300FF01C0600000"),
         true, false, 45, 40,
         "+Decode RES_FLT configuration (Used as RMT):" + Label("Point", 1) +
             "\n\tLimit:          \t0\n\tProtocol        \t4, BACNET\n\tComm port:      \t2\n\tRead error "
             "flag "
             "\t1\n\tBus address:    \t31\n\tObject type:    \t3\n\tObject number:   \t256\n\tStatus: "
             "\t\t1\n\tCurrent value:    \t-3.500000"},
        {"RES_FLT 45 with the expanded points: plain", kObjResFlt, true, ConfigReply("000004020100030000"),
         false, false, 45, 50,
         "+Decode RES_FLT configuration (Plain result float register):" + Label("Point", 1) +
             "\n\tLimit:          \t0\n\tProtocol        \t4, \n\tComm port:      \t2\n\tRead error flag "
             "\t1\n\tBus address:    \t0\n\tObject type:    \t3\n\tObject number:   \t1"},
        {"REMOTE long", kObjRemote, true, ConfigReply("0A0103010205060010003F800000"), true, false, 7, 40,
         "+Decode REMOTE configuration:" + Label("Point", 11) +
             "\n\tLimit:          \t1\n\tProtocol        \t3, MODBUS\n\tComm port:      \t1\n\tRead error "
             "flag "
             "\t2\n\tBus address:    \t5\n\tObject type:    \t6\n\tObject number:   \t17\n\tStatus: "
             "\t\t0\n\tCurrent value:    \t1.000000"},
        {"REMOTE with a protocol past the table", kObjRemote, true, ConfigReply("00000E000000000000"), false,
         false, 7, 40,
         "+Decode REMOTE configuration:" + Label("Point", 1) +
             "\n\tLimit:          \t0\n\tProtocol        \t14, ???\n\tComm port:      \t0\n\tRead error flag "
             "\t0\n\tBus address:    \t0\n\tObject type:    \t0\n\tObject number:   \t1"},
        {"TIMER short", kObjTimer, true, ConfigReply("00012C010402580002"), false, false, 3, 40,
         "+Decode TIMER configuration:" + Label("Point", 1) +
             "\n\tTimer curr. val \t300\n\tCtrl. bit stat: \t1,  RES_BIT-23\n\tADI for reload  \t5\n\tADI "
             "reload "
             "val: \t600\n\tConfiguration:  \t2"},
        {"TIMER long", kObjTimer, true, ConfigReply("00012C01040258000200012C"), true, false, 3, 40,
         "+Decode TIMER configuration:" + Label("Point", 1) +
             "\n\tTimer curr. val \t300\n\tCtrl. bit stat: \t1,  RES_BIT-23\n\tADI for reload  \t5\n\tADI "
             "reload "
             "val: \t600\n\tConfiguration:  \t2" +
             status0 + "300"},
        {"gateway AI (RES_FLT-1505) in the ADF layout", kObjResFlt, true, ConfigReply("00050041AC0000"), true,
         true, 1505, 40,
         "+Decode ADF configuration:" + Label("Point", 1) + "\n\tLimit:          \t5" + status0 +
             "21.500000"},
        {"gateway ADF short", kObjADF, true, ConfigReply("0005"), false, true, 1001, 40,
         "+Decode ADF configuration:" + Label("Point", 1) + "\n\tLimit:          \t5"},
        {"gateway AO in the REMOTE layout", kObjAO, true, ConfigReply("000001000000000000"), false, true,
         1007, 40,
         "+Decode REMOTE configuration:" + Label("Point", 1) +
             "\n\tLimit:          \t0\n\tProtocol        \t1, OPTOMUX\n\tComm port:      \t0\n\tRead error "
             "flag "
             "\t0\n\tBus address:    \t0\n\tObject type:    \t0\n\tObject number:   \t1"},
    };
    // The long values differ by type: ADI takes the float 449A4000 and prints it as the integer
    // 1234, while a timer ends in the plain 16-bit number 012C, which is 300. AI, AO, ADF and the
    // register types print six decimals.
    for (const DecodeCase& c : cases) {
        ApiDecodeContext context;
        context.longForm = c.longForm;
        context.gatewayDatabase = c.gateway;
        context.number = c.number;
        context.resFltLimit = c.resFltLimit;
        // A fixed name stands in for the label lookup, so the expected texts depend on nothing but
        // the reply and the context.
        context.label = [] { return std::string("Point"); };
        const std::optional<std::string> decoded = DecodeApiReply(c.type, c.configuration, c.reply, context);
        // An assertion and not an expectation, since the next line dereferences the result. A
        // reply that is refused ends the whole test here, and the cases after it are not run.
        ASSERT_TRUE(decoded.has_value()) << c.what;
        EXPECT_EQ(*decoded, c.expected) << c.what;
    }
}

// Value replies have no label and no configuration, so the context needs no label callback and its
// layout flags keep their defaults.
TEST(ApiDecode, ValueRecordsOfEveryType) {
    struct Case {
        int type;
        std::string data;
        std::string expected;
    };
    // Most records are a status byte and then the value: a float for AI, AO, ADF, RES_FLT and
    // REMOTE, two bytes for ADI and TIMER, one byte for ADB and RES_BIT. BI and BO pack both into
    // a single byte, printed whole as the status: 42 gives value 1 and 02 gives 0, and the two
    // differ only in bit 6. Floats have three decimals here, against six in the long configuration
    // form.
    const std::vector<Case> cases = {
        {kObjAI, "0041AC0000", "+Decode AI value:\n\tStatus:         \t0\n\tCurrent value:    \t21.500"},
        {kObjBI, "42", "+Decode BI value:\n\tCurrent value:    \t1, Status:[0x42]"},
        {kObjBO, "02", "+Decode BO value:\n\tCurrent value:    \t0, Status:[0x02]"},
        {kObjAO, "0242480000", "+Decode AO value:\n\tStatus:           \t2\n\tCurrent value:    \t50.000"},
        {kObjADF, "0041440000", "+Decode ADF value:\n\tStatus:         \t0\n\tCurrent value:  \t12.250"},
        {kObjADI, "0004D2", "+Decode ADI value:\n\tStatus:         \t0\n\tCurrent value:  \t1234"},
        {kObjADB, "007F", "+Decode ADB value:\n\tStatus:         \t0\n\tCurrent value:  \t127"},
        {kObjResBit, "0001", "+Decode RES_BIT value:\n\tStatus:         \t0\n\tCurrent value:  \t1"},
        {kObjResFlt, "02C0600000",
         "+Decode RES_FLT value:\n\tStatus:         \t2\n\tCurrent value:    \t-3.500"},
        {kObjTimer, "00012C", "+Decode TIMER value:\n\tStatus:         \t0\n\tCurrent value:    \t300"},
        {kObjRemote, "003F800000",
         "+Decode REMOTE value:\n\tStatus:         \t0\n\tCurrent value:    \t1.000"},
    };
    for (const Case& c : cases) {
        ApiDecodeContext context;
        context.number = 1;
        // The false selects the value layouts; the same type constants with true would be read as
        // configuration records.
        const std::optional<std::string> decoded = DecodeApiReply(c.type, false, ValueReply(c.data), context);
        ASSERT_TRUE(decoded.has_value()) << c.type;
        EXPECT_EQ(*decoded, c.expected) << c.type;
    }
}

// Two kinds of failure are kept apart. A reply that is refused or too short gives an empty
// optional, whereas a type the decoder does not know gives a text that can be shown.
TEST(ApiDecode, ShortRepliesRefusalsAndUnknownTypes) {
    ApiDecodeContext context;
    context.number = 1;
    // The long form makes the AI reply below too short: it has its status byte 02 but no float
    // after it.
    context.longForm = true;
    // Never decoded past the reply: a long-form AI without its value, a value without its float.
    EXPECT_FALSE(DecodeApiReply(kObjAI, true, ConfigReply("040203013FC00000070902"), context));
    // One byte of the float is there, followed by the checksum digits and the carriage return.
    // Those must not be taken for the missing digits.
    EXPECT_FALSE(DecodeApiReply(kObjADF, false, ValueReply("0041"), context));
    EXPECT_FALSE(DecodeApiReply(kObjTimer, true, "A0\r", context));
    // A refusal starts with N and holds an error code, so it must be rejected before its digits
    // are read as a record.
    EXPECT_FALSE(DecodeApiReply(kObjAI, true, "N10\r", context));
    EXPECT_FALSE(DecodeApiReply(kObjAI, true, "", context));
    // The comparison fails on an empty optional too, so this also proves that a text was returned.
    EXPECT_EQ(DecodeApiReply(0, true, ConfigReply("00"), context), "Decode error");
    EXPECT_EQ(DecodeApiReply(12, false, ValueReply("00"), context), "Decode error");
}

// The lookup is a callback so that it can be skipped. The counter proves both sides: no call for
// the tag byte FF, and exactly one for a real tag.
TEST(ApiDecode, TheLabelIsAskedOnlyForATaggedPoint) {
    ApiDecodeContext context;
    context.number = 1;
    int asked = 0;
    // Captures the counter by reference; a copy would leave the checks below reading 0 forever.
    context.label = [&asked] {
        ++asked;
        return std::string("Hall");
    };
    // Has to come before the tagged point, because the counter is not reset between the two.
    EXPECT_EQ(*DecodeApiReply(kObjResBit, true, ConfigReply("FF"), context),
              "+Decode RES_BIT configuration:" + Label("--NO LABEL TAG ASSIGNED--", 256));
    EXPECT_EQ(asked, 0);
    // Byte 00 is a real tag, the first one, and must not be treated as a missing label.
    EXPECT_EQ(*DecodeApiReply(kObjResBit, true, ConfigReply("00"), context),
              "+Decode RES_BIT configuration:" + Label("Hall", 1));
    EXPECT_EQ(asked, 1);
}

} // namespace
