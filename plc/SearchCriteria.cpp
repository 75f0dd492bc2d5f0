/*
 * Decides whether one program block answers the editor's search, and fills the block cache of a
 * program walk. MatchSearch takes a block's rows of places from its instruction's behaviour and
 * tests the results before the operands, each through PlacesMatch. PlacesMatch compares the plain
 * fields first and runs the row's register rule after they miss, and SearchRegisters keeps what a
 * rule has read so that the second test of the same call can reuse it. The remaining functions
 * stand alone.
 */
#include "plc/SearchCriteria.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "link/Points.h"
#include "plc/InstructionBehaviour.h"
#include "plc/SearchPlaces.h"

bool SearchAlways(const LogicBlock&) {
    return true;
}

bool InPlace(int kind, int first, int count, int K, int N) {
    return kind == K && N >= first && N <= first + count - 1;
}

bool InFloatRun(int N, float start, int count) {
    const float target = static_cast<float>(N);
    const float distance = target - start;
    // The negated comparison also turns away NaN, and the two bounds keep floor's result within
    // the run. With start 5.5, count 3 and N 7 the distance is 1.5, so j tries 1 and 2, giving 6.5
    // and 7.5, and nothing matches.
    if (!(distance >= -1.0f) || distance >= static_cast<float>(count)) return false;
    const int near = static_cast<int>(std::floor(distance));
    for (int j = std::max(0, near); j <= near + 1 && j < count; ++j)
        if (start + static_cast<float>(j) == target) return true;
    return false;
}

bool FloatBetween(int N, float low, float high) {
    const float n = static_cast<float>(N);
    return n >= low && n <= high;
}

std::optional<float> SearchRegisters::Get(int kind, int number) {
    if (kind < kObjAI || kind > kObjKByte || number < 0 || number > 0xFF || !read_) return std::nullopt;
    const auto key = std::pair{kind, number};
    if (auto known = values_.find(key); known != values_.end()) return known->second;
    // A failed read is stored as an empty value too, so it is not tried again.
    return values_[key] = read_(kind, number);
}

namespace {

int KindOf(const SearchTerm& t, const LogicBlock& b) {
    return t.kind != kKindInField ? t.kind : b[t.kindField];
}

bool Holds(const SearchTerm& t, const LogicBlock& b) {
    // Unused slots of a row's fixed arrays have no guard, and this test skips them.
    return t.guard != nullptr && t.guard(b);
}

bool RowMatches(const SearchPlaces& row, const LogicBlock& b, int K, int N) {
    if (N == 0) {
        for (const SearchTerm& t : row.any)
            if (Holds(t, b) && KindOf(t, b) == K) return true;
        return false;
    }
    for (const SearchTerm& t : row.places) {
        if (!Holds(t, b) || t.numberField == 0) continue;
        const int run = t.run == kRunOfP9 ? b.p9 + 1 : t.run;
        if (InPlace(KindOf(t, b), b[t.numberField] + t.offset, run, K, N)) return true;
    }
    return false;
}

} // namespace

bool PlacesMatch(const SearchPlaces& row, const LogicBlock& b, int K, int N, SearchRegisters& regs) {
    return RowMatches(row, b, K, N) || (N != 0 && row.rule && row.rule(b, K, N, regs));
}

SearchVerdict MatchSearch(const SearchCriteria& criteria, const LogicBlock& block, int blockNumber,
                          int programEnd, const RegisterReader& readRegister) {
    const int T = block.type;
    const int K = criteria.kind;
    const int N = criteria.number;
    const bool atEnd = FlowOf(T) == BlockFlow::End;
    const bool atProgramEnd = atEnd && blockNumber >= programEnd;
    if (criteria.byVariable == 0) return {T == criteria.function || atProgramEnd, false};

    SearchRegisters regs(readRegister);
    if (criteria.where == 0 || criteria.where == 2) {
        if (atEnd) return {atProgramEnd, atProgramEnd};
        if (T < 0 || T > kTypeLastInstruction) return {};
        const SearchPlaces* own = BehaviourOf(T).resultPlaces;
        const SearchPlaces& row = own ? *own : places::kNoMatchPlaces;
        if (PlacesMatch(row, block, K, N, regs)) return {true, false};
        // With where 2, NoMatch ends the test before the operands; a type without resultPlaces
        // gets kNoMatchPlaces and so ends here too.
        if (row.afterMiss == SearchAfterMiss::NoMatch) return {};
        if (row.afterMiss == SearchAfterMiss::NoMatchWhenP1Zero && block.p1 == 0) return {};
    }
    if (criteria.where != 1 && criteria.where != 2) return {};
    if (atEnd) return {true, true};
    if (T < 0 || T > kTypeLastInstruction) return {};
    const SearchPlaces* own = BehaviourOf(T).operandPlaces;
    return {PlacesMatch(own ? *own : places::kNoPlaces, block, K, N, regs), false};
}

void CacheBlock(BlockCache& cache, int index, const LogicBlock& block) {
    if (index < 0 || index >= kProgramBlocks) return;
    const std::size_t i = static_cast<std::size_t>(index);
    cache.blocks[i] = block;
    const std::string label =
        FlowOf(block.type) == BlockFlow::Label ? SectionLabelName(block) : std::string(9, ' ');
    // Copies nine characters without looking at the length, so SectionLabelName must give at least
    // nine.
    for (std::size_t c = 0; c + 1 < kBlockCacheLabel; ++c)
        cache.labels[i][c] = label[c];
    cache.labels[i][kBlockCacheLabel - 1] = '\0';
    cache.lastIndex = index;
    cache.cached = true;
}

bool NeedsPatchReport(int first, int second) {
    const auto channel = [](int n) {
        return n >= 1001 && n <= 2047 && n != 1024 && n != 1280 && n != 1536 && n != 1792;
    };
    // 1001 to 2047 gives false, while 1024 to 1100 gives true because 1024 is excluded.
    return !(channel(first) && channel(second));
}

const char* SearchFunctionName(int type) {
    const InstructionInfo* row = FindInstruction(type);
    return row ? row->searchName.data() : "";
}
