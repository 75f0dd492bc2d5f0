// The decoders of device replies, picked by the first byte: a label record, the
// label cache's header line, the identity reply and what is read from it, the
// clock, the status record, the statistics pages, the web server's address, an
// output's status and a limit record. None may read past the reply or make up
// values outside their ranges, whatever the device sent.
#include <cstddef>
#include <cstdint>
#include <string>

#include "link/ControllerFacts.h"
#include "schedules/LabelCache.h"
#include "shell/IdentityDecode.h"
#include "tests/fuzz/FuzzInput.h"
#include "views/InfoStatus.h"
#include "views/Limites.h"
#include "views/OutputStatus.h"
#include "views/PortStatistics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const int which = input.Byte() % 9;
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
        (void)VersionFromExactReply(reply);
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
    default:
        if (const auto record = DecodeLimitReply(reply)) {
            FUZZ_CHECK(record->mode >= 0 && record->mode <= 3);
            FUZZ_CHECK(record->type >= 0 && record->type <= 11);
        }
        break;
    }
    return 0;
}
