/*
 * Builds the request frames for the gateway's diagnostic tables, decodes the replies and lays the
 * results out as report text. A caller sends the string from a frame function and gives the reply
 * to the matching decoder, which returns a struct, or nothing if Holds rejects the reply. Decoder
 * offsets count characters from the leading 'A', so data starts at 1, with two hex digits to a
 * byte and four to a word. The report functions turn decoded structs into text. Nothing is kept
 * between calls; the program version is the only outside state read.
 */
#include "remote/GatewayDiagnostics.h"

#include <cstdlib>

#include "link/Frame.h"
#include "link/Tables.h"
#include "platform/io/TextFile.h"
#include "state/Version.h"

namespace {

// An accepted reply ends in its two checksum characters and CR.
constexpr std::size_t kReplyTail = 3;

// lastOffset is where the last field read begins and chars its width, so one test covers every
// earlier field as well. The SPI cache reply ends with a word at 53 and so needs 53 + 4 + 3 = 60
// characters. A decoder that gains a later field must raise these numbers.
bool Holds(std::string_view reply, std::size_t lastOffset, std::size_t chars) {
    return !reply.empty() && reply[0] == 'A' && reply.size() >= lastOffset + chars + kReplyTail;
}

// Neither this nor Byte checks the length, so Holds must have accepted the reply for the highest
// offset first.
int Word(std::string_view reply, std::size_t offset) {
    return HexToWord(offset, reply);
}
int Byte(std::string_view reply, std::size_t offset) {
    return HexToByte(offset, reply);
}

std::string Rule(int width) {
    return std::string(static_cast<std::size_t>(width), '-') + "\n";
}

// The counters' report lines, with the COM1 and COM2 edits that show them.
struct TunnelLine {
    // Used as a format string, so it must take exactly one int.
    const char* line;
    int com1Edit;
    int com2Edit;
};
// Rows are indexed by TunnelCounter and must follow its order. A missing row would still compile
// and leave a null format string.
const TunnelLine kTunnelLines[kTunnelCounters] = {
    {"%5d \t Query average transit time in milli-seconds \n", 2980, 2997},
    {"%5d \t Query maximum transit time in milli-seconds \n", 2960, 2968},
    {"%5d \t Query maximum transit on error time in milli-seconds \n", 2961, 2969},
    {"%5d \t Query request counter \n", 2962, 2970},
    {"%5d \t Query response counter \n", 2963, 2971},
    {"%5d \t Query busy-error counter \n", 2964, 2972},
    {"%5d \t Query lock-error counter  \n", 2965, 2973},
    {"%5d \t Query time-out-error counter  \n", 2966, 2974},
    {"%5d \t Query decode-error counter  \n", 2967, 2975},
    {"%5d \t Query no-master-error counter \n\n", 1625, 1626},
};
// The SPI section ends without the blank line that the COM sections get from their last row.
constexpr const char* kSpiNoMasterLine = "%5d \t Query no-master-error counter  \n";

} // namespace

// --- frames ---

std::string TunnelCountersFrame(int sub) {
    // The COM1 counters are asked for with the lower-case form, as the gateway has always been.
    return Format(">aa1E%02X%02X%04X%s", kTableRam, sub & 0xFF, 0,
                  sub == kDiagCom1TunnelSub ? "007fcc\r" : "007Fcc\r");
}

// The address picks the kind of reply, and so the decoder: 0 for DecodeMstpSegment, 2 or 3 for
// DecodeMstpFrames, 100 + n for DecodeMstpNode. Node 5 is address 105, which puts 6D0069 after the
// table number.
std::string MstpReadFrame(int address) {
    return Format(">aa1E%02X%02X%04X007Fcc\r", kTableRam, kDiagMstpSub, address & 0xFFFF);
}

// Works for any of the tunnel and MS/TP sub-blocks, since they share the clear address; the SPI
// cache statistics have their own frame.
std::string DiagnosticsClearFrame(int sub) {
    return Format(">aa1E%02X%02X%04X00cc\r", kTableRam, sub & 0xFF, kMstpClear);
}

// Both MACs go out as two hex digits, first before last: 5 to 36 ends in 0524. That span is 32
// addresses, as many as the gateway diagnoses at a time.
std::string MacRangeFrame(int firstMac, int lastMac) {
    return Format(">aa1E%02X%02X%04X%02X%02Xcc\r", kTableRam, kDiagMstpSub, kMstpSetRange, firstMac & 0xFF,
                  lastMac & 0xFF);
}

// The first MAC of the block travels where other frames carry the sub-block, with address 0.
std::string OnlineMapFrame(int blockStart) {
    return TableReadFrame(kDiagOnlineMapTable, blockStart, 0);
}

// Here the MAC goes in the address place instead.
std::string PollStatisticsFrame(int firstMac) {
    return TableReadFrame(kTableRam, kDiagPollStatisticsSub, firstMac);
}

std::string SpiCacheFrame() {
    return TableReadFrame(kTableRam, kDiagSpiCacheSub, 0);
}

// The clear is a write without data to a sub-block of its own, not to the one SpiCacheFrame reads.
std::string SpiCacheClearFrame() {
    return TableWriteFrame(kTableRam, kDiagCacheClearSub, 1, {});
}

// --- decoders ---

std::optional<TunnelCounters> DecodeTunnelCounters(std::string_view reply) {
    // The ten words start at 5, so the last lies at 5 + 4 * 9 = 41. The four characters before
    // them are not decoded.
    if (!Holds(reply, 41, 4)) return std::nullopt;
    TunnelCounters counters{};
    for (int i = 0; i < kTunnelCounters; ++i)
        counters[static_cast<std::size_t>(i)] = Word(reply, 5 + 4 * static_cast<std::size_t>(i));
    return counters;
}

// 0 means no such counter, so a caller must not take it for a control.
int TunnelCounterEdit(int counter, bool com2) {
    if (counter < 0 || counter >= kTunnelCounters) return 0;
    return com2 ? kTunnelLines[counter].com2Edit : kTunnelLines[counter].com1Edit;
}

std::optional<MstpNode> DecodeMstpNode(std::string_view reply) {
    // The last field is a byte at 47, so the shortest accepted reply has 47 + 2 + 3 = 52
    // characters.
    if (!Holds(reply, 47, 2)) return std::nullopt;
    MstpNode n;
    // Counted from 0; the report prints it plus one.
    n.index = Byte(reply, 1);
    n.nodesDiagnosed = Byte(reply, 3);
    n.firstMac = Byte(reply, 5);
    n.lastMac = Byte(reply, 7);
    n.mac = Byte(reply, 9);
    n.maxPfm = Byte(reply, 11);
    n.token = Word(reply, 13);
    n.miss = Word(reply, 17);
    n.pfm = Word(reply, 21);
    n.rpfm = Word(reply, 25);
    n.der = Word(reply, 29);
    n.dner = Word(reply, 33);
    n.postp = Word(reply, 37);
    n.tunnel = Word(reply, 41);
    n.treply = Byte(reply, 45);
    n.tusage = Byte(reply, 47);
    return n;
}

std::optional<MstpSegment> DecodeMstpSegment(std::string_view reply) {
    if (!Holds(reply, 45, 2)) return std::nullopt;
    MstpSegment s;
    s.activeNodes = Byte(reply, 1);
    s.highestNode = Byte(reply, 3);
    s.treplyMax = Byte(reply, 5);
    s.tusageMax = Byte(reply, 7);
    s.latencyMax = Word(reply, 9);
    s.latencyAverage = Word(reply, 13);
    s.tenancyMax = Word(reply, 17);
    s.tenancyAverage = Word(reply, 21);
    // The characters at 25 and 26 are skipped: the tenancy average ends at 24 and this byte starts
    // at 27.
    s.framesPerToken = Byte(reply, 27);
    s.boundaryErrors = Word(reply, 29);
    s.offlineErrors = Word(reply, 33);
    s.selfAddressErrors = Word(reply, 37);
    s.missedFrames = Word(reply, 41);
    s.ownMac = Byte(reply, 45);
    return s;
}

// Works from the averages, not the maxima. With a tenancy of 20 ms and a latency of 180 ms the
// cycle is 200 ms, the bandwidth 10 % and the heal time 10 s.
SegmentFigures DeriveSegmentFigures(const MstpSegment& segment) {
    SegmentFigures f;
    f.fullCycle = segment.tenancyAverage + segment.latencyAverage;
    // A segment that has seen no token yet has no cycle to share.
    if (f.fullCycle != 0) f.bandwidth = static_cast<double>(segment.tenancyAverage) / f.fullCycle * 100.0;
    // Fifty token cycles, turned from milliseconds into seconds.
    f.healTime = f.fullCycle * 50.0 / 1000.0;
    return f;
}

std::optional<MstpFrames> DecodeMstpFrames(std::string_view reply) {
    if (!Holds(reply, 45, 4)) return std::nullopt;
    MstpFrames f;
    // The eight words fill 1 to 32 in MstpFrameType order, so the tunnelling count follows at 33.
    for (std::size_t i = 0; i < kMstpFrameTypes; ++i)
        f.frames[i] = Word(reply, 1 + 4 * i);
    f.tunnelling = Word(reply, 33);
    f.pollRequests = Word(reply, 37);
    f.pollResponses = Word(reply, 41);
    f.pollTimeouts = Word(reply, 45);
    return f;
}

// The missed frames come from the segment reply, not from this one, so the caller has to supply
// them. The poll counts are left out of the sum.
int TotalPackets(const MstpFrames& frames, int missedFrames) {
    int total = frames.tunnelling + missedFrames;
    for (int n : frames.frames)
        total += n;
    return total;
}

std::optional<OnlineBlock> DecodeOnlineBlock(std::string_view reply) {
    if (!Holds(reply, 33, 2)) return std::nullopt;
    OnlineBlock block;
    block.maxMaster = Byte(reply, 1);
    // The sixteen flags take two digits each, the last at 3 + 2 * 15 = 33. Any value but zero
    // means on line.
    for (std::size_t j = 0; j < kMapBlockMacs; ++j)
        block.online[j] = Byte(reply, 3 + 2 * j) != 0;
    return block;
}

std::optional<PollStatistics> DecodePollStatistics(std::string_view reply) {
    if (!Holds(reply, 27, 4)) return std::nullopt;
    // The scan time arrives in twentieths of a second: a raw 50 becomes 2.5 s.
    return PollStatistics{Word(reply, 19), static_cast<float>(Word(reply, 27)) / 20.0f};
}

std::optional<SpiCache> DecodeSpiCache(std::string_view reply) {
    if (!Holds(reply, 53, 4)) return std::nullopt;
    SpiCache c;
    // This list is the reply layout: the fields are read as consecutive words in this order.
    // Moving or inserting one shifts all that follow, and a longer list also needs a higher offset
    // in the Holds test, now 1 + 4 * 13 = 53.
    int* const fields[] = {&c.missPause,   &c.missWait,     &c.readExpiry, &c.readSize,  &c.readHits,
                           &c.readMisses,  &c.writeExpiry,  &c.writeSize,  &c.writeHits, &c.writeMisses,
                           &c.plcMsActual, &c.plcMsMaximum, &c.plcLoops,   &c.plcBlocks};
    std::size_t offset = 1;
    for (int* field : fields) {
        *field = Word(reply, offset);
        offset += 4;
    }
    return c;
}

std::string SpiCacheSummaryText(const SpiCache& c) {
    return Format("Cache miss pause:\t %d ms\nCache miss wait:\t\t %d ms\n\nPLC ms act.:\t\t%d\nPLC ms "
                  "max:\t\t%d\nPLC loop/s.:\t\t%d\nPLC block/s.:\t\t%d\n",
                  c.missPause, c.missWait, c.plcMsActual, c.plcMsMaximum, c.plcLoops, c.plcBlocks);
}

// The expiry arrives in units of 100 ms, so 5 is shown as 500 ms.
std::string CacheSideText(int expiry, int size, int hits, int misses) {
    return Format("Expire K:\t %d ms.\nSize:\t %d\nHits:\t %d\nMiss:\t %d", expiry * 100, size, hits, misses);
}

// Multiplying before dividing keeps the integer result useful: 30 entries give 40, 74 give 98. A
// size above 75 gives more than 100; nothing is capped here.
int CacheBarPercent(int size) {
    return size * 100 / 75;
}

std::optional<int> DecodeEepromByte(std::string_view reply) {
    // One byte needs at least 1 + 2 + 3 = 6 characters.
    if (!Holds(reply, 1, 2)) return std::nullopt;
    return Byte(reply, 1);
}

int GatewayFirmwareThousandths(std::string_view reply) {
    if (!Holds(reply, 7, 2)) return 0;
    // Bytes 3, 0, 7, 0 give 3070, the value of kSpiCacheFirmware. The mask drops bits 4 and 5 of
    // the last byte, so 0x35 counts as 5 just as 0x05 does. The 0 of a rejected reply lies below
    // any version a caller asks for.
    return Byte(reply, 1) * 1000 + Byte(reply, 3) * 100 + Byte(reply, 5) * 10 + (Byte(reply, 7) & 0xCF);
}

// --- the report ---

std::string ReportMapSection(const OnlineMap& map) {
    std::string text = Rule(63);
    text += Format("  Map of online MAC addresses (nodes) in the MSTP bus, v%d.%d.%s \n",
                   g_programVersion.major, g_programVersion.minor, g_programVersion.subRevision);
    text += Rule(63) + "\n";
    text += "MAC        0   1   2   3   4   5   6   7   8   9  \n";
    const std::string border = "         +---+---+---+---+---+---+---+---+---+---+\n";
    text += border;
    int active = 0;
    // Thirteen rows of ten, the last running from 120 to 129.
    for (int first = 0; first < kMapEntries; first += 10) {
        std::string row = Format("%3d's    |                                       |\n", first);
        for (int k = 0; k < 10; ++k) {
            const int mac = first + k;
            std::string cell = "   ";
            // 128 and 129 only fill up the last row. They are marked before the map is looked at,
            // so their flags are neither shown nor counted.
            if (mac > kMstpHighestMac) {
                cell = "***";
            } else if (map[static_cast<std::size_t>(mac)]) {
                cell = Format("%3d", mac);
                ++active;
            }
            // The row is a template of fixed width whose left bar stands at column 9. Cells of
            // three characters go in at 10, 14 and so on up to 46, and since each replaces exactly
            // three, the right bar stays in place.
            row.replace(static_cast<std::size_t>(10 + 4 * k), 3, cell);
        }
        text += row;
    }
    text += border;
    text += Format("         Active nodes = %d\n\n", active);
    return text;
}

// Goes before the lines of ReportNodeRow. The column widths are matched by hand in both, so a
// change in one needs the same change in the other.
std::string ReportNodeHeader(int firstMac, int lastMac) {
    const std::string border =
        "+-------+------+-------+------+------+------+------+------+------+------+-------+-------+-------+\n";
    std::string text = Rule(97);
    text += Format("  MSTP nodes diagnosed in the MAC address range of %d to %d\n", firstMac, lastMac);
    text += "  (max. of 32 nodes are diagnosed at any time)\n";
    text += border;
    text +=
        "  Node #, [MAC], MaxPFM, Token,  Miss,   PFM,  RPFM,   DER,  DNER, Postp, Tunnel, Treply, Tusage\n";
    text += border;
    return text;
}

// Index 0 of 12 nodes prints as 1/12 and is marked as the gateway itself.
std::string ReportNodeRow(const MstpNode& n) {
    return Format("%2d/%2d,    [%3d],    %3d,", n.index + 1, n.nodesDiagnosed, n.mac, n.maxPfm) +
           Format(" %5d, %5d, %5d, %5d, %5d, %5d, %5d,  %5d,", n.token, n.miss, n.pfm, n.rpfm, n.der, n.dner,
                  n.postp, n.tunnel) +
           Format("   %4d,   %4d", n.treply, n.tusage) + (n.index == 0 ? " <== This GTW7\n" : "\n");
}

std::string ReportInformationSection(const MstpInformation& info) {
    const MstpSegment& s = info.segment;
    const MstpFrames& f = info.frames;
    // The cycle, bandwidth and heal time are worked out here, so the caller fills in only the
    // decoded values.
    const SegmentFigures d = DeriveSegmentFigures(s);
    std::string t = "\n" + Rule(63);
    // The sub-revision is text, and atoi keeps only its leading digits; the map section prints it
    // whole.
    t += Format("  MSTP information on COM1 v%d.%d.%d.%s\n", g_programVersion.major, g_programVersion.minor,
                std::atoi(g_programVersion.subRevision), g_programVersion.date);
    t += Rule(63);
    t += Format("%5d \t Total count of active nodes on this MSTP segment\n", s.activeNodes);
    t += Format("%5d \t The highest address sending a token on the network\n\n", s.highestNode);
    t +=
        Format("%5d \t tReply maximum in milli-seconds, is the time waiting for a response from a request \n",
               s.treplyMax);
    t += Format(
        "%5d \t tUsage maximum in milli-seconds, is the time it take nodes receiving the token ot a PFM to "
        "start using the token or reply to PFM \n\n",
        s.tusageMax);
    t += "\t Token latency is the time from when the token is sent by this node to to its successor, to when "
         "it "
         "is received back.\n";
    t += Format("%5d \t Token latency maximum time in milli-seconds \n", s.latencyMax);
    t += Format("%5d \t Token latency average time in milli-seconds \n\n", s.latencyAverage);
    t += "\t Token tenancy is the time from when the token is received, used as needed and then finally sent "
         "to "
         "its successor.\n";
    t += Format("%5d \t Token tenancy maximum in milli-seconds \n", s.tenancyMax);
    t += Format("%5d \t Token tenancy average in milli-seconds \n", s.tenancyAverage);
    t += Format("%5d \t Token full round trip in milli-seconds (latency + tenancy) \n", d.fullCycle);
    t += Format("%1.2f \t Bandwith percent usage by the GTW7 \n", d.bandwidth);
    t += Format("%1.2f \t Max network heal time in seconds (poll for master cycle every 50 passed tokens) \n",
                d.healTime);
    t += Format("%5d \t Token tenancy average usage count (actual frames sent while holding the token) \n",
                s.framesPerToken);
    t += Format(
        "%5d \t MAX_INFO_FRAMES is the number of frames this node can send when it holds the token\n\n",
        info.maxInfoFrames);
    t += Format("%5d \t This GTW7 node MAC address \n", s.ownMac);
    t += "\t Total count of all frames from all nodes as seen by this GTW7:\n";
    // Must stay in MstpFrameType order, as the loop below pairs line i with counter i.
    static const char* const kFrameLines[kMstpFrameTypes] = {
        "%5d \t Frame type: Token \n",
        "%5d \t Frame type: Poll For Master \n",
        "%5d \t Frame type: Reply to Poll For Master \n",
        "%5d \t Frame type: Test Request \n",
        "%5d \t Frame type: Test Response \n",
        "%5d \t Frame type: Data Expecting Reply \n",
        "%5d \t Frame type: Data Not Expecting Reply \n",
        "%5d \t Frame type: Reply Postponed \n",
    };
    for (std::size_t i = 0; i < kMstpFrameTypes; ++i)
        t += Format(kFrameLines[i], f.frames[i]);
    t += Format("%5d \t Frame type: Quorin Optomux Tunneling (frame type 222) \n", f.tunnelling);
    // Printed as the caller passed it, not summed again here. It includes the missed frames, which
    // are listed further down among the errors.
    t += Format("%5d \t Total frame count of all types\n\n", info.totalPackets);
    t += Format("%5d \t Error type: Boundary \n", s.boundaryErrors);
    t += Format("%5d \t Error type: Off line node \n", s.offlineErrors);
    t += Format("%5d \t Error type: Self address\n", s.selfAddressErrors);
    t += Format("%5d \t Error type: Missed MSTP frames\n\n", s.missedFrames);
    t += Format("%5d \t BACnet Poll Request count from this node to other nodes \n", f.pollRequests);
    t += Format("%5d \t BACnet Poll Response count from other node to this node \n", f.pollResponses);
    t += Format("%5d \t BACnet Poll Response timed out \n", f.pollTimeouts);
    t += Format("%5d \t BACnet Polled points in the last 10 seconds\n", info.poll.polledPoints);
    t += Format("%2.2f \t Scan time of all BACnet polled points in seconds\n\n",
                static_cast<double>(info.poll.scanTime));
    return t;
}

std::string ReportTunnelSection(TunnelPort port, const TunnelCounters& counters) {
    // Any port other than COM1 and COM2 gets the SPI title.
    const char* title = port == TunnelPort::Com1   ? "  COM1 tunneling and bridging diagnostics\n"
                        : port == TunnelPort::Com2 ? "  COM2 tunneling and bridging diagnostics\n"
                                                   : " SPI.TQ bridging diagnostics\n";
    std::string t = Rule(63) + title + Rule(63);
    for (int i = 0; i < kTunnelCounters; ++i) {
        const char* line =
            (port == TunnelPort::Spi && i == kNoMasterErrors) ? kSpiNoMasterLine : kTunnelLines[i].line;
        t += Format(line, counters[static_cast<std::size_t>(i)]);
    }
    return t;
}
