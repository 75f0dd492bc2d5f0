/*
 * Decodes the controller's statistics pages into a PortStatistics and formats its parts as text.
 * DecodeStatisticsPage works out how many bytes the page needs, checks the reply and only then
 * fills the fields of that page, so a caller gathers the whole set page by page in one structure.
 * The text functions work on the decoded values and send nothing.
 */
#include "views/PortStatistics.h"

#include "link/Frame.h"
#include "link/Tables.h"
#include "platform/io/TextFile.h"

namespace {

// Kept as a float like the version it is compared with, so that a version of exactly 2.58f counts
// as new enough.
constexpr float kMetasysFirmware = 2.58f;
// Two hex characters per data byte after three leading characters: 3 + 28 * 2 = 59, and 3 + 22 * 2
// = 47 for the short page.
constexpr std::size_t kLongPageEnd = 59;  // the CR of 28 data bytes
constexpr std::size_t kShortPageEnd = 47; // the CR of 22 data bytes
constexpr double kFifthsPerSecond = 5.0;

// Data bytes and words of a reply, by data byte index.
class PageReader {
public:
    explicit PageReader(const std::string& reply) : reply_(reply) {}
    unsigned Byte(int i) const { return static_cast<unsigned>(HexToByte(ReplyByteOffset(i), reply_)); }
    // The high byte comes first: bytes 1 and 2 give 1 * 256 + 2 = 258.
    unsigned Word(int i) const { return Byte(i) * 256 + Byte(i + 1); }
    std::array<unsigned, 3> Words3(int i) const { return {Word(i), Word(i + 2), Word(i + 4)}; }
    std::array<unsigned, 2> Words2(int i) const { return {Word(i), Word(i + 2)}; }

private:
    // A reference, not a copy, so the reply must outlive the reader.
    const std::string& reply_;
};

// Each count is the highest byte index decoded for that page plus one, so it has to grow with any
// field added below. Page 2 with the Metasys fields ends at byte 18 and needs 19.
int PageBytes(int page, bool longForm, bool metasys) {
    switch (page) {
    case 0:
        return 24;
    case 1:
        return longForm ? 28 : 22;
    case 2:
        return metasys ? 19 : 15;
    default:
        return 19;
    }
}

} // namespace

bool IsLongPortPage(const std::string& reply) {
    // The size test comes first because it covers both positions read after it. A CR already at 47
    // marks the short form, whatever stands at 59.
    return reply.size() > kLongPageEnd && reply[kLongPageEnd] == '\r' && reply[kShortPageEnd] != '\r';
}

bool DecodeStatisticsPage(int page, const std::string& reply, float firmwareVersion, PortStatistics& s) {
    const bool longForm = page == 1 && IsLongPortPage(reply);
    const bool metasys = firmwareVersion >= kMetasysFirmware;
    // Refuses before the first assignment, so a false result leaves the structure as it was.
    if (page < 0 || page >= kPortStatsPages || !ReplyHasBytes(reply, PageBytes(page, longForm, metasys)))
        return false;
    const PageReader r(reply);
    switch (page) {
    case 0: {
        s.usb = r.Words3(0);
        s.com1 = r.Words3(6);
        s.com2 = r.Words3(12);
        const std::array<unsigned, 3> fifths = r.Words3(18);
        for (std::size_t i = 0; i < 3; ++i)
            s.scanTime[i] = fifths[i] / kFifthsPerSecond;
        break;
    }
    case 1:
        s.optoIndex = r.Byte(0);
        s.optoState = r.Byte(1);
        s.optoSlave = r.Byte(2);
        s.optoRegister = r.Byte(3);
        s.optoObject = r.Byte(4);
        s.optoHdix = r.Byte(5);
        s.modbusIndex = r.Word(6);
        s.modbusState = r.Byte(8);
        s.modbusSlave = r.Byte(9);
        s.modbusFunction = r.Byte(10);
        s.modbusIndex2 = r.Byte(11);
        s.modbusWrites = r.Word(12);
        s.usbBridge = r.Words2(14);
        s.com1Bridge = r.Words2(18);
        // The short form has no COM3 words; zeros replace the counts of an earlier long page.
        s.com3 = longForm ? r.Words3(22) : std::array<unsigned, 3>{};
        break;
    case 2:
        s.spiBridge = r.Words2(0);
        s.spi = r.Words3(4);
        s.optoTm = {r.Byte(10), r.Byte(11)};
        s.optoDr = {r.Byte(12), r.Byte(13)};
        s.optoXp = r.Byte(14);
        // Older firmware sends 15 bytes, so bytes 15 to 18 may only be read when metasys is set.
        s.loopCounter = metasys ? r.Word(15) : 0;
        s.metasysCos = metasys ? r.Byte(17) : 0;
        s.metasysId = metasys ? r.Byte(18) : 0;
        break;
    default:
        s.xeepromWrites = r.Word(17);
        break;
    }
    return true;
}

std::string PacketsText(const std::array<unsigned, 3>& p) {
    return Format("Total:\t\t%d\nRxOK:\t\t%d\nRxErr:\t\t%d", p[0], p[1], p[2]);
}

std::string SpiPacketsText(const std::array<unsigned, 3>& spi) {
    return Format("Total:\t\t%1.2f (K bytes)\nRxOK:\t\t%d\nRxErr:\t\t%d", spi[0] / 1000.0, spi[1], spi[2]);
}

std::string Com2PacketsText(std::array<unsigned, 3>& com2) {
    // Avoids a division by zero below. The array is taken by reference, so the caller's total
    // becomes 1 as well.
    if (com2[0] == 0) com2[0] = 1;
    const double total = com2[0];
    const double okShare = com2[1] / total * 100;
    const double errorShare = com2[2] / total * 100;
    // The casts to int let the result go negative when the two counts exceed the total. A total of
    // 100 with 97 good and 1 bad gives 2 lost, shown as 2.0%.
    const int lost = static_cast<int>(com2[0]) - static_cast<int>(com2[2]) - static_cast<int>(com2[1]);
    return Format("Total:\t\t%d\nRxOK:\t\t%d \t(%1.1f%c) \nRxErr:\t\t%d \t(%1.1f%c)\nLost:\t\t%d\t(%1.1f%c)", com2[0],
                  com2[1], okShare, '%', com2[2], errorShare, '%', lost, 100 - okShare - errorShare, '%');
}

std::string ScanTimeText(const std::array<double, 3>& t) {
    return Format("Last:\t\t%1.1f seg.\nCurr.:\t\t%1.1f seg.\nMax.:\t\t%1.1f sec.", t[0], t[1], t[2]);
}

std::string BridgeText(const std::array<unsigned, 2>& bridge) {
    return Format("Tx:\t\t%d\nRx:\t\t%d", bridge[0], bridge[1]);
}

std::string ModbusMasterText(const PortStatistics& s) {
    return Format("Idx.:\t\t%u [%d]\tstMch:(%u)\nAddr.:\t\t%u\nFunc.code:\t%u, Writes=%d", s.modbusIndex,
                  s.modbusIndex2, s.modbusState, s.modbusSlave, s.modbusFunction, s.modbusWrites);
}

std::string OptoMasterText(const PortStatistics& s) {
    // The arguments follow the order of the text, not of the page: dr comes before tm, and the ID
    // before the COS.
    return Format("Idx.:\t\t%u\tstM:(%u) hdix:(%u)\nAddr.:\t\t%u\nReg/Obj:\t%u/%u\nFlags:\t\txp=[%u] dr=[%u,%u] "
                  "tm=[%u.%u]\nLoop ctr:\t%d\nID/COS Metasys:\t%d/%d",
                  s.optoIndex, s.optoState, s.optoHdix, s.optoSlave, s.optoRegister, s.optoObject, s.optoXp,
                  s.optoDr[0], s.optoDr[1], s.optoTm[0], s.optoTm[1], s.loopCounter, s.metasysId, s.metasysCos);
}

std::string XeepromText(const PortStatistics& s) {
    return Format("XEEPROM write counter: %d", s.xeepromWrites);
}
