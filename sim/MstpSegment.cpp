// The MS/TP segment behind the gateway's COM1 (MstpSegment.h) and the gateway's
// BACnet tables that reach it: 0xCE on-line map, 0xCF/0xD2/0xD3 name queries,
// 0xD0 device instance, 0xD1 Who-Is, 0xDC object info, 0xDD object name, 0xDE
// present value, 0xDF present-value write. Only the gateway's own database has them.

#include "sim/MstpSegment.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <string_view>

#include "sim/Controller.h"

namespace {

namespace reply = sim_reply;

// Models the BACnet nodes on the segment and serves the gateway tables that look at them. The map,
// instance and Who-Is tables answer at once. Names, object data and writes run as queries: a
// request at address 1 starts one, and requests at address 0 poll it until it is finished.
// PollQuery works out the result once, through Answer or from a scripted answer, and keeps it for
// later polls; MstpQueryReply lays it out as bytes. Queries are held by table, so a new start
// replaces the one before it.
constexpr int kMapTable = 0xCE;
constexpr int kDeviceNameTable = 0xCF;
constexpr int kInstanceTable = 0xD0;
constexpr int kWhoIsTable = 0xD1;
constexpr int kVendorNameTable = 0xD2;
constexpr int kModelNameTable = 0xD3;
constexpr int kObjectInfoTable = 0xDC;
constexpr int kObjectNameTable = 0xDD;
constexpr int kPresentValueTable = 0xDE;
constexpr int kWriteTable = 0xDF;

// States of a query, sent as the first reply byte. A finished query may still have failed; the
// result code in the second byte tells.
constexpr int kFinished = 5;
constexpr int kInProgress = 1;
// Result codes of a finished query, from here to kUnknownObject.
constexpr int kAckTimedOut = 6;
constexpr int kTimedOut = 7;
constexpr int kBusy = 254;
constexpr int kUnknownObject = 101; // a query error with the object as detail
constexpr int kWriteCommand = 3;
constexpr int kRelinquishCommand = 2;
constexpr int kMapBlock = 16;
// The longest layout ends with a four-byte instance at byte 23, which makes 27 bytes.
constexpr std::size_t kQueryReplyBytes = 27;
constexpr std::size_t kShortReplyBytes = 24;

// The text cut or padded with blanks to the reply's text field.
std::string Padded(std::string_view text) {
    // The copy stops at the field's width and adds no terminator; the blanks already there pad a
    // shorter text.
    std::string padded(kSimMstpTextChars, ' ');
    text.copy(padded.data(), padded.size());
    return padded;
}

// Reads width hex digits from position at, two at a time with the high byte first, so "0102" gives
// 258. The width must be even and at most 8 to fit the result. On failure value is left as it was.
bool HexField(std::string_view text, std::size_t at, std::size_t width, std::uint32_t& value) {
    if (text.size() < at + width) return false;
    int parsed = 0;
    std::uint32_t result = 0;
    for (std::size_t i = 0; i < width; i += 2) {
        if (!ParseHexNumber(text.substr(at + i, 2), parsed)) return false;
        // Shifts by whole bytes, so four pairs fill the 32 bits exactly.
        result = result << 8 | static_cast<std::uint32_t>(parsed);
    }
    value = result;
    return true;
}

// An instance sent as an IEEE single; NaN and values out of range name no object.
std::uint32_t InstanceOf(std::uint32_t bits) {
    const float value = std::bit_cast<float>(bits);
    // Written as a negated range test because comparisons with NaN are false, which sends NaN here
    // as well. It also keeps the cast below within the range of the integer.
    if (!(value >= 0.0f && value <= static_cast<float>(kSimMstpNoInstance))) return kSimMstpNoInstance + 1;
    return static_cast<std::uint32_t>(value);
}

// Tells the outputs and values, which have a priority array, from the other types. Write depends
// on it to choose between a priority slot and a direct change of the value.
bool Commandable(int type) {
    return type == kSimBacnetAO || type == kSimBacnetAV || type == kSimBacnetBO || type == kSimBacnetBV ||
           type == kSimBacnetMSO || type == kSimBacnetMSV;
}

} // namespace

// Builds the short name that the object info reply shows, such as AI-3 for analog input 3. A type
// without a case of its own is shown as Obj.
std::string SimBacnetObjectText(int type, std::uint32_t instance) {
    const char* prefix = nullptr;
    switch (type) {
    case kSimBacnetAI:
        prefix = "AI";
        break;
    case kSimBacnetAO:
        prefix = "AO";
        break;
    case kSimBacnetAV:
        prefix = "AV";
        break;
    case kSimBacnetBI:
        prefix = "BI";
        break;
    case kSimBacnetBO:
        prefix = "BO";
        break;
    case kSimBacnetBV:
        prefix = "BV";
        break;
    case kSimBacnetDevice:
        prefix = "Dev";
        break;
    case kSimBacnetMSI:
        prefix = "MSI";
        break;
    case kSimBacnetMSO:
        prefix = "MSO";
        break;
    case kSimBacnetMSV:
        prefix = "MSV";
        break;
    default:
        prefix = "Obj";
        break;
    }
    // The longest text is a three-letter prefix, a dash and ten digits, which fits with room to
    // spare.
    char text[32];
    std::snprintf(text, sizeof text, "%s-%u", prefix, instance);
    return text;
}

// Maps the gateway's codes 1 to 9 to BACnet types by position: 1 is AI, 4 is BI, 9 is MSV. Other
// codes give -1, which callers must test before using the type.
int SimBacnetTypeOfGatewayCode(int code) {
    static constexpr int kTypes[] = {kSimBacnetAI, kSimBacnetAO,  kSimBacnetAV,  kSimBacnetBI, kSimBacnetBO,
                                     kSimBacnetBV, kSimBacnetMSI, kSimBacnetMSO, kSimBacnetMSV};
    return code >= 1 && code <= 9 ? kTypes[code - 1] : -1;
}

// The first filled slot wins, and slot 0 is priority 1. With 20 at priority 8 and 5 at priority 16
// the value is 20; once priority 8 is released it is 5, and with no slot filled the default
// applies.
float SimMstpObject::PresentValue() const {
    for (const auto& entry : priorities)
        if (entry) return *entry;
    return relinquishDefault;
}

// The starting value goes into the default, so the object shows it until a priority slot is
// written. Duplicates are not refused, but lookups return the first match.
SimMstpObject& SimMstpDevice::AddObject(int type, std::uint32_t instance, std::string name, float value) {
    SimMstpObject object;
    object.type = type;
    object.instance = instance;
    object.name = std::move(name);
    object.relinquishDefault = value;
    objects.push_back(std::move(object));
    return objects.back();
}

// The gateway must be the first device: Gateway() returns the front of the list and WhoIs skips it
// by position.
SimMstpSegment::SimMstpSegment() {
    SimMstpDevice& gateway = AddDevice(0, 7000, "GTW7 gateway");
    gateway.modelName = "GTW7";
}

SimMstpDevice& SimMstpSegment::AddDevice(int mac, std::uint32_t instance, std::string deviceName) {
    // A MAC address occurs once in the list. Adding it again changes the instance and name; the
    // node's objects and its online, silent and busy states stay.
    if (SimMstpDevice* known = Device(mac)) {
        known->instance = instance;
        known->deviceName = std::move(deviceName);
        return *known;
    }
    SimMstpDevice device;
    device.mac = mac;
    device.instance = instance;
    device.deviceName = std::move(deviceName);
    device.modelName = "MSTP node";
    // A new node starts with its own Device object, so its object count begins at 1 and index 1 is
    // the device itself.
    device.AddObject(kSimBacnetDevice, instance, device.deviceName);
    devices_.push_back(std::move(device));
    return devices_.back();
}

// Returns null for an unknown MAC, and finds nodes that are off-line or silent too; callers check
// those states themselves.
SimMstpDevice* SimMstpSegment::Device(int mac) {
    const auto found = std::find_if(devices_.begin(), devices_.end(),
                                    [mac](const SimMstpDevice& d) { return d.mac == mac; });
    return found == devices_.end() ? nullptr : &*found;
}

SimMstpDevice& SimMstpSegment::Gateway() {
    // Valid because the constructor has already added the gateway.
    return devices_.front();
}

// A silent node still counts as on-line here: it is on the map but does not answer queries.
bool SimMstpSegment::Online(int mac) const {
    return std::any_of(devices_.begin(), devices_.end(),
                       [mac](const SimMstpDevice& d) { return d.mac == mac && d.online; });
}

// Reads a value directly, without a query. Off-line or silent nodes and unknown objects give no
// value; the busy state plays no part here, unlike in Answer.
std::optional<float> SimMstpSegment::PresentValue(int mac, int type, std::uint32_t instance) const {
    for (const SimMstpDevice& device : devices_) {
        if (device.mac != mac || !device.online || device.silent) continue;
        for (const SimMstpObject& object : device.objects)
            if (object.type == type && object.instance == instance) return object.PresentValue();
    }
    return std::nullopt;
}

int SimMstpSegment::WhoIs(bool clearResults) {
    ++whoIsCount_;
    if (clearResults) iAmAcks_ = 0;
    // Starts after the gateway, which does not answer its own Who-Is. Without clearing, the count
    // adds up: three answering nodes and two calls give 6.
    iAmAcks_ += static_cast<int>(std::count_if(devices_.begin() + 1, devices_.end(),
                                               [](const SimMstpDevice& d) { return d.online && !d.silent; }));
    return whoIsTenths;
}

// Replaces a query of the same table even if it was for another node; a poll for that earlier node
// then finds nothing.
void SimMstpSegment::StartQuery(const Request& request) {
    ++started[request.table];
    queries_[request.table] = Query{.request = request};
}

SimMstpSegment::Poll SimMstpSegment::PollQuery(int table, int mac) {
    auto it = queries_.find(table);
    // The poll must name the node the query was started for; otherwise it gets a default Poll and
    // the stored query is not advanced.
    if (it == queries_.end() || it->second.request.mac != mac) return {};
    Query& query = it->second;
    if (!query.done) {
        ++query.polls;
        // With pollsToFinish at 3, polls 1 and 2 report progress and the third finishes.
        // neverFinish holds the query in progress for good.
        if (neverFinish || query.polls < pollsToFinish)
            return {.state = kInProgress, .progress = query.polls};
        // Marks the result as final before it is made. Later polls return the stored copy, so
        // repeating a poll cannot carry out a write twice.
        query.done = true;
        // A scripted answer takes the place of Answer altogether: node states are not looked at
        // and a write query changes no object. One is used up for each query that finishes.
        if (!scripted.empty()) {
            const SimMstpAnswer answer = scripted.front();
            scripted.pop_front();
            query.result = {.code = answer.code, .text = answer.text, .value = answer.detail};
        } else {
            query.result = Answer(query.request);
        }
    }
    return {.state = kFinished, .progress = query.polls, .result = query.result};
}

// Runs when the query finishes, not when it starts, so it sees the node's state at that later
// moment. A silent node times out even if it is busy as well.
SimMstpResult SimMstpSegment::Answer(const Request& request) {
    SimMstpDevice* device = Device(request.mac);
    if (device == nullptr || !device->online || device->silent)
        return {.code = kTimedOut, .text = "No answer"};
    if (device->busy) return {.code = kBusy, .text = "Busy"};
    switch (request.table) {
    case kDeviceNameTable:
        return {.text = device->deviceName};
    case kVendorNameTable:
        return {.text = device->vendorName};
    case kModelNameTable:
        return {.text = device->modelName};
    case kObjectInfoTable:
        // Object info names the device by instance as well as by MAC, and a mismatch is answered
        // as a missing acknowledge.
        if (request.instance != device->instance) return {.code = kAckTimedOut, .text = "No acknowledge"};
        return ObjectInfo(*device, request.index);
    case kWriteTable:
        return Write(*device, request);
    default:
        break;
    }
    // Object name and present value share this lookup. A missing object is reported with its
    // instance as the detail value.
    SimMstpObject* object = Object(*device, request.type, request.instance);
    if (object == nullptr)
        return {
            .code = kUnknownObject, .text = "Unknown object", .value = static_cast<float>(request.instance)};
    if (request.table == kObjectNameTable) return {.text = object->name};
    return {.text = "Present value", .value = object->PresentValue()};
}

SimMstpResult SimMstpSegment::ObjectInfo(const SimMstpDevice& device, int index) const {
    // Index 0 asks for the number of objects. The objects themselves count from 1, hence the index
    // - 1 below.
    if (index == 0)
        return {.text = "Object count",
                .count = static_cast<int>(device.objects.size()),
                .shortReply = shortObjectCount};
    if (index > static_cast<int>(device.objects.size()))
        return {.code = kUnknownObject, .text = "No such index", .value = static_cast<float>(index)};
    const SimMstpObject& object = device.objects[static_cast<std::size_t>(index - 1)];
    return {.text = SimBacnetObjectText(object.type, object.instance),
            .type = object.type,
            .instance = object.instance};
}

// Returns an error result for an unknown object or command before anything is changed.
SimMstpResult SimMstpSegment::Write(SimMstpDevice& device, const Request& request) {
    SimMstpObject* object = Object(device, request.type, request.instance);
    if (object == nullptr)
        return {
            .code = kUnknownObject, .text = "Unknown object", .value = static_cast<float>(request.instance)};
    if (request.command != kWriteCommand && request.command != kRelinquishCommand)
        return {.code = kUnknownObject, .text = "Bad command", .value = static_cast<float>(request.command)};
    if (!Commandable(object->type)) {
        // An object without priorities has no slot to release, so it is left alone and the write
        // is not counted.
        if (request.command == kRelinquishCommand) return {.text = "Write denied"};
        object->relinquishDefault = request.value; // an input takes its value directly
    } else if (request.priority >= 1 && request.priority <= 16) {
        // Priorities 1 to 16 use slots 0 to 15. Writing a slot changes the present value only if
        // no higher priority is set, and a release uncovers the next filled slot or the default.
        auto& slot = object->priorities[static_cast<std::size_t>(request.priority - 1)];
        if (request.command == kWriteCommand)
            slot = request.value;
        else
            slot.reset();
    } else if (request.command == kWriteCommand) {
        object->relinquishDefault = request.value; // no priority: the default value
    }
    // Also reached by a release without a valid priority, which changes nothing but is counted and
    // answered as OK.
    ++writes;
    return {.text = "Write OK"};
}

// Type and instance together identify an object, as AI-1 and AO-1 may both exist. Returns null if
// the node has no match.
SimMstpObject* SimMstpSegment::Object(SimMstpDevice& device, int type, std::uint32_t instance) {
    for (SimMstpObject& object : device.objects)
        if (object.type == type && object.instance == instance) return &object;
    return nullptr;
}

// ---- the gateway's tables ----

void Controller::RegisterMstpTables() {
    // Reads at these tables do the work, even for Who-Is and the present-value write; ordinary
    // table writes go to RefuseWrite.
    tables_.Add({.table = kMapTable,
                 .read = [](Controller& c, const TableAccess& a) { return c.MstpMapRead(a); },
                 .write = RefuseWrite});
    tables_.Add({.table = kInstanceTable,
                 .read = [](Controller& c, const TableAccess& a) { return c.MstpInstanceRead(a); },
                 .write = RefuseWrite});
    tables_.Add({.table = kWhoIsTable,
                 .read = [](Controller& c, const TableAccess& a) { return c.MstpWhoIs(a); },
                 .write = RefuseWrite});
    // One handler serves the three name tables, since the access carries the table number that
    // selects the query.
    for (int table : {kDeviceNameTable, kVendorNameTable, kModelNameTable})
        tables_.Add({.table = table,
                     .read = [](Controller& c, const TableAccess& a) { return c.MstpNameQuery(a); },
                     .write = RefuseWrite});
    // Reads of the object tables carry request data after the address.
    tables_.Add(
        {.table = kObjectInfoTable, .write = RefuseWrite, .ownForm = [](Controller& c, std::string_view q) {
             return c.MstpObjectQuery(kObjectInfoTable, q);
         }});
    tables_.Add(
        {.table = kObjectNameTable, .write = RefuseWrite, .ownForm = [](Controller& c, std::string_view q) {
             return c.MstpObjectQuery(kObjectNameTable, q);
         }});
    tables_.Add(
        {.table = kPresentValueTable, .write = RefuseWrite, .ownForm = [](Controller& c, std::string_view q) {
             return c.MstpObjectQuery(kPresentValueTable, q);
         }});
    // The write travels as a read with request data, so MstpObjectQuery has to see the raw text to
    // find priority, command and value.
    tables_.Add(
        {.table = kWriteTable, .write = RefuseWrite, .ownForm = [](Controller& c, std::string_view q) {
             return c.MstpObjectQuery(kWriteTable, q);
         }});
}

// The number is zero-based while the object instances count from 1: code 1 with number 0 is AI-1.
// An unknown code or a negative number gives no value, and the number is tested before the cast to
// unsigned.
std::optional<float> Controller::MstpPointValue(int mac, int code, int number) const {
    const int type = SimBacnetTypeOfGatewayCode(code);
    if (type < 0 || number < 0) return std::nullopt;
    return mstp_.PresentValue(mac, type, static_cast<std::uint32_t>(number) + 1);
}

std::string Controller::MstpMapRead(const TableAccess& a) {
    if (!config_.gatewayDatabase) return std::string(reply::kNotAccepted);
    if (a.address != 0) return std::string(reply::kOutOfRange);
    HexText text;
    text.Byte(mstp_.maxMaster);
    // Sixteen nodes per read, starting at the sub-byte: sub 16 covers MAC 16 to 31, one byte per
    // node after the highest master.
    for (int mac = a.sub; mac < a.sub + kMapBlock; ++mac)
        text.Byte(mstp_.Online(mac) ? 1 : 0);
    return MakeReply(text.Text());
}

std::string Controller::MstpInstanceRead(const TableAccess& a) {
    if (!config_.gatewayDatabase) return std::string(reply::kNotAccepted);
    const SimMstpDevice* device = mstp_.Device(a.sub);
    // The gateway keeps the instance of every node it heard an I-Am from.
    const bool known = device != nullptr && device->online;
    // The instance travels as a single, which holds BACnet's 22-bit instances exactly. An unknown
    // or off-line node is given as kSimMstpNoInstance.
    return MakeReply(HexText()
                         .Byte(mstp_.Gateway().mac)
                         .Float(static_cast<float>(known ? device->instance : kSimMstpNoInstance))
                         .Byte(mstp_.IAmAcknowledges())
                         .Text());
}

std::string Controller::MstpWhoIs(const TableAccess& a) {
    if (!config_.gatewayDatabase) return std::string(reply::kNotAccepted);
    // This read has a side effect: it sends the Who-Is. Sub 1 drops the earlier count of answers
    // first, while another sub adds to it.
    return MakeReply(HexText().Byte(mstp_.WhoIs(a.sub == 1)).Text());
}

std::string Controller::MstpNameQuery(const TableAccess& a) {
    if (!config_.gatewayDatabase) return std::string(reply::kNotAccepted);
    // Address 1 starts the query and its reply does not count as a poll. Other addresses poll the
    // query of this table and node.
    if (a.address == 1) {
        mstp_.StartQuery({.table = a.table, .mac = a.sub});
        return MstpQueryReply({.state = kInProgress});
    }
    return MstpQueryReply(mstp_.PollQuery(a.table, a.sub));
}

// Object queries carry their request data after the address: sub, address, then
// the instance (8 digits) and the index (4) or type (2), and for a write the
// priority, command and value. A poll may repeat the data or leave it out.
std::string Controller::MstpObjectQuery(int table, std::string_view query) {
    // Positions below count hex digits: sub at 0, address at 2, instance at 6, index or type at
    // 14, then for a write the priority at 16, command at 18 and value at 20.
    if (!config_.gatewayDatabase) return std::string(reply::kNotAccepted);
    std::uint32_t sub = 0;
    std::uint32_t address = 0;
    if (!HexField(query, 0, 2, sub) || !HexField(query, 2, 4, address)) return std::string(reply::kBadData);
    if (address == 1) {
        SimMstpSegment::Request request{.table = table, .mac = static_cast<int>(sub)};
        std::uint32_t instance = 0;
        std::uint32_t field = 0;
        if (!HexField(query, 6, 8, instance)) return std::string(reply::kBadData);
        // The eight digits are the bits of a single, not an integer: 40E00000 is 7.0 and so
        // instance 7.
        request.instance = InstanceOf(instance);
        if (table == kObjectInfoTable) {
            if (!HexField(query, 14, 4, field)) return std::string(reply::kBadData);
            request.index = static_cast<int>(field);
        } else {
            if (!HexField(query, 14, 2, field)) return std::string(reply::kBadData);
            // This is the BACnet object type itself, compared directly with the object's type, not
            // the gateway code that MstpPointValue translates.
            request.type = static_cast<int>(field);
        }
        if (table == kWriteTable) {
            std::uint32_t priority = 0;
            std::uint32_t command = 0;
            std::uint32_t value = 0;
            // The whole request is parsed before StartQuery, so a short or malformed one leaves
            // the table's previous query in place.
            if (!HexField(query, 16, 2, priority) || !HexField(query, 18, 2, command) ||
                !HexField(query, 20, 8, value))
                return std::string(reply::kBadData);
            request.priority = static_cast<int>(priority);
            request.command = static_cast<int>(command);
            request.value = std::bit_cast<float>(value);
        }
        mstp_.StartQuery(request);
        return MstpQueryReply({.state = kInProgress});
    }
    // A poll uses sub and address alone; digits after them are not read.
    if (address != 0) return std::string(reply::kOutOfRange);
    return MstpQueryReply(mstp_.PollQuery(table, static_cast<int>(sub)));
}

std::string Controller::MstpQueryReply(const SimMstpSegment::Poll& poll) {
    // Filled with zeros so that fields a layout does not use are sent as 0.
    std::vector<std::uint8_t> bytes(kQueryReplyBytes, 0);
    bytes[0] = static_cast<std::uint8_t>(poll.state);
    // While the query runs, byte 2 carries the progress; once it is finished the text begins
    // there.
    if (poll.state != kFinished) {
        bytes[2] = static_cast<std::uint8_t>(poll.progress);
        return MakeReply(HexText().Bytes(bytes).Text());
    }
    const SimMstpResult& r = poll.result;
    bytes[1] = static_cast<std::uint8_t>(r.code);
    const std::string text = Padded(r.text);
    // The text starts at byte 2 and the result fields at byte 20, which leaves 18 characters for
    // it.
    std::copy(text.begin(), text.end(), bytes.begin() + 2);
    auto put32 = [&bytes](std::size_t at, std::uint32_t v) {
        // Sends the high byte first, matching the order in which HexField reads a request.
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    // The result chooses one of three layouts, tested in this order: a count, an object's type and
    // instance, or a value. A count of 300 is sent as 01 2C in bytes 20 and 21.
    if (r.count >= 0) {
        bytes[20] = static_cast<std::uint8_t>(r.count >> 8);
        bytes[21] = static_cast<std::uint8_t>(r.count);
    } else if (r.type >= 0) {
        bytes[22] = static_cast<std::uint8_t>(r.type);
        put32(23, std::bit_cast<std::uint32_t>(static_cast<float>(r.instance)));
    } else {
        put32(20, std::bit_cast<std::uint32_t>(r.value));
    }
    // Cuts the last three bytes. The count ends at byte 21 and so survives the cut.
    if (r.shortReply) bytes.resize(kShortReplyBytes);
    return MakeReply(HexText().Bytes(bytes).Text());
}
