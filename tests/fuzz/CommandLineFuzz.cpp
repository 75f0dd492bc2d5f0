// Text that comes from the command line or the maker's web site, picked by the
// first byte: the batch mode's address, its database expression with the value a
// db_set would write, and the version page the update check scans.
#include <cstddef>
#include <cstdint>
#include <string>

#include "link/Points.h"
#include "shell/BatchMode.h"
#include "shell/UpdateCheck.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const int which = input.Byte() % 3;
    const std::string text = input.Rest();
    switch (which) {
    case 0: {
        CliAddress address;
        std::string refusal;
        if (ParseCliAddress(text, address, refusal)) {
            FUZZ_CHECK(address.busAddress >= 1 && address.busAddress <= 255);
            FUZZ_CHECK(address.linkKind != kCliLinkNone);
        } else {
            FUZZ_CHECK(!refusal.empty());
        }
        break;
    }
    case 1: {
        DbExpression e;
        if (ParseDbExpression(text, e) != 0) break;
        FUZZ_CHECK(e.type >= 1 && e.type <= 11 && e.number >= 1 && e.number <= 256);
        FUZZ_CHECK(e.timeout >= 0 && e.timeout <= 999);
        if (const auto value = DbSetValue(e)) FUZZ_CHECK(PointHolds(e.type, *value));
        (void)CompareDbValue(1.0f, e.op, static_cast<float>(e.value));
        break;
    }
    default: {
        PublishedVersion published;
        const int keys = ScanVersionPage(text, published);
        FUZZ_CHECK(keys >= 0 && keys <= 5);
        FUZZ_CHECK(published.subRevision.size() <= 1 && published.date.size() <= 99);
        break;
    }
    }
    return 0;
}
