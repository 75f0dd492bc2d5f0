// The device and section definitions: trend logs, serial ports, analog-input
// configuration, wireless links and remote points, with the data lines they
// write, the records they keep and every refusal.

#include <gtest/gtest.h>

#include "compiler/DeviceDefinitions.h"

#include "compiler/CommConfig.h"
#include "compiler/ConfigSys.h"
#include "state/CompileStatus.h"
#include "tests/compiler/CompilerTestSupport.h"

namespace {

// Compiles short scripts and checks what their definitions leave behind: data lines in the stage
// text, records in the compiler object and values in the global configuration. Compile clears the
// compile state and runs the stages, handing back stage 2's result and the text pr2 that the tests
// search. ErrorOf builds on Compile and reduces a refused script to the first error code in that
// text, which the parameterised DeviceRefusals suite compares with tables of scripts and codes.
// Most scripts for remote points begin with a port or configuration prefix, because such points
// are refused without a fitting one.
class DeviceDefinitions : public CompilerTest {
protected:
    DeviceDefinitions() { compiler.m_usePlc1 = 1; }
    // GoogleTest builds a new fixture for each test, so this runs after each one and keeps the
    // status a refused script leaves from reaching the next.
    ~DeviceDefinitions() override { ResetCompileStatus(); }

    // A fresh compile of `script`, as the driver starts one.
    Stages Compile(const std::string& script) {
        // Needed on each call, as a test may compile twice. SerialPorts names COMM 1 in both its
        // scripts, and within a single compile a second COMM 1 is error 162.
        ResetCompileState(compiler);
        return RunStages(script);
    }
    // The error a script ends with: its code, or 0 when it compiled.
    int ErrorOf(const std::string& script) {
        const Stages s = Compile(script);
        if (s.stage2 == 0) return 0;
        // The first error follows the banner directly, so the search finds the cause and not the
        // follow-up lines, such as the keyword error 008 that comes after a 232.
        const std::size_t at = s.pr2.find(kErrorBanner);
        // A stage that failed without a banner gives -1, which matches neither a clean compile nor
        // an error code.
        if (at == std::string::npos) return -1;
        // The 13 skips "***** ERROR [", and atoi then stops at the closing bracket: "***** ERROR
        // [130]" gives 130.
        return std::atoi(s.pr2.c_str() + at + kErrorBanner.size() + 13);
    }
};

// One row of a refusal table: a whole script, with line ends, and the code of the first error it
// must end with.
struct Case {
    std::string script;
    int code;
};

// GoogleTest finds this overload through the argument's namespace and uses it to name a failing
// parameter. Without it the struct would be shown as raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << OneLine(c.script);
}

// The four scripts cover both ways of writing an interval, with and without "=", and both sorts of
// point. An analog point must state its interval (error 132 otherwise), while a digital one must
// not (error 170).
TEST_F(DeviceDefinitions, Trends) {
    const Stages s = Compile("TREND AI_3 INTERVAL_MINUTES = 15\nTREND BO_7\nTREND RB_255\nTREND ADI_100 "
                             "INTERVAL_MINUTES 60\n");
    ASSERT_EQ(s.stage2, 0) << s.pr2;
    // The fields after the point are the interval and an analog flag. AI_3 gives 15 and 1; BO_7
    // has no interval of its own and gives 1 and 0.
    EXPECT_NE(s.pr2.find("\tGRAPH[001] AI_3 15 1\n"), std::string::npos) << s.pr2;
    EXPECT_NE(s.pr2.find("\tGRAPH[002] BO_7 1 0\n"), std::string::npos);
    // The short form RB_255 is written out under its full name RES_BIT_255.
    EXPECT_NE(s.pr2.find("\tGRAPH[003] RES_BIT_255 1 0\n"), std::string::npos);
    EXPECT_NE(s.pr2.find("\tGRAPH[004] ADI_100 60 1\n"), std::string::npos);
}

// Sixteen trends fit. The limit is tested only after the line is written, so GRAPH[017] still
// appears, directly followed by the banner and error 131.
TEST_F(DeviceDefinitions, TheSeventeenthTrendIsWrittenThenRefused) {
    std::string script;
    for (int i = 1; i <= 17; ++i)
        script += Format("TREND BI_%d\n", i);
    const Stages s = Compile(script);
    EXPECT_NE(s.pr2.find("\tGRAPH[017] BI_17 1 0\n" + kErrorBanner + "***** ERROR [131]"), std::string::npos)
        << s.pr2;
}

// Each port's SYS line lists baud, parity, stop bits, protocol and address as byte constants whose
// number is one above the value. COMM 3 with 57600, even parity, 2 stop bits and address 247
// therefore ends in K_BYTE_3 K_BYTE_3 K_BYTE_6 K_BYTE_248.
TEST_F(DeviceDefinitions, SerialPorts) {
    Stages s =
        Compile("COMM 1 PROTOCOL_BACNET_MSTP DEVICE_ADDRESS 10\n"
                "COMM 2 = PROTOCOL_N2_OPEN_SLAVE DEVICE_ADDRESS = 5 PARITY_NONE STOP_BIT_1\n"
                "COMM 3 PROTOCOL_MODBUS_SLAVE BAUD_RATE 57600 PARITY_EVEN STOP_BIT_2 DEVICE_ADDRESS 247\n");
    ASSERT_EQ(s.stage2, 0) << s.pr2;
    // Only the protocol and the address were given for COMM 1. The baud code 4, no parity and one
    // stop bit are filled in by the compiler.
    EXPECT_NE(
        s.pr2.find("\tSYS[001] COMM1 PROTOCOL_BACNET_MSTP K_BYTE_5 K_BYTE_1 K_BYTE_2 K_BYTE_5 K_BYTE_11\n"),
        std::string::npos)
        << s.pr2;
    EXPECT_NE(
        s.pr2.find("\tSYS[002] COMM2 PROTOCOL_N2_OPEN_SLAVE K_BYTE_3 K_BYTE_1 K_BYTE_2 K_BYTE_3 K_BYTE_6\n"),
        std::string::npos);
    EXPECT_NE(
        s.pr2.find("\tSYS[003] COMM3 PROTOCOL_MODBUS_SLAVE K_BYTE_4 K_BYTE_3 K_BYTE_3 K_BYTE_6 K_BYTE_248\n"),
        std::string::npos);
    // The records are indexed from 0, so COMM 1 is slot 0. They hold the plain values: address 10
    // here against K_BYTE_11 in the line.
    const CommPortRecord& com1 = compiler.m_commPort[0];
    // The record is listed with stop before parity, the reverse of their order in the SYS line.
    // Comparing arrays shows all six fields at once when one differs.
    EXPECT_EQ(
        (std::array<int, 6>{com1.address, com1.baud, com1.stop, com1.parity, com1.protocol, com1.defined}),
        (std::array<int, 6>{10, 4, 1, 0, 4, 1}));

    // The master protocols set the port registers of the configuration.
    s = Compile("COMM 1 PROTOCOL_MODBUS_MASTER\nCOMM 3 PROTOCOL_OPTO22_MASTER\n");
    ASSERT_EQ(s.stage2, 0) << s.pr2;
    EXPECT_EQ(g_configSys.Register(kCfgCom1Protocol), kProtocolModbusMaster);
    EXPECT_TRUE(g_configSys.Present(kCfgCom1Protocol));
    EXPECT_EQ(g_configSys.Register(kCfgCom2Protocol), kProtocolOptomuxMaster);
    EXPECT_TRUE(g_configSys.Present(kCfgCom2Protocol));
}

// Adds a script and its code as parameter to the fixture. Both tables in this file instantiate it,
// so a new refusal needs just a new row.
class DeviceRefusals : public DeviceDefinitions, public testing::WithParamInterface<Case> {};

// A script that compiles gives 0, and no row expects 0, so a refusal that stops working fails here
// too.
TEST_P(DeviceRefusals, EndWithTheirError) {
    EXPECT_EQ(ErrorOf(GetParam().script), GetParam().code);
}

// Many rows sit just past a limit that another test shows being accepted: Modbus slave address 248
// against 247, analog type 25 against 24. A code can depend on the port as well as the word:
// PROTOCOL_BACNET_MSTP passes on COMM 1 but is 156 on COMM 2. WLS_ADDRESS before WLS_GROUP is 152,
// so the order of those words is fixed.
INSTANTIATE_TEST_SUITE_P(
    TrendsPortsInputsLinks, DeviceRefusals,
    testing::Values(
        Case{"TREND AI_3 INTERVAL_MINUTES 7\n", 130}, Case{"TREND AI_3 INTERVAL_MINUTES = 2.5\n", 130},
        Case{"TREND AO_11\n", 129}, Case{"TREND KBYT_5\n", 129},
        Case{"TREND RMT_51 INTERVAL_MINUTES 5\n", 129}, Case{"TREND AI_3\n", 132},
        Case{"TREND AI_3 INTERVAL 5\n", 132}, Case{"TREND AI_3 INTERVAL_MINUTES 5 X\n", 132},
        Case{"TREND BO_7 INTERVAL_MINUTES 5\n", 170},
        Case{"COMM 1 PROTOCOL_BACNET_MSTP DEVICE_ADDRESS 3\n", 164},
        Case{"COMM 1 PROTOCOL_BACNET_MSTP\n", 160},
        Case{"COMM 2 PROTOCOL_BACNET_MSTP DEVICE_ADDRESS 9\n", 156},
        Case{"COMM 2 PROTOCOL_N2_OPEN_SLAVE DEVICE_ADDRESS 5 BAUD_RATE 19200\n", 161},
        Case{"COMM 2 PROTOCOL_N2_OPEN_SLAVE DEVICE_ADDRESS 0\n", 161},
        Case{"COMM 1 PROTOCOL_MODBUS_MASTER\nCOMM 1 PROTOCOL_MODBUS_MASTER\n", 162},
        Case{"COMM 1 PROTOCOL_OPTO_22_SLAVE DEVICE_ADDRESS 1 BAUD_RATE 9601\n", 158},
        Case{"COMM 1 PROTOCOL_OPTO_22_SLAVE DEVICE_ADDRESS 1 BAUD_RATE FAST\n", 158},
        Case{"COMM 1 PROTOCOL_OPTO_22_SLAVE DEVICE_ADDRESS 254\n", 157},
        Case{"COMM 1 PROTOCOL_OPTO_22_SLAVE DEVICE_ADDRESS 1 QUICKLY\n", 159},
        Case{"COMM 1 PROTOCOL_ASCII_TERMINAL\n", 156}, Case{"COMM 1 PROTOCOL_OPTO22_MASTER\n", 156},
        Case{"COMM 2 PROTOCOL_MODBUS_MASTER\n", 156},
        Case{"COMM 2 PROTOCOL_MODBUS_SLAVE DEVICE_ADDRESS 1\n", 156},
        Case{"COMM 3 PROTOCOL_MODBUS_SLAVE DEVICE_ADDRESS 248\n", 163}, Case{"COMM 1 TREND\n", 156},
        Case{"COMM 4 PROTOCOL_OPTO_22_SLAVE DEVICE_ADDRESS 1\n", 165}, Case{"COMM X\n", 165},
        Case{"AI_CONFIGURATION AI_41 AI_TYPE_12BIT AI_CALIBRATION 0\n", 166},
        Case{"AI_CONFIGURATION AO_1 AI_TYPE_12BIT AI_CALIBRATION 0\n", 166},
        Case{"AI_CONFIGURATION AI_1 AI_TYPE_FOO AI_CALIBRATION 0\n", 168},
        Case{"AI_CONFIGURATION AI_1 25 AI_CALIBRATION 0\n", 168},
        Case{"AI_CONFIGURATION AI_1 AI_TYPE_12BIT 0\n", 167},
        Case{"AI_CONFIGURATION AI_1 AI_TYPE_12BIT AI_CALIBRATION X\n", 169},
        Case{"AI_CONFIGURATION BI_1 AI_TYPE_12BIT\n", 169},
        Case{"WIRELESS_LINK 11 WLS_GROUP 1 WLS_ADDRESS 1\n", 153}, Case{"WIRELESS_LINK 1 WLS_GROUP 1\n", 152},
        Case{"WIRELESS_LINK 1 WLS_ADDRESS 1 WLS_GROUP 1\n", 152},
        Case{"WIRELESS_LINK 1 WLS_GROUP 11 WLS_ADDRESS 1\n", 154},
        Case{"WIRELESS_LINK 1 WLS_GROUP 1 WLS_ADDRESS 200\n", 155}));

// A type may be a name, in upper or lower case, or a number. A BI takes a type without a
// calibration, and UI_CONFIGURATION is accepted as another keyword for the same definition.
TEST_F(DeviceDefinitions, AnalogInputConfiguration) {
    const Stages s = Compile("AI_CONFIGURATION AI_4 = AI_TYPE_4_20_ma AI_CALIBRATION = 0.5\n"
                             "AI_CONFIGURATION AI_5 ai_type_termopar_k_c AI_CALIBRATION -1.25\n"
                             "AI_CONFIGURATION AI_6 24 AI_CALIBRATION 3\n"
                             "AI_CONFIGURATION BI_3 BI_TYPE_RAW\n"
                             "UI_CONFIGURATION BI_2 = 0\n");
    ASSERT_EQ(s.stage2, 0) << s.pr2;
    // The type is written one above its value, so type 5 becomes K_BYTE_6 and the literal 24
    // becomes K_BYTE_25. The calibration follows as a float with six decimals.
    EXPECT_NE(s.pr2.find("\tSYS[001] CAL_AI_4 K_BYTE_6 0.500000\n"), std::string::npos) << s.pr2;
    EXPECT_NE(s.pr2.find("\tSYS[002] CAL_AI_5 K_BYTE_12 -1.250000\n"), std::string::npos);
    EXPECT_NE(s.pr2.find("\tSYS[003] CAL_AI_6 K_BYTE_25 3.000000\n"), std::string::npos);
    // A BI is written under the CAL_AI name of the same number, with calibration 0. BI_3 and AI_3
    // thus share one configuration slot, as the check of m_aiConfig[3] also shows.
    EXPECT_NE(s.pr2.find("\tSYS[004] CAL_AI_3 K_BYTE_1 0.000000\n"), std::string::npos);
    EXPECT_NE(s.pr2.find("\tSYS[005] CAL_AI_2 K_BYTE_1 0.000000\n"), std::string::npos);
    EXPECT_EQ(compiler.m_aiCalibrationDefined, 1);
    // This array is indexed by the input's own number, with AI_4 in slot 4, unlike the port and
    // link records, which start at 0.
    EXPECT_EQ(compiler.m_aiConfig[4].type, 5);
    EXPECT_FLOAT_EQ(compiler.m_aiConfig[4].calibration, 0.5f);
    EXPECT_EQ(compiler.m_aiConfig[3].defined, 1);
}

// The "=" signs are optional word by word: the script has them after the link and the group but
// not after the address.
TEST_F(DeviceDefinitions, WirelessLinks) {
    const Stages s = Compile("WIRELESS_LINK = 3 WLS_GROUP = 2 WLS_ADDRESS 45\n");
    ASSERT_EQ(s.stage2, 0) << s.pr2;
    // Group 2 and address 45 are written as K_BYTE_3 and K_BYTE_46, one above their values, while
    // the record below keeps 2 and 45. Link 3 lies in slot 2.
    EXPECT_NE(s.pr2.find("\tWLS[003] K_BYTE_3 K_BYTE_46\n"), std::string::npos) << s.pr2;
    const WirelessLinkRecord& link = compiler.m_wirelessLinks[2];
    EXPECT_EQ((std::array<int, 3>{link.group, link.address, link.defined}), (std::array<int, 3>{2, 45, 1}));
    // Defining a link also sets the wireless flag of the download selection.
    EXPECT_EQ(g_downloadSelection.wireless, 1);
}

// --- remote points ---

constexpr const char* kOptomuxOnCom2 = "COMM 2 PROTOCOL_OPTO22_MASTER\n";
// Makes COM1 a master. With a slave protocol on that port a REMOTE line ends with error 143.
constexpr const char* kModbusOnCom1 = "COMM 1 PROTOCOL_MODBUS_MASTER\n";
// Selects the dual-core target and gives COM3 its master protocol. Without these lines
// REMOTE_EXPANDED COM3 ends with error 228.
constexpr const char* kDualCoreCom3 =
    "config.target = Helvane_HV_TQ30D\nconfig.com3.protocol = PROTOCOL_OPTOMUX_MASTER\n"
    "config.com3.rmt51_255master = COM3\n";

// Points are numbered in script order. The optional last word names the point, and TREND can use
// that name afterwards: ROOM_T is traced to RMT_1 in the GRAPH line.
TEST_F(DeviceDefinitions, PlainRemotePointsOfCom2) {
    const Stages s = Compile(std::string(kOptomuxOnCom2) + "REMOTE COM2 AI_1 DEVICE_ADDRESS 5 ROOM_T\n"
                                                           "REMOTE COM2 TQ_SLAVE DEVICE_ADDRESS = 101\n"
                                                           "REMOTE COM2 WLS_REL_HUM WIRELESS_LINK 3\n"
                                                           "TREND ROOM_T INTERVAL_MINUTES 5\n");
    ASSERT_EQ(s.stage2, 0) << s.pr2;
    EXPECT_NE(s.pr2.find("\tRMT[001] COM2 AI_1 DEVICE_ADDRESS KBYT_6\n"
                         "\t\tDEFINE\t'ROOM_T' is equal to 'RMT_1'\n"),
              std::string::npos)
        << s.pr2;
    EXPECT_NE(s.pr2.find("\tRMT[002] COM2 TQ_SLAVE DEVICE_ADDRESS KBYT_102\n"), std::string::npos);
    EXPECT_NE(s.pr2.find("\tRMT[003] COM2 WLS_REL_HUM WIRELESS_LINK KBYT_4\n"), std::string::npos);
    EXPECT_NE(s.pr2.find("\tGRAPH[001] RMT_1 5 1\n"), std::string::npos);
    EXPECT_NE(s.pr2.find("DEFINE[0001] RMT_001 \tROOM_T \tTQ_STORE\n"), std::string::npos);
    // Picks the four compared fields, so that one expectation covers a record and prints all of
    // them when it fails.
    const auto record = [](const RemotePointRecord& r) {
        return std::array<int, 4>{r.address, r.kind, r.number, r.port};
    };
    // AI_1 at address 5 is kind 1, number 1, port 2. The line above it holds KBYT_6 for the same
    // address, so the shift by one belongs to the text and not to the record.
    EXPECT_EQ(record(compiler.m_remoteCom2[0]), (std::array<int, 4>{5, 1, 1, 2}));
    EXPECT_EQ(record(compiler.m_remoteCom2[1]), (std::array<int, 4>{101, 8, 1, 2}));
    // A wireless point names a link instead of a device, and its record holds 254 as address. An
    // ordinary COM2 point is refused from 253 on (error 149), so the two don't meet.
    EXPECT_EQ(record(compiler.m_remoteCom2[2]), (std::array<int, 4>{254, 9, 23, 2}));
    EXPECT_EQ(compiler.m_commPort[1].remotePoints, 3);
    // Protocol numbers belong to their port. Here 5 is the Optomux master, while
    // PROTOCOL_MODBUS_SLAVE on COMM 3 is also 5.
    EXPECT_EQ(compiler.m_commPort[1].protocol, 5);
}

// COM2 has room for 50 plain points. The script repeats one point, which is allowed, so the count
// alone causes error 145.
TEST_F(DeviceDefinitions, TheFiftyFirstPlainPointOfCom2IsRefused) {
    std::string script = kOptomuxOnCom2;
    for (int i = 1; i <= 51; ++i)
        script += "REMOTE COM2 AI_1 DEVICE_ADDRESS 5\n";
    const Stages s = Compile(script);
    // The banner follows the echoed script line at once: no RMT line is written for the refused
    // point, unlike the seventeenth trend, which is written first.
    EXPECT_NE(s.pr2.find("-[005]\tREMOTE COM2 AI_1 DEVICE_ADDRESS 5\n" + kErrorBanner + "***** ERROR [145]"),
              std::string::npos);
    EXPECT_NE(s.pr2.find("\tRMT[050] "), std::string::npos);
}

// On COM1 a point carries a number before its address: a register for a read, or the slave's point
// for TQ_SLAVE. The register is printed as a float, the slave's number as a byte constant one
// higher.
TEST_F(DeviceDefinitions, ModbusPointsOfCom1) {
    const Stages s =
        Compile(std::string(kModbusOnCom1) + "REMOTE COM1 READ_HOLDING_REGISTER 40001 DEVICE_ADDRESS 7\n" +
                "REMOTE COM1 TQ_SLAVE 1 DEVICE_ADDRESS 103 SLAVE_3\n");
    ASSERT_EQ(s.stage2, 0) << s.pr2;
    EXPECT_NE(s.pr2.find("\tRMT[001] COM1 READ_HOLDING_REGISTER 40001.000000 DEVICE_ADDRESS KBYT_8\n"),
              std::string::npos)
        << s.pr2;
    EXPECT_NE(s.pr2.find("\tRMT[002] COM1 TQ_SLAVE KBYT_2 DEVICE_ADDRESS KBYT_104\n"
                         "\t\tDEFINE\t'SLAVE_3' is equal to 'RMT_2'\n"),
              std::string::npos);
    EXPECT_EQ(compiler.m_remoteCom1[0].number, 40001);
    EXPECT_EQ(compiler.m_remoteCom1[0].kind, 3);
    // Kinds are numbered per port: TQ_SLAVE is 5 here and 8 among the COM2 points.
    EXPECT_EQ(compiler.m_remoteCom1[1].kind, 5);
    EXPECT_EQ(compiler.m_commConfigCode, 3);
}

// Expanded slots begin at 51. The first object goes to 55 and leaves 51 to 54 to slaves; after
// that another slave is error 150. The last script line provokes this, so stage 2's result isn't
// asserted.
TEST_F(DeviceDefinitions, ExpandedPointsOfCom3WithTheirSlaveSlots) {
    const Stages s =
        Compile(std::string(kDualCoreCom3) + "REMOTE_EXPANDED COM3 TQ_SLAVE DEVICE_ADDRESS 100\n"
                                             "REMOTE_EXPANDED COM3 ADF_2 DEVICE_ADDRESS 9 PUMP_FLOW\n"
                                             "RMT_X_RF COM3 AI_1 DEVICE_ADDRESS 9 ZONE_RF_TEMP\n"
                                             "REMOTE_EXPANDED COM3 TQ_SLAVE DEVICE_ADDRESS 101\n");
    EXPECT_EQ(compiler.m_commConfigCode, 103);
    EXPECT_NE(s.pr2.find("\tRMT_X[051] COM3 TQ_SLAVE DEVICE_ADDRESS KBYT_101\n"), std::string::npos) << s.pr2;
    EXPECT_NE(s.pr2.find("\tRMT_X[055] COM3 ADF_2 DEVICE_ADDRESS KBYT_10\n"
                         "\t\tDEFINE\t'PUMP_FLOW' is equal to 'RMT_55'\n"),
              std::string::npos);
    // An RF point is kept in a float register, so its name stands for RES_FLT_41 and not for an
    // RMT number.
    EXPECT_NE(s.pr2.find("\tRMT_X_RF[041] COM3 AI_1 DEVICE_ADDRESS KBYT_10\n"
                         "\t\tDEFINE\t'ZONE_RF_TEMP' is equal to 'RES_FLT_41'\n"),
              std::string::npos);
    // Once an object took a slot, the slaves' slots are gone.
    EXPECT_NE(s.pr2.find("-[005]\tREMOTE_EXPANDED COM3 TQ_SLAVE DEVICE_ADDRESS 101\n" + kErrorBanner +
                         "***** ERROR [150]"),
              std::string::npos);
    // Slot 55 is index 4, counted from 51, and 2 is the number in ADF_2.
    EXPECT_EQ(compiler.m_remoteExpanded[4].number, 2);
    // RF points share the array and start right behind the expanded slots.
    EXPECT_EQ(compiler.m_remoteExpanded[kExpandedRemoteSlots].address, 9);
}

// The same kind of point starts at 51 here, with the 32KQ option and COM2, but at 41 on the dual
// core in the test before. The numbering follows the configuration, which also gives code 202 in
// place of 103.
TEST_F(DeviceDefinitions, RfPointsStartBehindTheReservedPoints) {
    const Stages s = Compile("config.acc.32KQ = ENABLE\n" + std::string(kOptomuxOnCom2) +
                             "REMOTE_EXPANDED_RF COM2 AI_1 DEVICE_ADDRESS 9\n");
    ASSERT_EQ(s.stage2, 0) << s.pr2;
    EXPECT_EQ(compiler.m_commConfigCode, 202);
    EXPECT_NE(s.pr2.find("\tRMT_X_RF[051] COM2 AI_1 DEVICE_ADDRESS KBYT_10\n"), std::string::npos) << s.pr2;
}

// Each prefix is valid by itself, so the code comes from the REMOTE line. The rows mark the edges
// of the ranges: slave addresses below 100 are 147, Modbus numbers 0 and 65536 are 141, and link
// 11 is 148. The last two rows lack the same memory option, yet the wireless point reports 140 and
// not 231: its object is refused first.
INSTANTIATE_TEST_SUITE_P(
    RemotePoints, DeviceRefusals,
    testing::Values(
        Case{"REMOTE COM4 AI_1 DEVICE_ADDRESS 5\n", 140}, Case{"REMOTE AI_1\n", 140},
        Case{std::string(kOptomuxOnCom2) + "REMOTE COM2 TMR_1 DEVICE_ADDRESS 5\n", 140},
        Case{std::string(kOptomuxOnCom2) + "REMOTE COM2 AI_1 DEVICE_ADDRESS 253\n", 149},
        Case{std::string(kOptomuxOnCom2) + "REMOTE COM2 TQ_SLAVE DEVICE_ADDRESS 99\n", 147},
        Case{std::string(kOptomuxOnCom2) + "REMOTE COM2 WLS_TEMP_C WIRELESS_LINK 11\n", 148},
        Case{std::string(kOptomuxOnCom2) + "REMOTE COM2 AI_1 ADDRESS 5\n", 142},
        Case{std::string(kOptomuxOnCom2) + "REMOTE COM2 AI_1 DEVICE_ADDRESS 5 NAME EXTRA\n", 142},
        Case{std::string(kOptomuxOnCom2) + "REMOTE COM2 AI_1 DEVICE_ADDRESS 5 5NAME\n", 201},
        Case{std::string(kOptomuxOnCom2) + "REMOTE COM2 AI_1 DEVICE_ADDRESS 5 AI_2\n", 87},
        Case{std::string(kModbusOnCom1) + "REMOTE COM1 READ_COIL 1 DEVICE_ADDRESS\n", 142},
        Case{std::string(kModbusOnCom1) + "REMOTE COM1 WRITE_COIL 1 DEVICE_ADDRESS 1\n", 142},
        Case{std::string(kModbusOnCom1) + "REMOTE COM1 READ_COIL 0 DEVICE_ADDRESS 1\n", 141},
        Case{std::string(kModbusOnCom1) + "REMOTE COM1 READ_COIL 65536 DEVICE_ADDRESS 1\n", 141},
        Case{std::string(kModbusOnCom1) + "REMOTE COM1 READ_COIL 1 DEVICE_ADDRESS 248\n", 141},
        Case{std::string(kModbusOnCom1) + "REMOTE COM1 TQ_SLAVE 1 DEVICE_ADDRESS 5\n", 147},
        Case{"COMM 1 PROTOCOL_MODBUS_SLAVE DEVICE_ADDRESS 1\nREMOTE COM1 READ_COIL 1 DEVICE_ADDRESS 2\n",
             143},
        Case{"REMOTE COM3 AI_1 DEVICE_ADDRESS 5\n", 227},
        Case{"REMOTE_EXPANDED COM3 AI_1 DEVICE_ADDRESS 5\n", 228},
        Case{"REMOTE COM2 AI_1 DEVICE_ADDRESS 5\n", 232},
        Case{std::string(kOptomuxOnCom2) + "REMOTE_EXPANDED COM2 AI_1 DEVICE_ADDRESS 5\n", 231},
        Case{std::string(kOptomuxOnCom2) + "REMOTE_EXPANDED COM2 WLS_TEMP_C WIRELESS_LINK 1\n", 140}));

TEST_F(DeviceDefinitions, AConfigurationErrorCarriesItsTruthTableLine) {
    const Stages s = Compile("REMOTE COM2 AI_1 DEVICE_ADDRESS 5\n");
    // One search string covers three lines, so their order is fixed: the error, the truth-table
    // line that explains it, then the keyword error.
    EXPECT_NE(
        s.pr2.find("***** ERROR [232]:\t EXPANDED REMOTE IS USING INCORRECT CONFIGURATION, SEE: Truth Table "
                   "and config.m_protocolCom1,2,3 *****\n"
                   "// Truth table configuration [COMM_CFG_B1] Base TQ: All ports are slaves, no remote "
                   "points allowed on this mode.\n"
                   "***** ERROR [008]:\t ERROR PROCESSING KEYWORD [73] [REMOTE] *****\n"),
        std::string::npos)
        << s.pr2;
}

} // namespace
