// Table 0x76, the operator LCD: sub 1 reads the first line; sub 0 reads the
// second, takes the key code in its address field (0 none) and adds the
// keyboard byte as data byte 16. The shown screen follows the keys: INC and DEC
// step it, Home goes to the default screen (EE 32), Enter opens the screen's
// first sub-screen. Firmware before 2.51 and the dual core do not know the table.

#include <cstdio>

#include "sim/Controller.h"

namespace {

namespace reply = sim_reply;

constexpr int kLcdTable = 0x76;
constexpr int kFirstFirmware = 2510;
constexpr int kLineBytes = 16;
constexpr int kLastScreen = 80;

enum Key { kDec = 1, kInc = 2, kIncDec = 3, kHome = 4, kEnter = 8 };

std::string Line(const char* format, int value) {
    char text[kLineBytes + 8];
    std::snprintf(text, sizeof text, format, value);
    std::string line(text);
    line.resize(kLineBytes, ' ');
    return line;
}

} // namespace

void Controller::RegisterLcdPanelTable() {
    tables_.Add({.table = kLcdTable,
                 .read = [](Controller& c, const TableAccess& a) { return c.LcdPanelRead(a.sub, a.address); },
                 .write = [](Controller&, TableAccess&) { return std::string(reply::kUnknownCommand); }});
}

std::string Controller::LcdPanelRead(int sub, int key) {
    if (config_.firmware < kFirstFirmware || config_.dualCore) return std::string(reply::kUnknownCommand);
    HexText text;
    if (sub == 1) {
        for (char ch : Line("SCREEN %-9d", lcdScreen_))
            text.Byte(static_cast<std::uint8_t>(ch));
        return MakeReply(text.Text());
    }
    if (sub != 0) return std::string(reply::kOutOfRange);
    switch (key) {
    case kInc:
        lcdScreen_ = lcdScreen_ >= kLastScreen ? 0 : lcdScreen_ + 1;
        break;
    case kDec:
        lcdScreen_ = lcdScreen_ <= 0 ? kLastScreen : lcdScreen_ - 1;
        break;
    case kHome:
        lcdScreen_ = Eeprom(32);
        break;
    case kEnter:
        if (lcdScreen_ < 10) lcdScreen_ = lcdScreen_ * 10 + 1;
        break;
    default: // I+D and no key leave the screen
        break;
    }
    if (key != 0) lcdKey_ = key;
    for (char ch : Line("KEY %-12d", lcdKey_))
        text.Byte(static_cast<std::uint8_t>(ch));
    text.Byte(static_cast<std::uint8_t>(lcdKey_)); // the keyboard byte
    return MakeReply(text.Text());
}
