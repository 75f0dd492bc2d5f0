#pragma once
// The BACnet MS/TP segment on the GTW7 gateway's COM1 as tq8sim models it: the
// nodes on it (the gateway itself among them) with their MAC, device instance,
// names and objects, and the gateway's query engine that the PC drives through
// tables 0xCE..0xDF (MstpSegment.cpp): a request (address 1) starts a query, polls
// (address 0) answer "in progress" until the query finishes after a set number of
// polls, then the state 5 reply with its result code, text and value.
// Faults: a node that never answers (the gateway reports a time-out), a node that
// answers busy, a query that never finishes, scripted result codes and "*#"
// repeats, a short object-count reply. Pure model, no frames.

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

inline constexpr std::uint32_t kSimMstpNoInstance = 4194303;
inline constexpr int kSimMstpMacs = 128;
inline constexpr int kSimMstpTextChars = 18; // the query reply's text field

// BACnet object types the segment's devices hold.
enum SimBacnetType : int {
    kSimBacnetAI = 0,
    kSimBacnetAO = 1,
    kSimBacnetAV = 2,
    kSimBacnetBI = 3,
    kSimBacnetBO = 4,
    kSimBacnetBV = 5,
    kSimBacnetDevice = 8,
    kSimBacnetMSI = 13,
    kSimBacnetMSO = 14,
    kSimBacnetMSV = 19,
};

// One object of a device; its present value is the value at the highest priority
// written, else the relinquish default.
struct SimMstpObject {
    int type = kSimBacnetAV;
    std::uint32_t instance = 0;
    std::string name;
    float relinquishDefault = 0;
    std::array<std::optional<float>, 16> priorities{}; // priority k at k - 1
    float PresentValue() const;
};

struct SimMstpDevice {
    int mac = 0;
    std::uint32_t instance = 0;
    std::string deviceName;
    std::string vendorName = "Helvane";
    std::string modelName;
    std::vector<SimMstpObject> objects; // in the order the object-info query lists them
    bool online = true;                 // flagged in the on-line map
    bool silent = false;                // never answers a query: the gateway's query times out (code 7)
    bool busy = false;                  // every query ends "BACNET_QUERY_BUSY" (254)
    SimMstpObject& AddObject(int type, std::uint32_t instance, std::string name, float value = 0);
};

// A finished query's answer that a test queues in front of the device's own.
struct SimMstpAnswer {
    int code = 0;
    std::string text;
    float detail = 0; // the value field: the detail figure of an error
};

// The result of a query as the gateway's reply carries it.
struct SimMstpResult {
    int code = 0;
    std::string text;
    float value = 0;
    int count = -1;             // object info, index 0: the object count word
    int type = -1;              // object info, index n: the object's type byte ...
    std::uint32_t instance = 0; // ... and instance
    bool shortReply = false;    // answered with fewer bytes than the full reply
};

class SimMstpSegment {
public:
    SimMstpSegment();

    // Nodes. References stay valid for the segment's life.
    SimMstpDevice& AddDevice(int mac, std::uint32_t instance, std::string deviceName);
    SimMstpDevice* Device(int mac);
    SimMstpDevice& Gateway(); // the gateway's own node (added at construction)
    const std::deque<SimMstpDevice>& Devices() const { return devices_; }
    bool Online(int mac) const;
    // The present value of a device's object, for the remote points the gateway polls
    // from the segment; nullopt when the node or object is missing or the node silent.
    std::optional<float> PresentValue(int mac, int type, std::uint32_t instance) const;

    // Who-Is: the extra listening time the reply reports (tenths of a second) and the
    // I-Am acknowledges counted since the last Who-Is that cleared the results.
    int WhoIs(bool clearResults);
    int WhoIsCount() const { return whoIsCount_; }
    int IAmAcknowledges() const { return iAmAcks_; }

    // Query engine: table 0xCF/0xD2/0xD3 (names), 0xDC (object info), 0xDD (object
    // name), 0xDE (present value), 0xDF (write). `request` holds the request data
    // after the address (instance, index, type, priority, command, value).
    struct Request {
        int table = 0;
        int mac = 0;
        std::uint32_t instance = 0; // 0xDC: the device instance; 0xDD..0xDF: the object instance
        int index = 0;              // 0xDC
        int type = 0;               // 0xDD..0xDF
        int priority = 0;           // 0xDF
        int command = 0;            // 0xDF: 3 write, 2 relinquish
        float value = 0;            // 0xDF
    };
    void StartQuery(const Request& request);
    // One poll of the table's query: state 5 with the result once finished, else the
    // in-progress state (1) with the progress figure (the polls so far).
    struct Poll {
        int state = 0; // 0 nothing asked, 1 in progress, 5 finished
        int progress = 0;
        SimMstpResult result;
    };
    Poll PollQuery(int table, int mac);

    // Settings.
    int maxMaster = 127;
    int whoIsTenths = 0;                // the Who-Is reply byte
    int pollsToFinish = 2;              // polls of a query before it finishes
    bool neverFinish = false;           // queries stay in progress
    bool shortObjectCount = false;      // the index-0 object info reply comes short
    std::deque<SimMstpAnswer> scripted; // answers taken by the next finished queries
    // Counters for tests: queries started per table, writes accepted.
    std::map<int, int> started;
    int writes = 0;

private:
    struct Query {
        Request request;
        int polls = 0;
        bool done = false;
        SimMstpResult result;
    };
    SimMstpResult Answer(const Request& request);
    SimMstpResult ObjectInfo(const SimMstpDevice& device, int index) const;
    SimMstpResult Write(SimMstpDevice& device, const Request& request);
    SimMstpObject* Object(SimMstpDevice& device, int type, std::uint32_t instance);

    std::deque<SimMstpDevice> devices_;
    std::map<int, Query> queries_; // by table: the gateway runs one query per service
    int whoIsCount_ = 0;
    int iAmAcks_ = 0;
};

// The info text of an object as the gateway lists it: "AI-3", "MSV-12", "Dev-1000".
std::string SimBacnetObjectText(int type, std::uint32_t instance);
// The BACnet type that a gateway remote-point type code (1 AI .. 9 MSV) polls; -1 for none.
int SimBacnetTypeOfGatewayCode(int code);
