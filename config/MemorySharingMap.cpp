/*
 * Translates between the segment use codes stored in the controller's memory map and the options
 * the dialog works with, and derives from those options what the map, the script storage and the
 * information text must say. Decoding turns the stored codes into options, the label rule may then
 * change them in place, and encoding builds a complete new map from them. The same options also
 * give the PLC placement and the script areas, whose results the caller hands to the information
 * text. The functions keep no state between calls, so a changed option takes effect only when the
 * caller computes the dependent results again.
 */
#include "config/MemorySharingMap.h"

#include "platform/io/TextFile.h"

namespace {

// Segment use codes of map bytes 6..8.
constexpr int kCodeTrends = 0;
constexpr int kCodeScript = 1;
constexpr int kCodePlc3Old = 2; // segment 2 below firmware 2.76; segment 3: e-mail
constexpr int kCodeSms = 3;
constexpr int kCodePlc = 4; // segment 2 from 2.76 (PLC-3), segment 3 (PLC-2)
constexpr int kCodeLabels = 5;

// Needs every bit in the mask, so a combined mask matches only when all its memories are
// installed.
bool Has(int installed, int bits) {
    return (installed & bits) == bits;
}

// Which of the first rows of bytes 1..3 applies: the first that matches wins.
enum class MemoryKind { DualCoreBank4, Base64k, Nvram, Base, None };
// The order of the tests is the rule. With 0x43 installed, both the 64 KB base and the NVRAM bits
// are set, and the base wins. A second expansion without bank 4 falls through to the later tests.
MemoryKind KindOf(int installed) {
    if (Has(installed, kInstalledExpansion2 | kInstalledBank4)) return MemoryKind::DualCoreBank4;
    if (Has(installed, kInstalledBase64k)) return MemoryKind::Base64k;
    if (Has(installed, kInstalledNvram)) return MemoryKind::Nvram;
    if (Has(installed, kInstalledBase)) return MemoryKind::Base;
    return MemoryKind::None;
}

// Option value 2 means script storage in segment 1 only; in segment 2 it is PLC-3 and in segment 3
// e-mail, hence the test on the segment.
bool HoldsScript(const SegmentOptions& o, int segment) {
    const int option = o[static_cast<std::size_t>(segment)];
    return option == kOptionScript || (segment == 0 && option == kOptionScript32k);
}

} // namespace

// Looks at bytes 6..8 only and leaves the validity byte to the caller. An erased map, all 0xFF,
// reaches the default branches and reads as trends throughout, without a conflict.
DecodedSegments DecodeSegmentCodes(const MemoryMap& map, const ControllerTraits& c) {
    DecodedSegments d;
    const bool expanded = c.dualCore || c.nvram;
    // An option that cannot stand here falls back to trends, and says so.
    const auto unless = [&d](bool refused, int option, bool conflicts = true) {
        // Passing false for `conflicts` still falls back to trends but leaves the conflict flag as
        // it was.
        if (!refused) return option;
        if (conflicts) d.conflict = true;
        return static_cast<int>(kOptionTrends);
    };
    // References into the result, so each assignment below fills `d.options` directly.
    int& s1 = d.options[0];
    int& s2 = d.options[1];
    int& s3 = d.options[2];

    switch (map[6]) {
    case kCodeScript:
    case kCodePlc3Old:
        // Codes 1 and 2 both read as script storage here, and the dual core decides its size.
        // Encoding writes 1 for either size, so a stored 2 does not survive a rewrite.
        s1 = c.dualCore ? kOptionScript32k : kOptionScript;
        break;
    case kCodeLabels:
        s1 = unless(expanded, kOptionLabels);
        break;
    default:
        s1 = kOptionTrends;
        break;
    }

    int code2 = map[7];
    // Brings the newer PLC-3 code onto the old one so that one case handles both. With firmware
    // 2.80 a stored 4 becomes 2 and reads as PLC-3; with 2.70 it reads as trends.
    if (code2 == kCodePlc) code2 = c.firmware < kFirmwareLabels ? kCodeTrends : kCodePlc3Old;
    switch (code2) {
    case kCodeScript:
        s2 = kOptionScript;
        break;
    case kCodePlc3Old:
        s2 = unless(expanded, kOptionPlc3);
        break;
    case kCodeLabels:
        s2 = unless(expanded, kOptionLabels, false);
        break;
    default:
        s2 = kOptionTrends;
        break;
    }

    switch (map[8]) {
    case kCodeScript:
        s3 = kOptionScript;
        break;
    case kCodeSms:
        // SMS depends on the controller kind, not on the installed memories.
        s3 = unless(c.kind != kSmsControllerKind, kOptionSms);
        break;
    case kCodePlc:
        s3 = unless(expanded, kOptionPlc2);
        break;
    case kCodeLabels:
        s3 = unless(expanded, kOptionLabelsSeg3);
        break;
    default: // the e-mail storage (2) cannot be chosen: it reads as trends
        s3 = kOptionTrends;
        break;
    }
    return d;
}

// Segment 2 keeps the labels before segment 3, and segment 3 before segment 1. Options {3, 3, 5}
// become {0, 3, 0} and {3, 0, 5} become {0, 0, 5}, both returning true.
bool ResolveLabelConflicts(SegmentOptions& o, bool dualCore, bool nvram) {
    bool conflict = false;
    const auto fallBack = [&](int segment, int labels) {
        int& option = o[static_cast<std::size_t>(segment)];
        // Leaves other uses alone, so a conflict is reported only when an option really changed.
        if (option != labels) return;
        option = kOptionTrends;
        conflict = true;
    };
    if (dualCore || nvram) {
        fallBack(0, kOptionLabels);
        fallBack(1, kOptionLabels);
        fallBack(2, kOptionLabelsSeg3);
        return conflict;
    }
    if (o[1] == kOptionLabels) {
        fallBack(2, kOptionLabelsSeg3);
        fallBack(0, kOptionLabels);
    }
    if (o[2] == kOptionLabelsSeg3) fallBack(0, kOptionLabels);
    return conflict;
}

// The reverse of the decoding; an option outside a segment's range is stored as trends. Options
// {2, 2, 4} give codes {1, 4, 4} from firmware 2.76 on and {1, 2, 4} below it.
std::array<std::uint8_t, 3> SegmentCodes(const SegmentOptions& o, float firmware) {
    const auto code1 = [](int option) {
        switch (option) {
        case kOptionScript:
        case kOptionScript32k:
            return kCodeScript;
        case kOptionLabels:
            return kCodeLabels;
        default:
            return kCodeTrends;
        }
    };
    const auto code2 = [firmware](int option) {
        switch (option) {
        case kOptionScript:
            return kCodeScript;
        case kOptionPlc3:
            return firmware < kFirmwareLabels ? kCodePlc3Old : kCodePlc;
        case kOptionLabels:
            return kCodeLabels;
        default:
            return kCodeTrends;
        }
    };
    // Segment 3's options are its codes.
    const int code3 = o[2] >= kOptionTrends && o[2] <= kOptionLabelsSeg3 ? o[2] : kCodeTrends;
    return {static_cast<std::uint8_t>(code1(o[0])), static_cast<std::uint8_t>(code2(o[1])),
            static_cast<std::uint8_t>(code3)};
}

MemoryMap EncodeMemoryMap(const SegmentOptions& o, int installed, bool plc1HighPriority, float firmware) {
    // Zeroed first: byte 1 stays 0 for the kinds that do not set it.
    MemoryMap map{};
    map[0] = kMapWritten;
    const int priority = plc1HighPriority ? 1 : 0;
    int placement = 0;
    int flags = 0;
    switch (KindOf(installed)) {
    case MemoryKind::DualCoreBank4:
        map[1] = 0x80;
        placement = 0;
        flags = 0x20;
        break;
    case MemoryKind::Base64k:
        map[1] = 0x40;
        placement = 0x30;
        flags = 0x08;
        break;
    case MemoryKind::Nvram:
        map[1] = 0x20;
        placement = 0x0C;
        flags = 0x10;
        break;
    case MemoryKind::Base:
        // Only this kind takes the placement from the options: PLC-3 in segment 2 with PLC-2 in
        // segment 3 gives 0x03.
        placement = (o[1] == kOptionPlc3 ? 0x02 : 0) + (o[2] == kOptionPlc2 ? 0x01 : 0);
        flags = 0;
        break;
    case MemoryKind::None:
        flags = priority;
        break;
    }
    // Bits 0..2 mark script storage in segments 1..3, below the memory bits set above. NVRAM with
    // scripts in segments 1 and 3 gives 0x10 + 0x01 + 0x04 = 0x15.
    for (int segment = 0; segment < 3; ++segment)
        if (HoldsScript(o, segment)) flags |= 1 << segment;
    map[2] = static_cast<std::uint8_t>(placement);
    map[3] = static_cast<std::uint8_t>(flags);
    map[4] = static_cast<std::uint8_t>(priority);
    map[5] = o[2] == kOptionEmail ? 1 : 0;
    const auto codes = SegmentCodes(o, firmware);
    map[6] = codes[0];
    map[7] = codes[1];
    map[8] = codes[2];
    return map;
}

// The base-memory flags follow the options alone, the core 1 flags the memories alone.
PlcPlacement PlacementOf(const SegmentOptions& o, const MemoryFlags& m) {
    PlcPlacement p;
    p.plc2InBase = o[2] == kOptionPlc2;
    p.plc3InBase = o[1] == kOptionPlc3;
    p.plc2InCore1 = p.plc3InCore1 = m.base64k || m.nvram;
    return p;
}

// Area 0 comes from an added memory and areas 1..3 belong to segments 1..3, so an unused area
// keeps its index.
ScriptAreas ComputeScriptAreas(const MemoryFlags& m, const SegmentOptions& o) {
    ScriptAreas s;
    const auto set = [&s](int index, int bank, int first, int end, int kb) {
        s.areas[static_cast<std::size_t>(index)] = {true, bank, first, end, kb};
        s.totalKb += kb;
    };
    // At most one memory supplies area 0, with the NVRAM tried first.
    if (m.nvram)
        set(0, 4, 5000, 21000, 16);
    else if (m.base64k)
        set(0, 0, 37768, 53768, 16);
    else if (m.expansion2)
        set(0, 3, 100, 22000, 20);
    if (o[0] == kOptionScript)
        set(1, 0, 10000, 18000, 8);
    else if (o[0] == kOptionScript32k)
        set(1, 1, 34, 32034, 32);
    // The first expansion moves this segment's storage out of bank 0 and raises it from 4 to 32
    // KB; segment 3 below works alike. In bank 0 the segment ranges adjoin without overlapping,
    // because the ends are exclusive.
    if (o[1] == kOptionScript) {
        if (m.expansion1)
            set(2, 2, 34, 32034, 32);
        else
            set(2, 0, 18000, 22000, 4);
    }
    if (o[2] == kOptionScript) {
        if (m.expansion1)
            set(3, 4, 32770, 64770, 32);
        else
            set(3, 0, 22000, 26000, 4);
    }
    // The areas are all unused here; only the text tells the user why.
    if (s.totalKb == 0) {
        s.text = "No space available for script storage, try sharing some trend graph space";
        return s;
    }
    // Lines of unused areas stay empty and so print nothing in the text.
    std::array<std::string, 4> lines;
    for (std::size_t i = 0; i < s.areas.size(); ++i) {
        const StorageArea& a = s.areas[i];
        if (a.used)
            lines[i] = Format("Segment-%d\txID:[%d]-[0x%04X-0x%04X] size %2d KB\n", static_cast<int>(i),
                              a.bank, a.first, a.end, (a.end - a.first) / 1000);
    }
    s.text = Format("Total space for script storage: %d KB\n\n%s%s%s%s\n", s.totalKb, lines[0].c_str(),
                    lines[1].c_str(), lines[2].c_str(), lines[3].c_str());
    return s;
}

std::string MemoryInformationText(const MemoryInfo& info, const MemoryFlags& m, const SegmentOptions& o,
                                  const PlcPlacement& placement, int scriptKb) {
    const bool spiBus = info.kind == 1 || info.kind == 2; // the TQ30P and the dual-core TQ30
    const std::string ip = spiBus ? info.ipAddress : "No SPI bus";
    // Starts from the 32 KB base: a 64 KB base with the first expansion shows 32 + 32 + 128 = 192.
    const int databaseKb = 32 + (m.base64k ? 32 : 0) + (m.expansion1 ? 128 : 0) + (m.expansion2 ? 128 : 0) +
                           (m.nvram ? 32 : 0) + (m.extra8k ? 8 : 0);
    const bool trends1 = o[0] == kOptionTrends;
    const bool trends2 = o[1] == kOptionTrends;
    const bool trends3 = o[2] == kOptionTrends;
    // Segment 1 carries eight trends and the others four each, so giving up segment 3 alone leaves
    // 12 of 16.
    const int trends = (trends1 ? 8 : 0) + (trends2 ? 4 : 0) + (trends3 ? 4 : 0);
    const char* extended = trends > 0 && m.expansion2 ? " (***)\n   (Extended trending available) " : "";
    const auto yes = [](bool b) { return b ? "Yes" : "-"; };
    const std::string trendLines = Format("Graphic trends 1..8:   \t[ %s ]\n", yes(trends1)) +
                                   Format("Graphic trends 9..12:  \t[ %s ]\n", yes(trends2)) +
                                   Format("Graphic trends 13..16: \t[ %s ]\n", yes(trends3));
    // The full count holds with the second expansion or the NVRAM; otherwise the last branch below
    // replaces it with 400 plus 400 for each PLC placed in base memory.
    int instructions = 1200;
    std::string plcLines;
    if (m.expansion2) {
        plcLines = "PLC1 in basic memory:  \t[ Yes ]\nPLC2 in core 1:        \t[ Yes ]\n"
                   "PLC3 in dual core:     \t[ Yes ]\n";
    } else if (m.nvram) {
        plcLines = "PLC1 in basic memory:  \t[ Yes ]\nPLC2 in exp. memory:   \t[ Yes ]\n"
                   "PLC3 in exp. memory:   \t[ Yes ]\n";
    } else {
        instructions = 400 + (placement.plc3InBase ? 400 : 0) + (placement.plc2InBase ? 400 : 0);
        plcLines = std::string("PLC1 in basic memory:  \t[ Yes ]\n") +
                   Format("PLC2 in basic memory:  \t[ %s ]\n", yes(placement.plc2InBase)) +
                   Format("PLC3 in basic memory:  \t[ %s ]\n", yes(placement.plc3InBase));
    }
    // The arguments must keep the order and types of the format's fields.
    return Format(
        "Model: %s\nController detected:\t[ID-%d]\nIP address:   [ %s ]\nFirmware version:\t[%1.2f]\n"
        "Database memory:\t[ %dK ]\n-------------------------\n\nTrends available: %d of 16 %s\n"
        "-------------------------\n%s\nPLC instructions available: %d\n"
        "-------------------------\n%s\nOther memory use:\n-------------------------\n"
        "Script storage available:\t%dK\nE-mails available:\t%d\nSMS text messages:\t%d",
        info.model.c_str(), info.kind, ip.c_str(), static_cast<double>(info.firmware), databaseKb, trends,
        extended, trendLines.c_str(), instructions, plcLines.c_str(), scriptKb, o[2] == kOptionEmail ? 4 : 0,
        o[2] == kOptionSms ? 20 : 0);
}
