/*
 * Translates an operand as written in the source, be it a point name, a constant or a defined
 * name, into a record of type, number, scope and value. ParseDbOperand tries word constants,
 * numbers, NULL_ and then scope and type prefixes, lets the define table override the outcome, and
 * checks range and digits last. Flags in CompilerState change the reading: gateway scope brings
 * other prefixes and limits, and the remote operand mode bypasses the last checks. The functions
 * at the end build names for messages and tell how many remote points are reserved.
 */
#include "compiler/Operands.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <span>
#include <string_view>

#include "compiler/Keywords.h"
#include "device/SectionFile.h"
#include "platform/io/TextFile.h"

namespace {

// The gateway's remote points while the parser works; mapped onto AO, RMT and AI at its end.
constexpr int kGatewayCom1Remote = 21;
constexpr int kGatewayCom2Remote = 22;
constexpr int kGatewayIpPoint = 23;
constexpr int kRangeTypes = 24;

constexpr std::size_t kSignificantChars = 32; // of a token, for the digit check

struct Prefix {
    std::string_view text;
    int type;
};

constexpr std::array<Prefix, 18> kPointPrefixes{{
    {"AI_", kObjAI},
    {"EA_", kObjAI},
    {"AE_", kObjAI},
    {"IA_", kObjAI},
    {"BI_", kObjBI},
    {"EB_", kObjBI},
    {"BE_", kObjBI},
    {"IB_", kObjBI},
    {"AO_", kObjAO},
    {"SA_", kObjAO},
    {"AA_", kObjAO},
    {"UA_", kObjAO},
    {"AU_", kObjAO},
    {"BO_", kObjBO},
    {"SB_", kObjBO},
    {"BA_", kObjBO},
    {"UB_", kObjBO},
    {"BU_", kObjBO},
}};

constexpr std::array<Prefix, 13> kRegisterPrefixes{{
    {"ADF_", kObjADF},
    {"ADI_", kObjADI},
    {"ADB_", kObjADB},
    {"RES_BIT_", kObjResBit},
    {"RB_", kObjResBit},
    {"RES_FLT_", kObjResFlt},
    {"RF_", kObjResFlt},
    {"TMR_", kObjTimer},
    {"TIMER_", kObjTimer},
    {"KBYT_", kObjKByte},
    {"KBYTE_", kObjKByte},
    {"RMT_", kObjRemote},
    {"REMOTE_", kObjRemote},
}};

constexpr std::array<Prefix, 3> kGatewayRemotePrefixes{{
    {"COM1.RMT_", kGatewayCom1Remote},
    {"COM2.RMT_", kGatewayCom2Remote},
    {"IP.RMT_", kGatewayIpPoint},
}};

// Scope prefixes: the type field holds the scope.
constexpr std::array<Prefix, 4> kScopePrefixes{{
    {"GTW7.", kScopeGateway},
    {"E.", kScopeGateway},
    {"SPI_TQ.", kScopeSpi},
    {"S.", kScopeSpi},
}};

constexpr std::string_view kNullPrefix = "NULL_";
constexpr std::string_view kLightGroupPrefix = "LG_";
constexpr std::string_view kRemoteResultPrefix = "RMT_RES_";
constexpr int kLightGroupFirstOutput = 40; // lighting group n is binary output 40 + n

// Highest number by type: the controller's database, and the gateway's.
struct Range {
    int controller;
    int gateway;
};
constexpr std::array<Range, kRangeTypes> MakeRanges() {
    std::array<Range, kRangeTypes> r{};
    // Types without a line of their own below keep these limits, byte and float constants among
    // them.
    for (Range& each : r)
        each = {255, 1000};
    r[kObjAI] = {40, 255};
    r[kObjBI] = {40, 40};
    r[kObjAO] = {10, 1000};
    r[kObjBO] = {60, 40};
    r[kObjADF] = r[kObjADI] = r[kObjADB] = {100, 100};
    r[kObjResBit] = r[kObjResFlt] = {255, 255};
    r[kObjTimer] = {16, 16};
    r[kObjRemote] = r[kGatewayCom1Remote] = r[kGatewayCom2Remote] = {255, 1000};
    r[kGatewayIpPoint] = {255, 255};
    return r;
}
constexpr std::array<Range, kRangeTypes> kRanges = MakeRanges();

const Prefix* MatchPrefix(std::span<const Prefix> prefixes, std::string_view text) {
    for (const Prefix& p : prefixes)
        if (text.starts_with(p.text)) return &p;
    return nullptr;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

void ClearRecord(DbOperand& record) {
    record = {0, 0, 0.0f, 0};
}

// Step 2: ON, CLOSED and TRUE are the byte constant 1, OFF, OPEN and FALSE 0, in
// English and as the keywords of the loaded language.
bool ParseWordConstant(CompilerState& compiler, DbOperand& record, std::string& token) {
    const int keyword = FindKeywordNumber(compiler, token);
    for (const WordNumber& w : kWordConstants) {
        if (token != w.word && keyword != w.number) continue;
        const bool one = w.number == kKwOn || w.number == kKwClosed || w.number == kKwTrue;
        record.type = kObjKByte;
        // Byte constants are stored one above their value, so ON is number 2 and OFF is number 1.
        // The value field is left alone here; ConstantValue works from the number.
        record.number = one ? 2 : 1;
        return true;
    }
    return false;
}

// Step 3: a byte constant 0..254 (number = value + 1) unless the token is long,
// negative or has a point among its first four characters: then a float constant.
void ParseNumericConstant(std::string_view token, DbOperand& record) {
    // This reads token[0], so the token must not be empty. By this rule "12" is a byte, while
    // "-5", "1.5" and "0100" are floats.
    const bool isFloat =
        token[0] == '-' || token.substr(0, 4).find('.') != std::string_view::npos || token.size() >= 4;
    if (!isFloat) {
        const int value = static_cast<int>(ScanInteger(token).value_or(0)); // at most three digits
        record.type = kObjKByte;
        record.number = value + 1;
        record.value = static_cast<float>(value);
    }
    // "254" gives number 255 and stays a byte; "255" gives 256 and becomes a float.
    if (isFloat || record.number > 255) {
        record.type = kObjKFloat;
        // Refused by name where its statement is read; a NaN fails every range check meanwhile.
        record.value = ReadFloatConstant(token).value_or(std::numeric_limits<float>::quiet_NaN());
        // A float constant has no channel; the 1 lets it pass InRange, which refuses 0.
        record.number = 1;
    }
}

// Whether a number the float scanner finds out of range lies above a float's range
// rather than below it: the power of ten of its first significant digit is
// positive (a float's range ends near 1e38 and 1e-45).
bool AboveFloatRange(std::string_view text) {
    std::size_t i = text.find_first_not_of(" \t\r\n\v\f");
    if (i == std::string_view::npos) return false;
    if (text[i] == '+' || text[i] == '-') ++i;
    constexpr long kFar = 100000; // past any float, and far from overflowing a long
    long power = -kFar; // of the first significant digit
    long place = 0;     // the first significant digit's index before the point
    bool seen = false;
    long before = 0; // digits before the point
    for (; i < text.size() && IsDigit(text[i]); ++i, ++before) {
        if (!seen && text[i] != '0') {
            seen = true;
            place = before;
        }
    }
    // "0012" has four digits and its first significant one at index 2, so the power is 4 - 2 - 1 =
    // 1, as 12 is 1.2 times ten.
    if (seen) power = before - place - 1;
    if (i < text.size() && text[i] == '.') {
        for (long after = 1; ++i < text.size() && IsDigit(text[i]); ++after) {
            if (!seen && text[i] != '0') {
                seen = true;
                power = -after;
            }
        }
    }
    // Zero stays zero under any exponent, so "0e999" does not count as too large.
    if (!seen) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        long exponent = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i)
            exponent = std::min(exponent * 10 + (text[i] - '0'), kFar);
        power += negative ? -exponent : exponent;
    }
    // The sign is enough because the scanner has already refused the text: "1e40" gives 40,
    // "1e-50" gives -50. An ordinary 12 would give true as well, so this may be asked just after a
    // failed scan.
    return power > 0;
}

void ParsePrefixed(const Prefix& prefix, std::string_view rest, DbOperand& record) {
    // The type goes in first, because ParseChannelNumber clears the whole record when it meets
    // something other than a digit.
    record.type = static_cast<std::uint8_t>(prefix.type);
    ParseChannelNumber(rest, record);
    if (prefix.type == kObjKByte) record.value = static_cast<float>(record.number - 1);
}

bool InRange(const CompilerState& compiler, const DbOperand& record) {
    const Range range = kRanges[std::min<std::size_t>(record.type, kRangeTypes - 1)];
    // An SPI operand keeps the controller's limits even in gateway scope: AO number 11 is refused
    // after "SPI_TQ." and accepted after "GTW7.", where the limit is 1000.
    const bool gatewayColumn = compiler.m_gatewayScope && record.scope != kScopeSpi;
    return record.number >= 1 && record.number <= (gatewayColumn ? range.gateway : range.controller);
}

// One to maxDigits decimal digits from `from` to the end of the token's first 32 characters.
bool DigitsEndToken(std::string_view token, std::size_t from, std::size_t maxDigits) {
    token = token.substr(0, kSignificantChars);
    // A prefix with nothing after it fails here; the digit test below would be true for empty
    // text.
    if (from >= token.size()) return false;
    const std::string_view digits = token.substr(from);
    return digits.size() <= maxDigits && std::all_of(digits.begin(), digits.end(), IsDigit);
}

// The prefix and a name, cut to a type name's length.
std::string Bounded(std::string_view prefix, std::string_view name) {
    constexpr auto length = static_cast<std::size_t>(kTypeNameLength);
    std::string text(prefix.substr(0, length));
    text.append(name.substr(0, length - text.size()));
    return text;
}

} // namespace

DbOperand& InitDbOperand(DbOperand& record) {
    record = DbOperand{};
    return record;
}

// A record that is no constant gives an empty result, but a float constant that could not be read
// comes out as NaN.
std::optional<float> ConstantValue(const DbOperand& op) {
    if (op.type == kObjKByte) return static_cast<float>(op.number - 1);
    if (op.type == kObjKFloat) return op.value;
    return std::nullopt;
}

// There are three outcomes: a finite number, an empty result for one that is too large, and 0 for
// text without a number or with one too small for a float.
std::optional<float> ReadFloatConstant(std::string_view text) {
    if (const std::optional<float> value = ScanFloat(text))
        return std::isfinite(*value) ? value : std::nullopt;
    // No number at all, or one the scanner finds out of range either way.
    if (AboveFloatRange(text)) return std::nullopt;
    return 0.0f;
}

void ParseChannelNumber(std::string_view text, DbOperand& record) {
    for (std::size_t i = 0; i < 4 && i < text.size(); ++i) {
        if (!IsDigit(text[i])) {
            ClearRecord(record);
            return;
        }
    }
    // A number too large for the field becomes INT_MAX and does not wrap round to one that looks
    // valid, so the range check refuses it. Empty text leaves the number as it was.
    if (const std::optional<long> n = ScanInteger(text))
        record.number = static_cast<std::int32_t>(std::min<long>(*n, INT_MAX));
    else if (!text.empty())
        record.number = INT_MAX; // more digits than a long holds
}

DbOperand& ParseDbOperand(CompilerState& compiler, DbOperand& record, std::string& token) {
    InitDbOperand(record);
    if (ParseWordConstant(compiler, record, token)) return record;

    // A view into token, so token must not change while it is in use. The two lengths below record
    // what was matched, for the digit check near the end; numeric constants leave prefixLength at
    // 0 and so skip that check.
    const std::string_view text = token;
    std::size_t prefixLength = 0; // L
    std::size_t scopeLength = 0;  // S
    bool scopeGiven = false;      // F
    if (!text.empty() && (IsDigit(text[0]) || text[0] == '-')) {
        ParseNumericConstant(text, record);
    } else if (text.starts_with(kNullPrefix)) {
        record.type = kObjNone;
        record.scope = 0;
        prefixLength = kNullPrefix.size();
        ParseChannelNumber(text.substr(prefixLength), record);
    } else {
        if (!compiler.m_gatewayScope) {
            if (const Prefix* p = MatchPrefix(kPointPrefixes, text)) {
                prefixLength = p->text.size();
                ParsePrefixed(*p, text.substr(prefixLength), record);
            } else if (text.starts_with(kLightGroupPrefix)) {
                prefixLength = kLightGroupPrefix.size();
                record.type = kObjBO;
                ParseChannelNumber(text.substr(prefixLength), record);
                // LG_3 becomes binary output 43. The number is limited before the addition, as
                // INT_MAX + 40 would overflow.
                record.number =
                    std::min(record.number, INT_MAX - kLightGroupFirstOutput) + kLightGroupFirstOutput;
            } else if (text.starts_with(kRemoteResultPrefix)) {
                // "RMT_RES_5" begins with "RMT_" too, so it has to be recognised before the
                // register prefixes are tried, where "RES_5" would fail as a number.
                prefixLength = kRemoteResultPrefix.size();
                ParsePrefixed({kRemoteResultPrefix, kObjRemoteResult}, text.substr(prefixLength), record);
            }
        } else {
            if (const Prefix* scope = MatchPrefix(kScopePrefixes, text)) {
                // While the check is on, an SPI operand is accepted just when m_outAssignDecoding
                // is set. Otherwise parsing stops here, and the error flag makes the map stage
                // fail at its next line.
                if (scope->type == kScopeSpi && compiler.m_spiCheckActive && !compiler.m_outAssignDecoding) {
                    record.type = kObjNone;
                    record.scope = kScopeRefused;
                    compiler.m_spiScopeError = 1;
                    return record;
                }
                record.scope = scope->type;
                scopeLength = scope->text.size();
                scopeGiven = true;
            }
            if (const Prefix* p = MatchPrefix(kGatewayRemotePrefixes, text.substr(scopeLength))) {
                prefixLength = p->text.size();
                ParsePrefixed(*p, text.substr(scopeLength + prefixLength), record);
            }
        }
        // In controller scope the points were tried above, so this adds the registers. In gateway
        // scope it finds both, behind the scope prefix if there is one.
        if (record.type == kObjNone) {
            const std::string_view afterScope = text.substr(scopeLength);
            const Prefix* p = MatchPrefix(kPointPrefixes, afterScope);
            if (!p) p = MatchPrefix(kRegisterPrefixes, afterScope);
            if (p) {
                prefixLength = p->text.size();
                ParsePrefixed(*p, afterScope.substr(prefixLength), record);
            }
        }
    }

    // A valid byte constant leaves before the define table, so a define cannot give such a token
    // another meaning.
    if (record.type == kObjKByte) {
        if (record.number >= 1 && record.number <= 255) return record;
        record.type = kObjNone;
        record.scope = 0;
    }

    const int defines = std::clamp(compiler.m_defineCount, 0, kMaxDefines);
    for (int i = 0; i < defines; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (token != compiler.m_defineName[at]) continue;
        record.type = compiler.m_defineType[at];
        record.scope = compiler.m_defineScope[at];
        record.number = compiler.m_defineNumber[at];
        // A defined name such as AI_TANK was first taken for a point with bad digits. Without this
        // reset the digit check would clear the record just filled in.
        prefixLength = 0;
        break;
    }

    // The limits of the type do not apply in this mode: AO_200 is accepted, though a controller's
    // AO ends at 10.
    if (compiler.m_remoteOperandMode) {
        if (record.number == 0 || record.number > 255) {
            record.type = kObjNone;
            record.scope = 0;
        }
        compiler.m_remoteOperandMode = 0;
        return record;
    }

    if (!InRange(compiler, record)) record.type = kObjNone;

    // A fourth digit needs a scope prefix: in gateway scope GTW7.AO_1000 passes, but AO_1000 is
    // cleared although the limit is 1000.
    if (prefixLength != 0 && !DigitsEndToken(token, scopeLength + prefixLength, scopeGiven ? 4 : 3))
        ClearRecord(record);

    // This must follow InRange, which has a row for each of these types: S.COM1.RMT_200 is
    // measured against 255, but as an AO it would meet the limit of 10.
    if (compiler.m_gatewayScope) {
        if (record.type == kGatewayCom1Remote) record.type = kObjAO;
        if (record.type == kGatewayCom2Remote) record.type = kObjRemote;
        if (record.type == kGatewayIpPoint) record.type = kObjAI;
    }
    return record;
}

// The prefix goes in front of the type names, in a global table and in the compiler state, while
// the scope names return to their defaults. scopeErrorText and scopeErrorName join the two, so the
// tables must be filled before those are used.
void SetObjectTypeNames(CompilerState& compiler, std::string_view prefix) {
    for (std::size_t i = 0; i < kObjectTypeNames; ++i)
        g_objectTypeName[i] = Bounded(prefix, kObjectTypeNameDefaults[i]);
    for (std::size_t i = 0; i < kDefineTypeNames; ++i)
        compiler.m_defineTypeName[i] = Bounded(prefix, kDefineTypeNameDefaults[i]);
    compiler.m_scopePrefix = ToStrings(kScopePrefixDefaults);
}

std::string scopeErrorText(const CompilerState& compiler, int type, int scope) {
    if (scope < 0 || scope >= kScopes || type < 0 || type >= kObjectTypeNames)
        return Format("scopeErrorText[%d].[%d]", scope, type);
    // In gateway scope an operand without a scope of its own is shown as belonging to the gateway.
    if (compiler.m_gatewayScope && scope == 0) scope = kScopeGateway;
    return compiler.m_scopePrefix[static_cast<std::size_t>(scope)] +
           g_objectTypeName[static_cast<std::size_t>(type)];
}

std::string scopeErrorName(const CompilerState& compiler, int position) {
    if (position < 0 || position >= kMaxDefines)
        return Format("scopeErrorName[%d]-[%d].[%d]", position, -1, -1);
    // Scope and type come from the define table's entry, without the gateway substitution that
    // scopeErrorText makes.
    const auto at = static_cast<std::size_t>(position);
    const int scope = compiler.m_defineScope[at];
    const int type = compiler.m_defineType[at];
    if (scope < 0 || scope >= kScopes || type >= kDefineTypeNames)
        return Format("scopeErrorName[%d]-[%d].[%d]", position, scope, type);
    return compiler.m_scopePrefix[static_cast<std::size_t>(scope)] +
           compiler.m_defineTypeName[static_cast<std::size_t>(type)];
}

int ReservedRemoteCount(const CompilerState& compiler) {
    // A code that is not listed, a new one included, gets the reserve, so a configuration that
    // needs none has to be added here.
    switch (compiler.m_commConfigCode) {
    case 102:
    case 103:
    case 106:
    case 107:
    case 110:
    case 111:
    case 114:
    case 115:
        return 0;
    default:
        return kReservedRemotePoints;
    }
}
