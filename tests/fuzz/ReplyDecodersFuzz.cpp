// The decoders of device replies, picked by the first byte: a label record, the
// label cache's header line, the identity reply and what is read from it, the
// clock, the status record, the statistics pages, the web server's address, an
// output's status, a limit record, the memory-sharing map and a stored script's
// header. None may read past the reply or make up values outside their ranges,
// whatever the device sent.
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/MemorySharingMap.h"
#include "config/ScriptStorage.h"
#include "device/IdentityDecode.h"
#include "link/ControllerFacts.h"
#include "schedules/LabelCache.h"
#include "tests/fuzz/FuzzInput.h"
#include "views/InfoStatus.h"
#include "views/Limites.h"
#include "views/OutputStatus.h"
#include "views/PortStatistics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const int which = input.Byte() % 11;
    const float firmware = 2.0f + static_cast<float>(input.Byte()) / 100.0f;
    const std::string reply = input.Rest();
    switch (which) {
    case 0:
        if (const auto record = DecodeLabelRecord(reply)) FUZZ_CHECK(record->name.size() <= kLabelNameBytes);
        break;
    case 1:
        if (const auto stamp = ParseLabelCacheHeader(reply)) FUZZ_CHECK(*stamp < 65536);
        break;
    case 2: {
        const std::string model = ModelText(reply);
        FUZZ_CHECK(model.size() <= 8);
        (void)VersionFromModelText(model);
        (void)ThreeDigitVersion(model);
        if (const auto exact = VersionFromExactReply(reply)) FUZZ_CHECK(*exact >= 0 && *exact < 10);
        if (HoldsIdentity(reply)) FUZZ_CHECK(model.size() == 8);
        (void)DaysInService(reply);
        (void)SupplyVolts(reply);
        (void)ModelCode(reply);
        (void)DecodeDualCore(IdentityTextFor(model, HardwareMark(model.size() > 5 ? model[5] : '?', false)),
                             reply);
        FUZZ_CHECK(ControllerNameFromLabel(reply).size() <= 18);
        break;
    }
    case 3: {
        const ControllerClock clock = DecodeClockReply(reply);
        FUZZ_CHECK(clock.month >= 0 && clock.month <= 12);
        break;
    }
    case 4:
        (void)DecodeStatusRecord(reply, firmware);
        (void)DecodeStatisticsPage3(reply, firmware);
        break;
    case 5: {
        PortStatistics stats;
        for (int page = 0; page < 4; ++page)
            (void)DecodeStatisticsPage(page, reply, firmware, stats);
        (void)IsLongPortPage(reply);
        break;
    }
    case 6:
        if (const auto address = DecodeWebServerAddress(reply)) FUZZ_CHECK(address->size() <= 15);
        break;
    case 7:
        if (const auto status = DecodeOutputStatus(reply)) FUZZ_CHECK(status->Priority() <= 7);
        break;
    case 9: {
        // The map's nine bytes, on a controller of any memories and kind.
        MemoryMap map{};
        for (std::size_t i = 0; i < map.size() && i < reply.size(); ++i)
            map[i] = static_cast<std::uint8_t>(reply[i]);
        const int traits = reply.size() > map.size() ? static_cast<unsigned char>(reply[map.size()]) : 0;
        const ControllerTraits controller{(traits & 1) != 0, (traits & 2) != 0, traits >> 2 & 7, firmware};
        DecodedSegments d = DecodeSegmentCodes(map, controller);
        FUZZ_CHECK(d.options[0] >= 0 && d.options[0] <= kOptionLabels);
        FUZZ_CHECK(d.options[1] >= 0 && d.options[1] <= kOptionLabels);
        FUZZ_CHECK(d.options[2] >= 0 && d.options[2] <= kOptionLabelsSeg3);
        (void)ResolveLabelConflicts(d.options, controller.dualCore, controller.nvram);
        const MemoryFlags memories{(traits & 0x20) != 0, (traits & 0x40) != 0, controller.dualCore,
                                   controller.nvram, (traits & 0x80) != 0};
        const ScriptAreas areas = ComputeScriptAreas(memories, d.options);
        FUZZ_CHECK(areas.totalKb >= 0 && areas.totalKb <= 20 + 32 + 32 + 32);
        break;
    }
    case 10: {
        // A stored script's ten header records, as read back from an erased or
        // overwritten storage.
        std::array<ScriptRecord, kScriptHeaderRecords> records{};
        for (std::size_t i = 0; i < reply.size() && i < kScriptHeaderBytes; ++i)
            records[i / kScriptRecordBytes][i % kScriptRecordBytes] = static_cast<std::uint8_t>(reply[i]);
        const ScriptHeader header = DecodeScriptHeader(records);
        FUZZ_CHECK(!header.name.empty() && header.name.size() <= kScriptNameChars);
        const int mismatches = ScriptHeaderMismatches(records, ComputeScriptAreas({}, {}));
        FUZZ_CHECK(mismatches >= 0 && mismatches <= 17);
        (void)ScriptTimeStampText(header.stamp);
        (void)ScriptRecordFromReply(reply);
        break;
    }
    default:
        if (const auto record = DecodeLimitReply(reply)) {
            FUZZ_CHECK(record->mode >= 0 && record->mode <= 3);
            FUZZ_CHECK(record->type >= 0 && record->type <= 11);
        }
        break;
    }
    return 0;
}
