/*
 * Translates operands between the numbers a user or compiler writes and those the gateway's
 * database stores, using tables of ranges. EncodeGatewayOperand takes the compiler's way: it finds
 * the point through kScopedRanges and packs it into two bytes. The dialog's way runs through
 * kClasses when a stored operand is shown and through kConversions when an entered one is stored.
 * UnpackOperands and PackOperands link that second way to the byte pairs of the exchange record.
 */
#include "device/GatewayOperands.h"

#include <array>
#include <initializer_list>

#include "link/Tables.h"

namespace {

constexpr int kLastByte = 255;
constexpr int kGatewayObjects = 1000;  // the gateway's own objects from 1001
constexpr int kIpClientObjects = 1500; // IP client points from RES_FLT-1501
constexpr int kGatewayOutputs = 2000;  // the gateway's AO-1..40 as AO-2001..2040
constexpr int kIpClientPoints = 250;
constexpr int kClockFirst = 201; // the gateway's clock: ADI-201..214
constexpr int kClockLast = 214;
// Serves as an open bound for number ranges and, in the offset field of a ClassRow, as the mark
// for showing number 1.
constexpr int kAnyNumber = 1 << 20;

// The kinds an operand may have in the gateway's scope; binary points have none.
struct ScopedRange {
    int kind;
    int last;     // numbers 1..last
    int storedAs; // kind in the gateway's database
    int offset;   // added to the number
};

// One row per kind, since the search ends at the first row of the kind. AI is the one row that
// changes kind: AI-7 becomes RES_FLT-1507, clear of the gateway's own RES_FLT numbers, which end
// at 1255.
constexpr std::array<ScopedRange, 11> kScopedRanges{{
    {kObjNone, kLastByte, kObjNone, 0},
    {kObjKByte, kLastByte, kObjKByte, 0},
    {kObjAI, kLastByte, kObjResFlt, kIpClientObjects},
    {kObjAO, kGatewayObjects, kObjAO, kGatewayObjects},
    {kObjRemote, kGatewayObjects, kObjRemote, kGatewayObjects},
    {kObjADF, 100, kObjADF, kGatewayObjects},
    {kObjADI, 100, kObjADI, kGatewayObjects},
    {kObjADB, 100, kObjADB, kGatewayObjects},
    {kObjResBit, kLastByte, kObjResBit, kGatewayObjects},
    {kObjResFlt, kLastByte, kObjResFlt, kGatewayObjects},
    {kObjTimer, 16, kObjTimer, kGatewayObjects},
}};

// Bit k stands for kind k, so a kind listed here must lie in 0..31; Holds accepts no others.
constexpr unsigned Kinds(std::initializer_list<int> kinds) {
    unsigned mask = 0;
    for (int k : kinds) mask |= 1u << k;
    return mask;
}
constexpr unsigned kDataKinds = Kinds({kObjADF, kObjADI, kObjADB});
constexpr unsigned kResultKinds = Kinds({kObjResBit, kObjResFlt});
constexpr unsigned kPointKinds = Kinds({kObjAI, kObjBI, kObjAO, kObjBO, kObjADF, kObjADI, kObjADB, kObjResBit,
                                        kObjResFlt, kObjTimer, kObjRemote});
constexpr unsigned kUnscopedKinds = Kinds({kObjNone, kObjKByte});
// Cannot be mistaken for a stored kind, because Holds refuses negative kinds.
constexpr int kSameKind = -1;

// A dialog operand under a scope and the stored operand it stands for.
struct ScopeRow {
    int scope;
    unsigned kinds;
    int first, last;
    int storedKind; // kSameKind keeps the kind
    int offset;     // added to the number
};

constexpr int kAnyScope = -1;
// Most gateway ranges come in pairs: a short number gets the offset, and a number already in the
// database's numbering passes unchanged. Under the gateway's scope both ADF-5 and ADF-1005 give
// ADF-1005. For remote points the scope decides the kind as well: RMT-5 becomes AO-1005 under
// COM1, RMT-1005 under COM2 and RES_FLT-1505 under the IP client. The local controller's scope has
// no row of its own, so it admits only the unscoped kinds.
constexpr ScopeRow kConversions[] = {
    {kAnyScope, kUnscopedKinds, -kAnyNumber, kAnyNumber, kSameKind, 0},
    {kScopeSpiTq, kPointKinds, 1, kLastByte, kSameKind, 0},
    {kScopeGtw7, Kinds({kObjAO}), 1, 40, kSameKind, kGatewayOutputs},
    {kScopeGtw7, Kinds({kObjAO}), kGatewayObjects + 1, kGatewayOutputs + 40, kSameKind, 0},
    {kScopeGtw7, Kinds({kObjADI}), kClockFirst, kClockLast, kSameKind, kGatewayObjects},
    {kScopeGtw7, Kinds({kObjADI}), kGatewayObjects + kClockFirst, kGatewayObjects + kClockLast, kSameKind, 0},
    {kScopeGtw7, kDataKinds, 1, 100, kSameKind, kGatewayObjects},
    {kScopeGtw7, kDataKinds, kGatewayObjects + 1, kGatewayObjects + 100, kSameKind, 0},
    {kScopeGtw7, kResultKinds, 1, kLastByte, kSameKind, kGatewayObjects},
    {kScopeGtw7, kResultKinds, kGatewayObjects + 1, kGatewayObjects + kLastByte, kSameKind, 0},
    {kScopeGtw7, Kinds({kObjResFlt}), kIpClientObjects + 1, kIpClientObjects + kLastByte, kSameKind, 0},
    {kScopeGtw7, Kinds({kObjTimer}), 1, 16, kSameKind, kGatewayObjects},
    {kScopeGtw7, Kinds({kObjTimer}), kGatewayObjects + 1, kGatewayObjects + 16, kSameKind, 0},
    {kScopeGtw7, Kinds({kObjRemote}), 1, kGatewayObjects, kObjAO, kGatewayObjects},
    {kScopeGtw7, Kinds({kObjRemote}), kGatewayObjects + 1, 2 * kGatewayObjects, kSameKind, 0},
    {kScopeGtw7Com1, Kinds({kObjRemote}), 1, kGatewayObjects, kObjAO, kGatewayObjects},
    {kScopeGtw7Com1, Kinds({kObjRemote}), kGatewayObjects + 1, 2 * kGatewayObjects, kObjAO, 0},
    {kScopeGtw7Com2, Kinds({kObjRemote}), 1, kGatewayObjects, kSameKind, kGatewayObjects},
    {kScopeGtw7Com2, Kinds({kObjRemote}), kGatewayObjects + 1, 2 * kGatewayObjects, kSameKind, 0},
    {kScopeGtw7Ip, Kinds({kObjRemote}), 1, kIpClientPoints, kObjResFlt, kIpClientObjects},
    {kScopeGtw7Ip, Kinds({kObjRemote}), kIpClientObjects + 1, kIpClientObjects + kLastByte, kObjResFlt, 0},
};

// A stored operand and how the dialog shows it: the first row that matches.
struct ClassRow {
    unsigned kinds;
    int first, last;
    int shownKind; // kSameKind keeps the kind
    int offset;    // subtracted from the number; kAnyNumber shows number 1
    int scope;
};

// Order matters, because ranges overlap and the first match wins. The clock row must precede the
// 1..255 data row: ADI-205 is then shown in the gateway's scope, while ADI-150 falls to the
// controller behind the bridge. Likewise AO-1005 shows as RMT-5 of COM1 and AO-2003 as the
// gateway's AO-3 before the open AO row takes the rest. The open rows must stay last for their
// kinds; ADF-1150, outside the known ranges, ends there and shows as ADF-1.
constexpr ClassRow kClasses[] = {
    {Kinds({kObjNone}), -kAnyNumber, kAnyNumber, kSameKind, 0, kScopeGtw7},
    {Kinds({kObjAI, kObjBI, kObjBO}), -kAnyNumber, kAnyNumber, kSameKind, 0, kScopeSpiTq},
    {Kinds({kObjAO}), kGatewayObjects + 1, 2 * kGatewayObjects, kObjRemote, kGatewayObjects, kScopeGtw7Com1},
    {Kinds({kObjAO}), kGatewayOutputs + 1, kGatewayOutputs + 40, kSameKind, kGatewayOutputs, kScopeGtw7},
    {Kinds({kObjAO}), -kAnyNumber, kAnyNumber, kSameKind, 0, kScopeSpiTq},
    {Kinds({kObjADI}), kClockFirst, kClockLast, kSameKind, 0, kScopeGtw7},
    {Kinds({kObjADI}), kGatewayObjects + kClockFirst, kGatewayObjects + kClockLast, kSameKind, kGatewayObjects,
     kScopeGtw7},
    {kDataKinds, 1, kLastByte, kSameKind, 0, kScopeSpiTq},
    {kDataKinds, kGatewayObjects + 1, kGatewayObjects + 100, kSameKind, kGatewayObjects, kScopeGtw7},
    {kDataKinds, -kAnyNumber, kAnyNumber, kSameKind, kAnyNumber, kScopeGtw7},
    {kResultKinds, 1, kLastByte, kSameKind, 0, kScopeSpiTq},
    {kResultKinds, kGatewayObjects + 1, kGatewayObjects + kLastByte, kSameKind, kGatewayObjects, kScopeGtw7},
    {Kinds({kObjResFlt}), kIpClientObjects + 1, kIpClientObjects + kLastByte, kObjRemote, kIpClientObjects,
     kScopeGtw7Ip},
    {kResultKinds, -kAnyNumber, kAnyNumber, kSameKind, kAnyNumber, kScopeGtw7},
    {Kinds({kObjTimer}), 1, kLastByte, kSameKind, 0, kScopeSpiTq},
    {Kinds({kObjTimer}), kGatewayObjects + 1, kGatewayObjects + 16, kSameKind, kGatewayObjects, kScopeGtw7},
    {Kinds({kObjTimer}), -kAnyNumber, kAnyNumber, kSameKind, kAnyNumber, kScopeGtw7},
    {Kinds({kObjRemote}), 1, kLastByte, kSameKind, 0, kScopeSpiTq},
    {Kinds({kObjRemote}), kLastByte + 1, kGatewayObjects, kSameKind, 0, kScopeGtw7Com1},
    {Kinds({kObjRemote}), kGatewayObjects + 1, 2 * kGatewayObjects, kSameKind, 0, kScopeGtw7Com2},
    {Kinds({kObjRemote}), -kAnyNumber, kAnyNumber, kSameKind, kAnyNumber, kScopeGtw7Com1},
};

bool Holds(unsigned kinds, int first, int last, GatewayPoint p) {
    // The kind is tested before the shift, since shifting by a negative count or by 32 or more is
    // undefined for a 32-bit value.
    return p.kind >= 0 && p.kind < 32 && (kinds & (1u << p.kind)) != 0 && p.number >= first && p.number <= last;
}

} // namespace

ScopedOperand ClassifyOperandScope(GatewayPoint stored, std::optional<int> currentScope) {
    // With a scope given, the number is returned untouched, so a stored number is translated only
    // when the call leaves the scope out.
    if (currentScope)
        return {stored, *currentScope == kScopeTqDatabase ? kScopeGtw7 : *currentScope};
    for (const ClassRow& r : kClasses) {
        if (!Holds(r.kinds, r.first, r.last, stored)) continue;
        const int kind = r.shownKind == kSameKind ? stored.kind : r.shownKind;
        // RES_FLT-1507 matches the IP client row and comes back as RMT-7 with kScopeGtw7Ip;
        // ConvertScopedOperand turns that pair into RES_FLT-1507 again.
        return {{kind, r.offset == kAnyNumber ? 1 : stored.number - r.offset}, r.scope};
    }
    return {stored, kScopeSpiTq}; // KByte and the compiler's own kinds
}

std::optional<GatewayPoint> ConvertScopedOperand(GatewayPoint entered, int scope) {
    for (const ScopeRow& r : kConversions) {
        if ((r.scope != kAnyScope && r.scope != scope) || !Holds(r.kinds, r.first, r.last, entered)) continue;
        return GatewayPoint{r.storedKind == kSameKind ? entered.kind : r.storedKind, entered.number + r.offset};
    }
    return std::nullopt;
}

GatewayPoints4 UnpackOperands(const ExchangePairs4& pairs) {
    GatewayPoints4 points{};
    // The index is zero-based while points count from one, so one is taken off the number byte
    // before unpacking and added to the result. The kind byte goes along because it holds the
    // index bits above 255.
    for (int i = 0; i < kOperandSlots; ++i)
        points[i] = {OperandKind(pairs[i].kindByte),
                     UnpackOperandIndex(pairs[i].numberByte - 1, pairs[i].kindByte) + 1};
    return points;
}

ExchangePairs4 PackOperands(const GatewayPoints4& points) {
    ExchangePairs4 pairs{};
    // The number byte here comes from the one-based number, unlike the index byte of an
    // OperandRef: AO-1001 gives 233 here but 232 in EncodeGatewayOperand. The two forms must not
    // be interchanged.
    for (int i = 0; i < kOperandSlots; ++i)
        pairs[i] = {PackOperandKind(points[i].number, points[i].kind), points[i].number & 0xFF};
    return pairs;
}

std::optional<GatewayPoint> GatewayDatabasePoint(int kind, int number) {
    for (const ScopedRange& r : kScopedRanges)
        if (r.kind == kind)
            return number >= 1 && number <= r.last
                       ? std::optional(GatewayPoint{r.storedAs, number + r.offset})
                       : std::nullopt;
    return std::nullopt;
}

std::optional<OperandRef> EncodeGatewayOperand(int kind, int number, bool controllerOverSpi) {
    std::optional<GatewayPoint> point;
    // Over the bridge only the number is checked and the kind is taken as given; the gateway's own
    // operands have both checked by the table.
    if (controllerOverSpi)
        point = number >= 1 && number <= kLastByte ? std::optional(GatewayPoint{kind, number}) : std::nullopt;
    else
        point = GatewayDatabasePoint(kind, number);
    if (!point) return std::nullopt;
    // The kind byte is packed from the one-based number, the index byte from the number less one.
    // Timer 16 becomes 1016, and 1015 & 0xFF gives 247.
    return OperandRef{PackOperandKind(point->number, point->kind), (point->number - 1) & 0xFF};
}
