/*
 * Turns the simulator's command line into a SimOptions and supplies the help text and the lines of
 * the write log. ParseSimOptions walks the arguments once, hands compound values to the fault,
 * field value and point parsers, and stops at the first bad one with a message in `error`. Nothing
 * is opened or started here: file names, devices and rules are only collected for the code that
 * builds the simulator. Object and PLC numbers are one-based in the text and zero-based in the
 * results, while bus addresses and PLC block numbers are kept as typed.
 */
#include "sim/SimOptions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

namespace {

// Accepts a decimal number only if it fills the whole text and lies within low..high, both
// included. A leading minus is read, but a plus sign or a space is not, so "+5" and " 5" fail. On
// failure `value` keeps what it held, which lets callers parse straight into a field that has a
// default.
bool ParseInt(const std::string& text, int low, int high, int& value) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Empty text and a number too big for an int are both reported through ec. The test of `end`
    // refuses trailing characters, as in "12x", where from_chars itself would stop after 12 and
    // report success.
    if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
    value = v;
    return true;
}

// The switch has no default, so a compiler can warn when a new WriteKind is left without a name.
// These words appear in the log after "kind=".
const char* WriteKindName(WriteKind kind) {
    switch (kind) {
    case WriteKind::Write:
        return "write";
    case WriteKind::Override:
        return "override";
    case WriteKind::Release:
        return "release";
    case WriteKind::TableWrite:
        return "table";
    case WriteKind::SetClock:
        return "clock";
    case WriteKind::Restart:
        return "restart";
    case WriteKind::Bootloader:
        return "bootloader";
    }
    // Reached only for a value outside the cases above.
    return "?";
}

// The fault kinds by their command-line names; a kind with a value takes it after "=".
struct FaultKindName {
    const char* name;
    FaultKind kind;
    // True if the kind must have a value, false if it must have none. A kind marked true also
    // needs a branch in ParseFaultRule that reads its value, as the four marked so far have.
    bool takesValue;
};
// The names are matched exactly, in lower case, and must stay unique, because the search in
// ParseFaultRule does not stop at the first match. SimUsage describes the same names in a text of
// its own, so a new entry has to be added there as well.
constexpr FaultKindName kFaultKinds[] = {
    {"nreply", FaultKind::NReply, true},      {"silence", FaultKind::Silence, false},
    {"partial", FaultKind::Partial, false},   {"checksum", FaultKind::BadChecksum, false},
    {"ff", FaultKind::LeadingFF, false},      {"noise", FaultKind::Noise, false},
    {"trailing", FaultKind::Trailing, false}, {"late", FaultKind::Late, true},
    {"empty", FaultKind::Empty, false},       {"cr8d", FaultKind::HighCr, false},
    {"bare", FaultKind::Bare, false},         {"aline", FaultKind::LineA, false},
    {"nul", FaultKind::Nul, false},           {"short", FaultKind::Short, true},
    {"previous", FaultKind::Previous, false},
    {"overlong", FaultKind::Overlong, false},
    {"overlong300", FaultKind::Overlong300, false},
    {"long", FaultKind::Long, true},
    {"lost", FaultKind::Lost, false},
};

// The casts matter: isxdigit is undefined for a negative char, which a byte above 0x7F is where
// char is signed.
bool IsHexCode(const std::string& text) {
    return text.size() == 2 && std::isxdigit(static_cast<unsigned char>(text[0])) &&
           std::isxdigit(static_cast<unsigned char>(text[1]));
}

} // namespace

// Reads KIND[=VALUE] followed by comma-separated extras in any order. The kind comes first and
// fixes which value is legal; the extras then either modify the rule (once, overtaken, echo) or
// choose its frames, which may be done once. On failure `rule` may be half filled, so a caller
// must use it only after a true result, as ParseSimOptions does with its local rule.
bool ParseFaultRule(const std::string& text, FaultRule& rule, std::string& error) {
    rule = FaultRule{};
    // A rule applies to every frame it picks unless "once" turns this off below.
    rule.repeat = true;
    std::vector<std::string> parts;
    // Splits at each comma and keeps empty pieces, so parts[0] exists even for an empty text. A
    // trailing comma, as in "silence,", leaves an empty piece that is refused below as a bad frame
    // choice. It also means that the text of prefix= or command= cannot contain a comma.
    for (std::size_t at = 0;;) {
        const std::size_t comma = text.find(',', at);
        // With no comma left, the count is npos less `at`, and substr cuts it to the end of the
        // text.
        parts.push_back(text.substr(at, comma - at));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    // Splits at the first "=" only, so "echo=latenul=2" becomes "echo" and "latenul=2", and the
    // second "=" is left for EchoFormNamed. A part without "=" and one that ends in it both give
    // an empty value.
    const auto split = [](const std::string& part) {
        const std::size_t equals = part.find('=');
        return std::pair<std::string, std::string>(
            part.substr(0, equals), equals == std::string::npos ? std::string() : part.substr(equals + 1));
    };
    const auto [kindName, kindValue] = split(parts[0]);
    const FaultKindName* kind = nullptr;
    // A null `kind` after the loop means that the name is unknown.
    for (const FaultKindName& k : kFaultKinds)
        if (kindName == k.name) kind = &k;
    // The comparison catches both mismatches at once: "late" needs a value and has none (true ==
    // true), while "silence=1" has a value it must not have (false == false). "late=200" gives
    // true == false and passes.
    if (!kind || kind->takesValue == kindValue.empty()) {
        error = "bad --fault kind: " + parts[0];
        return false;
    }
    rule.kind = kind->kind;
    // Each numeric branch below is entered only when its kind matches and its number is bad. A
    // good number is stored by ParseInt inside the condition itself, and the chain then falls
    // through to the frame choice.
    if (rule.kind == FaultKind::NReply) {
        if (!IsHexCode(kindValue)) {
            error = "--fault nreply= takes a two-digit hexadecimal code: " + kindValue;
            return false;
        }
        // The code is kept as the two characters typed, in their own letter case.
        rule.code = kindValue;
    } else if (rule.kind == FaultKind::Late && !ParseInt(kindValue, 1, 60000, rule.delayMs)) {
        error = "--fault late= takes milliseconds 1..60000: " + kindValue;
        return false;
    } else if (rule.kind == FaultKind::Short && !ParseInt(kindValue, 0, 255, rule.dataBytes)) {
        error = "--fault short= takes a count of data bytes 0..255: " + kindValue;
        return false;
    } else if (rule.kind == FaultKind::Long && !ParseInt(kindValue, 4, 254, rule.length)) {
        error = "--fault long= takes a line length 4..254: " + kindValue;
        return false;
    }
    // Set once a part has chosen the frames. If none does, rule.match keeps the default that
    // FaultRule{} gave it.
    bool chosen = false;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const auto [name, value] = split(parts[i]);
        // The modifiers are tried before the test of `chosen`, so they may stand before or after
        // the frame choice: "silence,once,every=5" and "silence,every=5,once" give the same rule.
        if (name == "once" && value.empty()) {
            rule.repeat = false;
            continue;
        }
        // With a kind other than late, "overtaken" is not taken here and ends in an error as a
        // frame choice further down.
        if (name == "overtaken" && value.empty() && rule.kind == FaultKind::Late) {
            rule.overtaken = true;
            continue;
        }
        if (name == "echo") {
            // An empty result means that the form is unknown; the message then lists the valid
            // ones from EchoFormNames, so that list is not repeated here.
            const std::optional<EchoSpec> form = EchoFormNamed(value);
            if (!form) {
                error = "--fault echo= takes " + EchoFormNames() + ": " + value;
                return false;
            }
            rule.echo = *form;
            continue;
        }
        // A second choice of frames, "writes" included, skips this branch because `chosen` is
        // already set and is reported just below.
        if (name == "writes" && value.empty() && !chosen) {
            chosen = true;
            rule.match = FaultMatch::Writes;
            continue;
        }
        if (chosen) {
            error = "--fault chooses its frames once: " + parts[i];
            return false;
        }
        // From here on the part has to be a valid frame choice, since everything else has been
        // dealt with above.
        chosen = true;
        // An empty text is refused for both names. The value may contain "=" itself, because the
        // split was made at the first one.
        if ((name == "prefix" || name == "command") && !value.empty()) {
            rule.match = name == "prefix" ? FaultMatch::Prefix : FaultMatch::Command;
            rule.text = value;
        } else if ((name == "every" || name == "nth") && ParseInt(value, 1, 1000000, rule.n)) {
            // Both counts share rule.n, already stored by the condition above; the match alone
            // tells every fifth frame (every=5) from the fifth only (nth=5).
            rule.match = name == "every" ? FaultMatch::EveryNth : FaultMatch::NthFrame;
        } else {
            error = "bad --fault frame choice: " + parts[i];
            return false;
        }
    }
    return true;
}

// Parses A/C-N=VALUE: "12/1-7=21.5" gives address 12, code 1, number 6 and value 21.5. `field` is
// assigned only after every part has passed, so a failure leaves it alone.
bool ParseFieldValue(const std::string& text, SimFieldValue& field) {
    const std::size_t slash = text.find('/');
    // Each separator is searched for from the one before it, which fixes their order. In
    // "12/1-7=-3" the dash found is the one ahead of 7, and the minus sign of the value is never
    // considered. When a separator is missing, the next search starts at 0, since npos is no
    // position to go on from; the test below then refuses the text.
    const std::size_t dash = text.find('-', slash == std::string::npos ? 0 : slash);
    const std::size_t equals = text.find('=', dash == std::string::npos ? 0 : dash);
    if (slash == std::string::npos || dash == std::string::npos || equals == std::string::npos) return false;
    SimFieldValue parsed;
    int number = 0;
    // N may be 65536 because it counts from one; less 1 it becomes 65535, the highest number a
    // 16-bit register address can hold.
    if (!ParseInt(text.substr(0, slash), 1, 255, parsed.address) ||
        !ParseInt(text.substr(slash + 1, dash - slash - 1), 0, 255, parsed.code) ||
        !ParseInt(text.substr(dash + 1, equals - dash - 1), 1, 65536, number))
        return false;
    const std::string valueText = text.substr(equals + 1);
    // from_chars takes a point as the decimal separator whatever the locale, and a value with
    // anything after the number is refused.
    const auto [end, ec] = std::from_chars(valueText.data(), valueText.data() + valueText.size(), parsed.value);
    if (valueText.empty() || ec != std::errc() || end != valueText.data() + valueText.size()) return false;
    parsed.number = number - 1;
    field = parsed;
    return true;
}

// Parses NAME-N=VALUE: "ADB-5=12" gives the type kSimADB, number 4 and value 12. `preset` is
// written only on success. A name that is not in the table, or is typed in another case such as
// "adb", is refused.
bool ParsePointPreset(const std::string& text, SimPointPreset& preset) {
    // None of the names may contain a dash, because the first dash in the text ends the name;
    // RES_FLT has an underscore and is fine.
    static constexpr struct {
        const char* name;
        int type;
    } kNames[] = {{"AI", kSimAI},       {"BI", kSimBI},     {"AO", kSimAO},   {"BO", kSimBO},
                  {"ADF", kSimADF},     {"ADI", kSimADI},   {"ADB", kSimADB}, {"RES_FLT", kSimResFlt},
                  {"TIMER", kSimTimer}, {"RMT", kSimRemote}};
    const std::size_t dash = text.find('-');
    const std::size_t equals = text.find('=');
    // Refuses texts such as "ADB=-5", where the only dash is the sign of the value. In "ADB-5=-12"
    // the first dash comes before the "=", so negative values work.
    if (dash == std::string::npos || equals == std::string::npos || equals < dash) return false;
    const std::string name = text.substr(0, dash);
    int number = 0;
    // The range 1..256 is the same for all types and becomes 0..255 below. Whether the controller
    // has that many objects of the type is not decided here.
    if (!ParseInt(text.substr(dash + 1, equals - dash - 1), 1, 256, number)) return false;
    const std::string valueText = text.substr(equals + 1);
    float value = 0;
    const auto [end, ec] = std::from_chars(valueText.data(), valueText.data() + valueText.size(), value);
    if (valueText.empty() || ec != std::errc() || end != valueText.data() + valueText.size()) return false;
    for (const auto& n : kNames) {
        if (name == n.name) {
            preset = {n.type, number - 1, value};
            return true;
        }
    }
    return false;
}

// Builds one log line for a change. A table write is shown by table, sub and address, every other
// kind by object type, number and value, with the numbers as the record holds them.
std::string WriteTraceLine(SimDevice device, const WriteRecord& write) {
    // snprintf never writes past the buffer and always ends the text, so an overlong field would
    // be cut short, not overrun.
    char fields[160];
    if (write.kind == WriteKind::TableWrite)
        std::snprintf(fields, sizeof fields, "table=0x%02X sub=%d address=%d", write.table, write.sub,
                      write.address);
    else
        std::snprintf(fields, sizeof fields, "type=%d number=%d value=%g", write.type, write.number,
                      static_cast<double>(write.value));
    // Cuts the frame at its CR so that the entry stays on one line. A frame without a CR is shown
    // whole, because find then returns npos.
    const std::string frame = write.frame.substr(0, write.frame.find('\r'));
    return std::string("write ") + SimDeviceName(device) + " kind=" + WriteKindName(write.kind) + " " +
           fields + " frame=" + frame;
}

// One string literal with static lifetime, so the caller has nothing to free. It is kept in step
// by hand: the options must match the chain in ParseSimOptions, the fault kinds the table above,
// and the quoted defaults and ranges the values used in the code, such as ports 4242 and 8080.
const char* SimUsage() {
    return "usage: tq8sim [options]\n"
           "Serves a simulated TQ8 controller and GTW7 gateway until SIGINT or SIGTERM.\n"
           "  --emulator-port N   emulator link TCP port (default 4242, 0 = any free port)\n"
           "  --http-port N       IP relay HTTP port (default 8080, 0 = any free port)\n"
           "  --no-emulator       no emulator link\n"
           "  --no-http           no IP relay pages\n"
           "  --serial            create a pseudo-terminal for the serial line\n"
           "  --pace              pace serial replies at 9600 baud\n"
           "  --serial-echo [FORM]  the serial line brings every frame (the controller's and the\n"
           "                      meters') back before the reply, as a two-wire RS-485 adapter does;\n"
           "                      FORM spoils the echo: nul (a NUL byte before it), ff (a 0xFF byte\n"
           "                      before it), nomark (without its \">\"), at both ends: nulnul (a NUL\n"
           "                      before it, two before its CR), nul00 (a NUL before it, \"00\" before\n"
           "                      its CR), nomarknul (without its \">\", two NUL before its CR), or\n"
           "                      late: latenul, latenomark (not its own echo but the frame before's,\n"
           "                      in this frame's reply window, after a NUL or without its \">\");\n"
           "                      latenul=N, latenomark=N: the frame N before's (N 1..8); priornul\n"
           "                      (the last other frame's, after a NUL: in a retry's window the echo\n"
           "                      of the request before); or random=SEED: its own echo damaged by\n"
           "                      one or two edits (a byte inserted, lost or changed, a CR inserted\n"
           "                      or in place of a byte) drawn from SEED and the frame's count, the\n"
           "                      same on every run; never a line that reads as a bare \"A\" after\n"
           "                      bytes no frame holds\n"
           "  --chatter MS[,ADDRESS]  another master on the serial line: every MS milliseconds one\n"
           "                      of its frames to bus address ADDRESS (default 7; 1..254), whole\n"
           "  --firmware X.YY[Y]  firmware version (default 2.790)\n"
           "  --model-letter C    model letter, the third character of \"TQ?\" (default 5)\n"
           "  --loaded-protocols N  EEPROM byte 91, the protocols the firmware carries (default 23:\n"
           "                      BACnet/MSTP, Modbus master and slave, ASCII terminal on COM2)\n"
           "  --no-usb-debugger   EEPROM byte 92 is 0: no USB debug output\n"
           "  --hardware C        hardware character (default 1)\n"
           "  --address N         bus address 1..255 (default 255)\n"
           "  --dual-core         a controller with a second core\n"
           "  --second-core-off   its second core does not run\n"
           "  --meters            the site's ten energy meters at bus addresses 31..38, 21 and 23\n"
           "  --field-device N[,off]  a device at bus address N (1..255) on the field bus of the\n"
           "                      controller's COM1, which its remote points poll; off: off line\n"
           "  --field-value A/C-N=VALUE  object N (1..65536) of type code or Modbus function C of\n"
           "                      field device A holds VALUE (the device is added on line if not given)\n"
           "  --memories N        fitted-memory byte, EEPROM 44, 0..255 (default 1)\n"
           "  --expanded-remotes  the expanded remote points of the 32K NVRAM are enabled (EEPROM 32120 \"d\")\n"
           "  --memory-map B0,..,B8  the memory-sharing map at EEPROM 32250 (default erased: 255 each)\n"
           "  --pw31 N[,direct]   a Pw31 power meter (Kwatrix's) at bus address N, 1..254, on the serial\n"
           "                      line and behind /opto22.htm; \",direct\": attached directly, it also answers\n"
           "                      address 255 in place of the controller (repeatable, one direct at most)\n"
           "  --pw29 N[,direct]   the same for a meter of the older register map (Pw29)\n"
           "  --model TEXT        model, three characters (default TQ5; one not beginning TQ is no controller)\n"
           "  --model-code N      identify reply's model code 0..255 (5: RZ)\n"
           "  --identity-flags N  identify reply's flags byte 0..255 (its character 27 \"1\": a TQ30L)\n"
           "  --name TEXT         the controller's name, at most 18 characters (default \"TQ8 simulator\")\n"
           "  --alarms            the controller reports alarms (ADB-141)\n"
           "  --erased-alarms     the alarms' RES_BITs and LCD messages are erased EEPROM (0xFF bytes)\n"
           "  --slaves MASK       slave units 100..103 on line, bits 0..3 (ADB-142; default 0)\n"
           "  --plc-stopped       the controller's PLC does not run\n"
           "  --clear-restarts    the clear command restarts the controller, which answers nothing\n"
           "  --blank-memory XX   nothing was ever written: no preset alarms, limits, schedules, LCD\n"
           "                      screen or trends, and what nothing wrote reads as byte XX (00 or FF)\n"
           "  --system-written-by X.YY[Y]  the system parameters were last written by this\n"
           "                      firmware: the bytes later firmware added (EE 29, 40..48 and 55, 56 of\n"
           "                      2.00; 57 of 2.09; 58, 59 of 2.10; 86, 88 of 2.21) read FF, never written\n"
           "  --clear N           apply the factory clear of section code N (1..255) at start\n"
           "                      (repeatable, in order)\n"
           "  --clock-offset MIN  the controller's clock runs this many minutes off the PC's\n"
           "  --log-frames        print every frame the simulator receives\n"
           "  --log-writes        print every change the simulated devices accepted\n"
           "  --point NAME-N=V    the controller's object starts with value V (NAME: AI BI AO BO ADF ADI\n"
           "                      ADB RES_FLT TIMER RMT; N one-based), for example --point ADB-5=12\n"
           "  --fault KIND[,WHICH][,once][,echo=FORM]\n"
           "                      spoil the replies to some frames, to rehearse a failing controller\n"
           "                      (repeatable; the first rule that picks a frame applies). KIND:\n"
           "                        nreply=CC  an \"N\" reply with the hexadecimal code CC instead\n"
           "                        silence    no reply at all\n"
           "                        partial    the first half of the reply, without its CR\n"
           "                        checksum   the reply with a wrong checksum\n"
           "                        ff         a 0xFF byte before the reply\n"
           "                        noise      noise characters before the reply\n"
           "                        trailing   noise characters after the reply\n"
           "                        late=MS    the reply unchanged, MS milliseconds late\n"
           "                                   (late=MS,overtaken: on the serial line the replies to\n"
           "                                   later frames do not wait for it)\n"
           "                        empty      an empty reply line (on the relay pages the pair \"[]\")\n"
           "                        cr8d       a 0x8D byte (a CR with bit 7 set) before the reply's CR\n"
           "                        bare       a bare \"A\" CR instead of the reply\n"
           "                                   (on the relay pages \"[A]\")\n"
           "                        aline      a line \"A\" CR ahead of the reply\n"
           "                        nul        a NUL byte after the reply's first character\n"
           "                        short=N    the reply's first N data bytes, with a checksum that fits\n"
           "                        previous   the reply to the frame before (a late reply taken for\n"
           "                                   the next frame's)\n"
           "                        overlong   a line of 10 KB beginning \"A\" instead, whose first 254\n"
           "                                   characters carry a right checksum\n"
           "                        overlong300  the same line in 300 characters (on the relay pages\n"
           "                                   a pair that closes within the page's first 1000)\n"
           "                        long=N     the reply's data run on to a line of N characters\n"
           "                                   (4..254, its CR not counted) whose checksum fits\n"
           "                        lost       the frame never reaches the controller: it neither acts\n"
           "                                   on it nor answers (the line may still echo it)\n"
           "                      WHICH (default every frame):\n"
           "                        prefix=TEXT   frames that begin with TEXT, such as prefix=>FF1E73\n"
           "                        command=TEXT  frames whose command and data begin with TEXT (09, 1E6B)\n"
           "                        every=N       every N-th frame (N, 2N, 3N, ...)\n"
           "                        nth=N         the N-th frame only\n"
           "                        writes        frames that write (their command begins with 2)\n"
           "                      once: the rule applies to one frame, then no more.\n"
           "                      echo=FORM: the frame comes back before what the rule sends, as\n"
           "                      --serial-echo FORM brings it (echo=latenul=2: the frame two\n"
           "                      before's; echo=random=SEED: damaged, drawn from SEED and the\n"
           "                      count of frames seen)\n"
           "                      Example: --fault nreply=EE,command=2E --fault silence,every=5\n"
           "                      (nreply=EE,writes: a meter or controller that wants a higher access level)\n"
           "  --plc-load N=FILE   PLC-N (1..3) starts with the program of the section file FILE\n"
           "                      (\"LOGIC.INI\" layout)\n"
           "  --plc-dump N=FILE   write PLC-N's program to FILE in the same layout when stopped\n"
           "  --plc-echo          answer block writes as the local emulator does (the data echoed)\n"
           "  --plc-refuse-write N  refuse every write of block N (1..400)\n"
           "  --plc-wrong-result-type  answer block 1's result read with another type\n"
           "  --help              this text\n";
}

// Returns false at the first bad argument with the reason in `error`; `options` then still holds
// what the arguments before it set, so it should not be used. A single-valued option given twice
// keeps the last value, while the repeatable ones append to their lists in command-line order.
bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& options, std::string& error) {
    // The two ports get their defaults before the loop so that an option can replace them.
    // Everything else starts from what the caller's `options` already holds.
    options.transports.emulatorPort = 4242;
    options.transports.httpPort = 8080;
    // Element 0 is read as an option like the rest, so the program's name must not be in `args`.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as this option's value. It advances the loop's own index,
        // captured by reference; otherwise the value would be read again as an option. A value may
        // begin with "-", which "--clock-offset -30" depends on.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // Fetches and checks a number in one step. Both ways to fail have already set `error`, so
        // callers just return false. `out` changes only on success.
        auto number = [&](int low, int high, int& out) {
            std::string text;
            if (!value(text)) return false;
            if (!ParseInt(text, low, high, out)) {
                error = "bad number for " + arg + ": " + text;
                return false;
            }
            return true;
        };
        // Accepts "!" to "~": the space, control characters, DEL and bytes above 0x7F are refused.
        // Those high bytes fail one of the two comparisons whether char is signed or not.
        auto character = [&](char& out) {
            std::string text;
            if (!value(text)) return false;
            if (text.size() != 1 || text[0] <= ' ' || text[0] > '~') {
                error = arg + " takes one printable character";
                return false;
            }
            out = text[0];
            return true;
        };
        auto firmware = [&](int& out) {
            std::string text;
            if (!value(text)) return false;
            // A negative result marks text that is no version. It is stored in `out` before the
            // test, so `out` is meaningful only when the lambda returns true.
            out = ParseFirmwareText(text);
            if (out < 0) {
                error = "bad firmware version: " + text + " (expected X.YY or X.YYY)";
                return false;
            }
            return true;
        };

        // Does not end the loop: the arguments after it are still checked, and a bad one makes the
        // call fail even though help was asked for.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--emulator-port") {
            if (!number(0, 65535, options.transports.emulatorPort)) return false;
        } else if (arg == "--http-port") {
            if (!number(0, 65535, options.transports.httpPort)) return false;
        } else if (arg == "--no-emulator") {
            options.transports.emulator = false;
        } else if (arg == "--no-http") {
            options.transports.http = false;
        } else if (arg == "--serial") {
            options.transports.serial = true;
        } else if (arg == "--pace") {
            options.transports.pace = true;
        } else if (arg == "--serial-echo") {
            // The one option whose value may be left out. The next argument counts as the form
            // only if it does not begin with "-", so "--serial-echo --pace" gives a clean echo and
            // then reads --pace as an option.
            options.transports.echo = EchoForm::Clean;
            if (i + 1 < args.size() && !args[i + 1].starts_with("-")) {
                const std::optional<EchoSpec> form = EchoFormNamed(args[++i]);
                if (!form) {
                    error = "--serial-echo takes " + EchoFormNames() + ": " + args[i];
                    return false;
                }
                options.transports.echo = *form;
            }
        } else if (arg == "--chatter") {
            std::string text;
            if (!value(text)) return false;
            const std::size_t comma = text.find(',');
            LineChatter chatter;
            // Without a comma, substr(0, npos) is the whole text and the address keeps the default
            // of LineChatter. "500,9" sets 500 ms and address 9, while "500," fails because an
            // empty address is no number.
            if (!ParseInt(text.substr(0, comma), 1, 60000, chatter.periodMs) ||
                (comma != std::string::npos && !ParseInt(text.substr(comma + 1), 1, 254, chatter.address))) {
                error = "bad --chatter " + text + " (expected MS 1..60000, then ,ADDRESS 1..254 or nothing)";
                return false;
            }
            options.transports.chatter = chatter;
        } else if (arg == "--firmware") {
            if (!firmware(options.controller.firmware)) return false;
        } else if (arg == "--model-letter") {
            char letter = 0;
            if (!character(letter)) return false;
            // Writes the same field as --model, so whichever of the two comes later wins.
            options.controller.model = std::string("TQ") + letter;
        } else if (arg == "--hardware") {
            if (!character(options.controller.hardware)) return false;
        } else if (arg == "--address") {
            if (!number(1, 255, options.controller.busAddress)) return false;
        } else if (arg == "--dual-core") {
            options.controller.dualCore = true;
        } else if (arg == "--second-core-off") {
            options.controller.secondCoreOff = true;
        } else if (arg == "--loaded-protocols") {
            // Read into an int because number() fills an int; the limit of 255 makes the cast to a
            // byte lossless. --memories below does the same.
            int bits = 0;
            if (!number(0, 255, bits)) return false;
            options.controller.loadedProtocols = static_cast<std::uint8_t>(bits);
        } else if (arg == "--no-usb-debugger") {
            options.controller.usbDebugger = false;
        } else if (arg == "--meters") {
            options.meters = true;
        } else if (arg == "--field-device") {
            std::string text;
            if (!value(text)) return false;
            const bool off = text.ends_with(",off");
            int address = 0;
            // The 4 is the length of ",off". "12,off" is stored as the pair (12, false), whose
            // second part says whether the device is on line.
            if (!ParseInt(off ? text.substr(0, text.size() - 4) : text, 1, 255, address)) {
                error = "bad --field-device " + text + " (expected N or N,off with N 1..255)";
                return false;
            }
            options.fieldDevices.emplace_back(address, !off);
        } else if (arg == "--field-value") {
            std::string text;
            if (!value(text)) return false;
            SimFieldValue field;
            if (!ParseFieldValue(text, field)) {
                error = "bad --field-value " + text + " (expected A/C-N=VALUE, such as 12/1-7=21.5)";
                return false;
            }
            options.fieldValues.push_back(field);
        } else if (arg == "--memories") {
            int memories = 0;
            if (!number(0, 255, memories)) return false;
            options.controller.fittedMemories = static_cast<std::uint8_t>(memories);
        } else if (arg == "--expanded-remotes") {
            options.controller.expandedRemotes = true;
        } else if (arg == "--memory-map") {
            // Nine decimal bytes, as the memory-sharing dialog writes them at EEPROM 32250.
            std::string text;
            if (!value(text)) return false;
            std::array<std::uint8_t, 9> map{};
            std::size_t count = 0;
            std::size_t at = 0;
            // Reads up to nine values. std::min turns a missing comma into the end of the text, so
            // after the last value `at` is one past text.size(), which is how the check below
            // knows that nothing is left over. An empty or bad value breaks out with `count` short
            // of nine.
            for (; count < map.size() && at <= text.size(); ++count) {
                const std::size_t comma = std::min(text.find(',', at), text.size());
                int byte = 0;
                if (!ParseInt(text.substr(at, comma - at), 0, 255, byte)) break;
                map[count] = static_cast<std::uint8_t>(byte);
                at = comma + 1;
            }
            // Eight values stop with `count` at 8. With ten values, or nine and a trailing comma,
            // `count` reaches 9 but `at` still lies within the text, so both are refused too.
            if (count != map.size() || at <= text.size()) {
                error = "--memory-map takes nine bytes 0..255 separated by commas: " + text;
                return false;
            }
            options.controller.memoryMap = map;
        } else if (arg == "--model") {
            std::string text;
            if (!value(text)) return false;
            // Exactly three, since other code reads the third character as the model letter, as
            // Controller::KeepsModbusFormats does.
            if (text.size() != 3) {
                error = "--model takes three characters";
                return false;
            }
            options.controller.model = text;
        } else if (arg == "--model-code") {
            if (!number(0, 255, options.controller.modelCode)) return false;
        } else if (arg == "--identity-flags") {
            if (!number(0, 255, options.controller.identityFlags)) return false;
        } else if (arg == "--name") {
            std::string text;
            if (!value(text)) return false;
            if (text.size() > 18) {
                error = "--name takes at most 18 characters";
                return false;
            }
            options.controller.name = text;
        } else if (arg == "--alarms") {
            options.controller.alarms = true;
        } else if (arg == "--erased-alarms") {
            options.controller.erasedAlarms = true;
        } else if (arg == "--slaves") {
            // One bit for each of four units, so 15 is all of them and 5 (binary 0101) is units
            // 100 and 102.
            if (!number(0, 15, options.controller.slaveUnits)) return false;
        } else if (arg == "--plc-stopped") {
            options.controller.plcRunning = false;
        } else if (arg == "--blank-memory") {
            std::string text;
            if (!value(text)) return false;
            // Compared as text, so only these three spellings pass; "0" and "Ff" are refused. Past
            // this test, anything but "00" means 0xFF.
            if (text != "00" && text != "FF" && text != "ff") {
                error = "--blank-memory takes 00 or FF";
                return false;
            }
            options.controller.blankMemory = static_cast<std::uint8_t>(text == "00" ? 0x00 : 0xFF);
        } else if (arg == "--system-written-by") {
            // Parsed into a local first, so the option's field receives only a valid version.
            int writtenBy = 0;
            if (!firmware(writtenBy)) return false;
            options.controller.systemWrittenBy = writtenBy;
        } else if (arg == "--clear") {
            int code = 0;
            if (!number(1, 255, code)) return false;
            // Order and duplicates are kept, because the clears are applied one after another as
            // given.
            options.controller.clearCodes.push_back(code);
        } else if (arg == "--clear-restarts") {
            options.controller.clearRestarts = true;
        } else if (arg == "--clock-offset") {
            // Either sign is allowed; 527040 minutes are 366 days of 1440 minutes.
            if (!number(-527040, 527040, options.controller.clockOffsetMinutes)) return false;
        } else if (arg == "--log-frames") {
            options.logFrames = true;
        } else if (arg == "--log-writes") {
            options.logWrites = true;
        } else if (arg == "--fault") {
            std::string text;
            if (!value(text)) return false;
            FaultRule rule;
            // ParseFaultRule puts its own message in `error`, so none is added here. The order of
            // the list matters, as the first rule that picks a frame applies.
            if (!ParseFaultRule(text, rule, error)) return false;
            options.faults.push_back(rule);
        } else if (arg == "--plc-load" || arg == "--plc-dump") {
            std::string text;
            if (!value(text)) return false;
            int plc = 0;
            // The PLC number is one digit with "=" right after it, and at least one character of
            // file name must follow. Because the split is at a fixed place, the name may contain
            // "=" or commas. "2=a.ini" is stored as the pair (1, "a.ini"), with the PLC counted
            // from zero; the file is not opened here.
            if (text.size() < 3 || text[1] != '=' || !ParseInt(text.substr(0, 1), 1, kSimPlcCount, plc)) {
                error = "bad " + arg + " " + text + " (expected N=FILE, N 1..3)";
                return false;
            }
            (arg == "--plc-load" ? options.plcLoads : options.plcDumps).emplace_back(plc - 1, text.substr(2));
        } else if (arg == "--plc-echo") {
            options.plcWriteReply = SimPlcWriteReply::Echo;
        } else if (arg == "--plc-refuse-write") {
            int block = 0;
            if (!number(1, kSimPlcBlocks, block)) return false;
            // Block numbers stay one-based, unlike the PLC numbers above. The option can be
            // repeated to refuse several blocks.
            options.plcRefusedBlocks.insert(block);
        } else if (arg == "--plc-wrong-result-type") {
            options.plcWrongResultType = true;
        } else if (arg == "--pw31" || arg == "--pw29") {
            std::string text;
            if (!value(text)) return false;
            PowerMeterConfig meter;
            // The two options share this branch and differ only in the model and in the firmware
            // version the meter is given.
            meter.model = arg == "--pw31" ? PowerMeterModel::Pw31 : PowerMeterModel::Pw29;
            meter.firmware = arg == "--pw31" ? "2.80" : "1.90";
            meter.direct = text.ends_with(",direct");
            // The 7 is the length of ",direct". It is removed before the address is parsed, so an
            // error message shows the text without it.
            if (meter.direct) text.resize(text.size() - 7);
            if (!ParseInt(text, 1, 254, meter.busAddress)) {
                error = "bad " + arg + " " + text + " (expected a bus address 1..254, then ,direct or nothing)";
                return false;
            }
            // Compares with the meters already accepted, so the second direct one is refused
            // wherever it stands. A meter that is not direct passes whatever came before.
            for (const PowerMeterConfig& other : options.powerMeters)
                if (meter.direct && other.direct) {
                    error = "one meter at most is attached directly";
                    return false;
                }
            options.powerMeters.push_back(meter);
        } else if (arg == "--point") {
            std::string text;
            if (!value(text)) return false;
            SimPointPreset preset;
            if (!ParsePointPreset(text, preset)) {
                error = "bad --point " + text + " (expected NAME-N=VALUE, such as ADB-5=12)";
                return false;
            }
            options.points.push_back(preset);
        } else {
            // Everything unmatched ends here, including a stray word without dashes and a value
            // given to an option that takes none.
            error = "unknown option: " + arg;
            return false;
        }
    }
    return true;
}
