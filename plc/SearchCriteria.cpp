#include "plc/SearchCriteria.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "link/Points.h"
#include "plc/InstructionBehaviour.h"
#include "plc/SearchPlaces.h"

namespace {

using namespace places;

// The guards of the rows below.

bool PidResults(const LogicBlock& b, int K, int N, SearchRegisters& regs);
bool StagerOutputs(const LogicBlock& b, int K, int N, SearchRegisters& regs);
bool StaggeredOutputs(const LogicBlock& b, int K, int N, SearchRegisters& regs);
bool PidSetpoints(const LogicBlock& b, int K, int N, SearchRegisters& regs);
bool StagerInputs(const LogicBlock& b, int K, int N, SearchRegisters& regs);
bool StaggeredInputs(const LogicBlock& b, int K, int N, SearchRegisters& regs);

using Row = SearchPlaces;
using AfterMiss = SearchAfterMiss;

struct Types {
    int first;
    int last;
    const Row* row;
};

// --- table R: result places ---

constexpr Row kResultNone{.afterMiss = AfterMiss::NoMatch};
constexpr Row kResultPropControl{.any = {Kind(kObjAO), Kind(kObjResFlt)},
                                 .places = {Fixed(kObjAO, 8), Fixed(kObjResFlt, 8)}};
constexpr Row kResultSecond{.any = {KindIn(3)}, .places = {Place(3, 4)}};
constexpr Row kResultPid{
    .any = {KindIn(1), KindIn(3)}, .places = {Place(1, 2), Place(3, 4)}, .rule = PidResults};
constexpr Row kResultStager{
    .any = {KindIn(3), Kind(kObjResBit)}, .places = {Place(3, 4)}, .rule = StagerOutputs};
constexpr Row kResultStaggered{
    .any = {KindIn(1), KindIn(3)}, .places = {Place(3, 4)}, .rule = StaggeredOutputs};

constexpr Types kResultTable[] = {
    {kTypePropControl, kTypePropControl, &kResultPropControl},
    {kTypeAhuStage, kTypeAhuStage, &kResultSecond},
    {kTypePid, kTypePid, &kResultPid},
    {kTypePropStager, kTypePropStager, &kResultStager},
    {kTypeLeaderCalc, kTypeLeaderCalc, &kResultSecond},
    {kTypeStaggeredStart, kTypeStaggeredStart, &kResultStaggered},
};

// --- table O: operand places ---

constexpr Row kOperandPropControl{.any = {KindIn(1), KindIn(3), KindIn(5), KindIn(7)},
                                  .places = {Place(1, 2), Run(3, 4, 2), Run(5, 6, 3), Place(7, 8)}};
constexpr Row kOperandAhuStage{.any = {KindIn(1), KindIn(3), KindIn(5), KindIn(7)},
                               .places = {Place(1, 2), Place(3, 4), Run(5, 6, 6), Place(7, 8)}};
constexpr Row kOperandPid{.any = {KindIn(1), KindIn(3), KindIn(5), KindIn(7)},
                          .places = {Place(5, 6), Place(7, 8)},
                          .rule = PidSetpoints};
constexpr Row kOperandStager{.any = {KindIn(1), KindIn(3), KindIn(5), KindIn(7)},
                             .places = {Place(1, 2), Place(5, 6), Place(7, 8), Run(5, 6, 10)},
                             .rule = StagerInputs};
constexpr Row kOperandLeader{.any = {KindIn(1), KindIn(5)},
                             .places = {Run(1, 2, kRunOfP9), Run(5, 6, kRunOfP9)}};
constexpr Row kOperandStaggered{.any = {KindIn(1), KindIn(3), KindIn(5), KindIn(7)},
                                .places = {Place(5, 6), Place(7, 8), Run(5, 6, 5)},
                                .rule = StaggeredInputs};

constexpr Types kOperandTable[] = {
    {kTypePropControl, kTypePropControl, &kOperandPropControl},
    {kTypeAhuStage, kTypeAhuStage, &kOperandAhuStage},
    {kTypePid, kTypePid, &kOperandPid},
    {kTypePropStager, kTypePropStager, &kOperandStager},
    {kTypeLeaderCalc, kTypeLeaderCalc, &kOperandLeader},
    {kTypeStaggeredStart, kTypeStaggeredStart, &kOperandStaggered},
};

template <std::size_t N> const Row& RowOf(const Types (&table)[N], int type) {
    for (const Types& t : table)
        if (type >= t.first && type <= t.last) return *t.row;
    return kResultNone; // every type 0..42 has a row in both tables
}

constexpr int kPidLastFirstSetpoint = 92; // the PID's set points fit below ADF-100

// The PID's first set point (one-based) and the base of its outputs, read from
// its sixth set point.
std::optional<int> PidBase(const LogicBlock& b, SearchRegisters& regs) {
    const int i = b.p6 + 1;
    const std::optional<float> base = regs.Get(kObjADF, i + 4);
    if (!base) return std::nullopt;
    return TruncateToInt(*base);
}

bool PidFirstInRange(const LogicBlock& b) {
    const int i = b.p6 + 1;
    return i >= 1 && i <= kPidLastFirstSetpoint;
}

bool PidResults(const LogicBlock& b, int K, int N, SearchRegisters& regs) {
    if (K != kObjResFlt || !PidFirstInRange(b)) return false;
    const std::optional<int> base = PidBase(b, regs);
    if (!base) return false;
    if (N == *base || N == *base + 1) return true;
    const std::optional<float> scale = regs.Get(kObjADF, b.p6 + 1 + 5);
    return scale && *scale != 0.0f && N == *base + 3;
}

bool PidSetpoints(const LogicBlock& b, int K, int N, SearchRegisters& regs) {
    if (!PidFirstInRange(b)) return false;
    const int i = b.p6 + 1;
    if (K == kObjADF && N >= i && N <= i + b.p9) return true;
    if (b.p9 != 8 || K != kObjResFlt) return false;
    const std::optional<int> base = PidBase(b, regs);
    return base && N == *base + 2;
}

// Register j of the block's set-point run (p5, p6 + j).
std::optional<float> Setpoint(const LogicBlock& b, int j, SearchRegisters& regs) {
    return regs.Get(b.p5, b.p6 + j);
}

struct StagerShape {
    int flags = 0;
    int stages = 0;
    int groups = 0;
};

std::optional<StagerShape> Shape(const LogicBlock& b, SearchRegisters& regs) {
    const std::optional<float> c1 = Setpoint(b, 1, regs);
    const std::optional<float> c2 = Setpoint(b, 2, regs);
    const std::optional<float> c9 = Setpoint(b, 9, regs);
    if (!c1 || !c2 || !c9) return std::nullopt;
    StagerShape shape;
    shape.flags = TruncateToInt(*c9) & 0xFFFF;
    shape.stages = TruncateToInt(*c1);
    const int outputs = TruncateToInt(*c1 * *c2);
    shape.groups = (shape.flags & 4) ? outputs : shape.stages;
    return shape;
}

bool StagerOutputs(const LogicBlock& b, int K, int N, SearchRegisters& regs) {
    if (K != kObjResBit) return false;
    const std::optional<float> c0 = Setpoint(b, 0, regs);
    if (c0 && static_cast<float>(N) == *c0 + 20.0f) return true;
    const std::optional<float> c1 = Setpoint(b, 1, regs);
    const std::optional<float> c2 = Setpoint(b, 2, regs);
    const std::optional<float> c5 = Setpoint(b, 5, regs);
    if (c1 && c2 && c5 && InFloatRun(N, *c5, TruncateToInt(*c1 * *c2))) return true;
    const std::optional<StagerShape> shape = Shape(b, regs);
    if (!shape) return false;
    if (shape->flags & 1)
        if (const std::optional<float> c6 = Setpoint(b, 6, regs); c6 && InFloatRun(N, *c6, shape->stages))
            return true;
    if (shape->flags & 2)
        if (const std::optional<float> c8 = Setpoint(b, 8, regs); c8 && InFloatRun(N, *c8, shape->groups))
            return true;
    return false;
}

// K = 7: the ADBs c3 .. c3 + c1 - 1, none when c3 is 0.
bool FeedbackRun(const LogicBlock& b, int N, SearchRegisters& regs) {
    const std::optional<float> c3 = Setpoint(b, 3, regs);
    if (!c3 || *c3 == 0.0f) return false;
    const std::optional<float> c1 = Setpoint(b, 1, regs);
    return c1 && FloatBetween(N, *c3, *c3 + *c1 - 1.0f);
}

bool StagerInputs(const LogicBlock& b, int K, int N, SearchRegisters& regs) {
    if (K == kObjADB) return FeedbackRun(b, N, regs);
    if (K != kObjResBit) return false;
    const std::optional<StagerShape> shape = Shape(b, regs);
    if (!shape || !(shape->flags & 2)) return false;
    const std::optional<float> c7 = Setpoint(b, 7, regs);
    return c7 && InFloatRun(N, *c7, shape->groups);
}

bool StaggeredOutputs(const LogicBlock& b, int K, int N, SearchRegisters& regs) {
    if (K == kObjResBit)
        if (const std::optional<float> c0 = Setpoint(b, 0, regs); c0 && static_cast<float>(N) == *c0 + 20.0f)
            return true;
    if (K != b.p1) return false;
    const std::optional<float> c1 = Setpoint(b, 1, regs);
    return c1 && FloatBetween(N, static_cast<float>(b.p2 + 1), static_cast<float>(b.p2) + *c1);
}

bool StaggeredInputs(const LogicBlock& b, int K, int N, SearchRegisters& regs) {
    return K == kObjADB && FeedbackRun(b, N, regs);
}

} // namespace

bool SearchAlways(const LogicBlock&) {
    return true;
}

bool InPlace(int kind, int first, int count, int K, int N) {
    return kind == K && N >= first && N <= first + count - 1;
}

bool InFloatRun(int N, float start, int count) {
    const float target = static_cast<float>(N);
    const float distance = target - start;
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
    return values_[key] = read_(kind, number);
}

namespace {

int KindOf(const SearchTerm& t, const LogicBlock& b) {
    return t.kind != kKindInField ? t.kind : b[t.kindField];
}

bool Holds(const SearchTerm& t, const LogicBlock& b) {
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
    const bool atProgramEnd = T == kTypeEnd && blockNumber >= programEnd;
    if (criteria.byVariable == 0) return {T == criteria.function || atProgramEnd, false};

    SearchRegisters regs(readRegister);
    if (criteria.where == 0 || criteria.where == 2) {
        if (T == kTypeEnd) return {atProgramEnd, atProgramEnd};
        if (T < 0 || T > kTypeLastInstruction) return {};
        const SearchPlaces* own = BehaviourOf(T).resultPlaces;
        const Row& row = own ? *own : RowOf(kResultTable, T);
        if (PlacesMatch(row, block, K, N, regs)) return {true, false};
        if (row.afterMiss == AfterMiss::NoMatch) return {};
        if (row.afterMiss == AfterMiss::NoMatchWhenP1Zero && block.p1 == 0) return {};
    }
    if (criteria.where != 1 && criteria.where != 2) return {};
    if (T == kTypeEnd) return {true, true};
    if (T < 0 || T > kTypeLastInstruction) return {};
    const SearchPlaces* own = BehaviourOf(T).operandPlaces;
    return {PlacesMatch(own ? *own : RowOf(kOperandTable, T), block, K, N, regs), false};
}

void CacheBlock(BlockCache& cache, int index, const LogicBlock& block) {
    if (index < 0 || index >= kProgramBlocks) return;
    const std::size_t i = static_cast<std::size_t>(index);
    cache.blocks[i] = block;
    const std::string label = block.type == kTypeSectionLabel ? SectionLabelName(block) : std::string(9, ' ');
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
    return !(channel(first) && channel(second));
}

const char* SearchFunctionName(int type) {
    const InstructionInfo* row = FindInstruction(type);
    return row ? row->searchName.data() : "";
}
