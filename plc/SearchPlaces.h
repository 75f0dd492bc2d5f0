#pragma once
// What the block search compares in a block, as data: a row lists what a
// search for "any number" of a kind matches and which places a numbered search
// compares, in order, and a rule for the places that configuration registers
// decide. Each family writes its types' rows (InstructionBehaviour's
// resultPlaces and operandPlaces) with the builders below:
//
//   // the result register in p9, and an ADF in p7/p8 when p7 says so
//   constexpr SearchPlaces kResults{.any = {places::Kind(kObjResFlt), places::Kind(kObjADF, ResultOnAdf)},
//                                   .places = {places::Fixed(kObjResFlt, 9), places::Place(7, 8)}};

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "device/LogicBlock.h"

// Whether a term counts for this block; a term without a guard never does.
using SearchGuard = bool (*)(const LogicBlock& block);
bool SearchAlways(const LogicBlock& block);

inline constexpr int kKindInField = -1;
inline constexpr int kRunOfP9 = -1; // p9 + 1 consecutive numbers

// A kind that a search for any number matches, and (with a number field) the
// numbers a numbered search matches: stored number + offset, `run` of them.
struct SearchTerm {
    int kind = kKindInField;
    int kindField = 0;   // p1..p9 holding the kind byte, when `kind` is kKindInField
    int numberField = 0; // p1..p9 holding the number; 0: no numbered match
    int offset = 1;
    int run = 1;
    SearchGuard guard = nullptr;
};

// The registers one search call reads, each once.
class SearchRegisters {
public:
    using Reader = std::function<std::optional<float>(int type, int number)>;
    explicit SearchRegisters(const Reader& read) : read_(read) {}

    // Object `number` of type `kind`. A kind byte with index bits names an
    // object above 255, and one without a device type (no operand) names
    // nothing: neither is read.
    std::optional<float> Get(int kind, int number);

private:
    const Reader& read_;
    std::map<std::pair<int, int>, std::optional<float>> values_;
};

// A match the configuration registers decide, tried after the plain places
// for a numbered search.
using SearchRule = bool (*)(const LogicBlock& block, int kind, int number, SearchRegisters& registers);

// After a miss in the results: the operand test follows, or the block gives none.
enum class SearchAfterMiss : std::uint8_t { OperandTest, NoMatch, NoMatchWhenP1Zero };

struct SearchPlaces {
    std::array<SearchTerm, 4> any{};    // number 0: any number
    std::array<SearchTerm, 8> places{}; // a number, in this order
    SearchRule rule = nullptr;
    SearchAfterMiss afterMiss = SearchAfterMiss::OperandTest;
};

// Whether a block matches the kind and number (0 any) in the places of `row`.
bool PlacesMatch(const SearchPlaces& row, const LogicBlock& block, int kind, int number,
                 SearchRegisters& registers);

// The numbers first .. first + count - 1 of `kind`.
bool InPlace(int kind, int first, int count, int K, int N);
// N = start + j for an integer j, 0 <= j < count, in single precision.
bool InFloatRun(int N, float start, int count);
bool FloatBetween(int N, float low, float high);

namespace places {

constexpr SearchTerm Kind(int kind, SearchGuard guard = SearchAlways) {
    return {.kind = kind, .guard = guard};
}
constexpr SearchTerm KindIn(int field, SearchGuard guard = SearchAlways) {
    return {.kindField = field, .guard = guard};
}
// The operand (pA, pB): kind byte pA, zero-based index pB.
constexpr SearchTerm Place(int kindField, int numberField, SearchGuard guard = SearchAlways) {
    return {.kindField = kindField, .numberField = numberField, .guard = guard};
}
constexpr SearchTerm Run(int kindField, int numberField, int run) {
    return {.kindField = kindField, .numberField = numberField, .run = run, .guard = SearchAlways};
}
// A fixed kind whose number is held in a field.
constexpr SearchTerm Fixed(int kind, int numberField, int offset = 1, SearchGuard guard = SearchAlways) {
    return {.kind = kind, .numberField = numberField, .offset = offset, .guard = guard};
}

// The rows several families share: no place (and, for the results, no operand
// test after them), a result register in p9 (or an ADF), a result bit in p9,
// and the first four or two operands.
inline constexpr SearchPlaces kNoPlaces{};
inline constexpr SearchPlaces kNoMatchPlaces{.afterMiss = SearchAfterMiss::NoMatch};
inline constexpr SearchPlaces kFloatResultPlaces{.any = {Kind(kObjResFlt), Kind(kObjADF)},
                                                 .places = {Fixed(kObjResFlt, 9)}};
inline constexpr SearchPlaces kBitResultPlaces{.any = {Kind(kObjResBit)}, .places = {Fixed(kObjResBit, 9)}};
inline constexpr SearchPlaces kFourOperandPlaces{.any = {KindIn(1), KindIn(3), KindIn(5), KindIn(7)},
                                                 .places = {Place(1, 2), Place(3, 4), Place(5, 6), Place(7, 8)}};
inline constexpr SearchPlaces kTwoOperandPlaces{.any = {KindIn(1), KindIn(3)}, .places = {Place(1, 2), Place(3, 4)}};

} // namespace places
