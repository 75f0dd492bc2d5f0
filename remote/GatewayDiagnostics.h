#pragma once
// The GTW7 gateway's own diagnostics as pure functions: the frames of its
// MS/TP, tunnelling and SPI bridge tables, their reply decoders, the figures
// derived from them and the text of the GTW7_MSTP_DIAGNOSTIC.TXT report. The
// dialogs (DiagnosticsTunnelBridgeIP, GTW7spiBridgeCache) hold only their steps.
//
// A decoder answers nothing for a reply too short to hold what it reads: a
// reply that was not accepted, or is cut short, is never taken as counters.

#include <array>
#include <optional>
#include <string>
#include <string_view>

// --- the gateway's tables (table 0x6F sub-blocks, and the on-line map) ---

inline constexpr int kDiagPollStatisticsSub = 100; // poll statistics of the gateway database
inline constexpr int kDiagCacheClearSub = 101;     // address 1: clears the SPI bridge cache statistics
inline constexpr int kDiagSpiCacheSub = 105;
inline constexpr int kDiagCom1TunnelSub = 107;
inline constexpr int kDiagCom2TunnelSub = 108;
inline constexpr int kDiagMstpSub = 109;
inline constexpr int kDiagSpiTunnelSub = 110;
inline constexpr int kDiagOnlineMapTable = 0xCE;

// Addresses of sub 109.
inline constexpr int kMstpSegmentInfo = 0;
inline constexpr int kMstpClear = 1; // also the clear of subs 107, 108 and 110
inline constexpr int kMstpWindowFrames = 2;
inline constexpr int kMstpAccumulatedFrames = 3;
inline constexpr int kMstpSetRange = 4;
inline constexpr int kMstpNodeFirst = 100; // + node index 0..31

inline constexpr int kMstpMaxNodes = 32;
inline constexpr int kMstpHighestMac = 127;
inline constexpr int kMapEntries = 130; // the map's rows run to MAC 129
inline constexpr int kMapBlocks = 8;    // of 16 MACs, 0..127
inline constexpr int kMapBlockMacs = 16;

// The SPI bridge cache settings in the EEPROM, with their limits and defaults.
inline constexpr int kCacheExpiryReadAddress = 64;
inline constexpr int kCacheExpiryWriteAddress = 65;
inline constexpr int kCacheMissPauseAddress = 66;
inline constexpr int kMaxInfoFramesAddress = 80;
inline constexpr int kGatewayVersionAddress = 4; // bytes 4..7

// Frames.
std::string TunnelCountersFrame(int sub); // 107 with "007f", 108 and 110 with "007F"
std::string MstpReadFrame(int address);   // sub 109 with "007F"
std::string DiagnosticsClearFrame(int sub);
std::string MacRangeFrame(int firstMac, int lastMac);
std::string OnlineMapFrame(int blockStart);
std::string PollStatisticsFrame(int firstMac);
std::string SpiCacheFrame();
std::string SpiCacheClearFrame();

// The ten counters of COM1, COM2 or the SPI bridge, in reply order.
enum TunnelCounter {
    kTransitAverage,
    kTransitMaximum,
    kTransitMaximumOnError,
    kRequests,
    kResponses,
    kBusyErrors,
    kLockErrors,
    kTimeoutErrors,
    kDecodeErrors,
    kNoMasterErrors,
    kTunnelCounters
};
using TunnelCounters = std::array<int, kTunnelCounters>;
std::optional<TunnelCounters> DecodeTunnelCounters(std::string_view reply);
// The dialog's edits of COM1 (com2 false) or COM2, in counter order.
int TunnelCounterEdit(int counter, bool com2);

// One diagnosed node (sub 109, address 100 + n).
struct MstpNode {
    int index = 0;
    int nodesDiagnosed = 0;
    int firstMac = 0;
    int lastMac = 0;
    int mac = 0;
    int maxPfm = 0;
    int token = 0, miss = 0, pfm = 0, rpfm = 0, der = 0, dner = 0, postp = 0, tunnel = 0;
    int treply = 0;
    int tusage = 0;

    bool operator==(const MstpNode&) const = default;
};
std::optional<MstpNode> DecodeMstpNode(std::string_view reply);

// The segment as the gateway sees it (sub 109, address 0).
struct MstpSegment {
    int activeNodes = 0;
    int highestNode = 0;
    int treplyMax = 0;
    int tusageMax = 0;
    int latencyMax = 0;
    int latencyAverage = 0;
    int tenancyMax = 0;
    int tenancyAverage = 0;
    int framesPerToken = 0;
    int boundaryErrors = 0;
    int offlineErrors = 0;
    int selfAddressErrors = 0;
    int missedFrames = 0;
    int ownMac = 0;

    bool operator==(const MstpSegment&) const = default;
};
std::optional<MstpSegment> DecodeMstpSegment(std::string_view reply);

// Full cycle (ms), bandwidth used by the gateway (%) and network heal time (s).
struct SegmentFigures {
    int fullCycle = 0;
    double bandwidth = 0;
    double healTime = 0;
};
SegmentFigures DeriveSegmentFigures(const MstpSegment& segment);

// Frame counters (sub 109, address 2 or 3).
enum MstpFrameType {
    kFrameToken,
    kFramePollForMaster,
    kFrameReplyToPfm,
    kFrameTestRequest,
    kFrameTestResponse,
    kFrameDataExpectingReply,
    kFrameDataNotExpectingReply,
    kFrameReplyPostponed,
    kMstpFrameTypes
};
struct MstpFrames {
    std::array<int, kMstpFrameTypes> frames{};
    int tunnelling = 0; // frames of type 222
    int pollRequests = 0;
    int pollResponses = 0;
    int pollTimeouts = 0;

    bool operator==(const MstpFrames&) const = default;
};
std::optional<MstpFrames> DecodeMstpFrames(std::string_view reply);
// "TOTAL PACKETS": the eight frame types, the tunnelling frames and the missed frames.
int TotalPackets(const MstpFrames& frames, int missedFrames);

// One block of the on-line map: its MaxMaster and the flags of its 16 MACs.
struct OnlineBlock {
    int maxMaster = 0;
    std::array<bool, kMapBlockMacs> online{};
};
std::optional<OnlineBlock> DecodeOnlineBlock(std::string_view reply);
using OnlineMap = std::array<bool, kMapEntries>;

// Sub 100: the points polled in the last 10 s and the scan time in seconds.
struct PollStatistics {
    int polledPoints = 0;
    float scanTime = 0;
};
std::optional<PollStatistics> DecodePollStatistics(std::string_view reply);

// The SPI bridge cache (sub 105).
struct SpiCache {
    int missPause = 0;  // ms
    int missWait = 0;   // ms
    int readExpiry = 0; // 100 ms units
    int readSize = 0;
    int readHits = 0;
    int readMisses = 0;
    int writeExpiry = 0;
    int writeSize = 0;
    int writeHits = 0;
    int writeMisses = 0;
    int plcMsActual = 0;
    int plcMsMaximum = 0;
    int plcLoops = 0;
    int plcBlocks = 0;

    bool operator==(const SpiCache&) const = default;
};
std::optional<SpiCache> DecodeSpiCache(std::string_view reply);
std::string SpiCacheSummaryText(const SpiCache& cache);                // static 2741
std::string CacheSideText(int expiry, int size, int hits, int misses); // statics 2739 and 2740
// A cache's size as a share of its 75 entries, truncated.
int CacheBarPercent(int size);

// The byte of a one-byte EEPROM read.
std::optional<int> DecodeEepromByte(std::string_view reply);

// The gateway's firmware version from EEPROM bytes 4..7 in thousandths
// (b4 + b5 / 10 + b6 / 100 + (b7 & 0xCF) / 1000); 0 for a short reply.
int GatewayFirmwareThousandths(std::string_view reply);
inline constexpr int kSpiCacheFirmware = 3070;

// --- the report ---

std::string ReportMapSection(const OnlineMap& map);
std::string ReportNodeHeader(int firstMac, int lastMac);
std::string ReportNodeRow(const MstpNode& node);
// The values of the information section.
struct MstpInformation {
    MstpSegment segment;
    MstpFrames frames; // the accumulated ones
    int maxInfoFrames = 0;
    int totalPackets = 0; // as the frame counters' read summed it
    PollStatistics poll;
};
std::string ReportInformationSection(const MstpInformation& info);
// "  COM1 tunneling and bridging diagnostics", "  COM2 ..." or " SPI.TQ bridging diagnostics".
enum class TunnelPort { Com1, Com2, Spi };
std::string ReportTunnelSection(TunnelPort port, const TunnelCounters& counters);
