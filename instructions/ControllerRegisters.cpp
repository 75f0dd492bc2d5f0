#include "instructions/ControllerRegisters.h"

#include <algorithm>

#include "link/Points.h"
#include "plc/OperandKinds.h"
#include "state/BusAddress.h"

namespace {

constexpr int kEnglish = 1; // register names as the device knows them

} // namespace

namespace {

ControllerRegisters::TypeOf Fixed(int type) {
    return [type] { return type; };
}

} // namespace

void ControllerRegisters::Add(int type, NumberOf number, UINT& field) {
    Add(Fixed(type), std::move(number), field);
}

void ControllerRegisters::Add(int type, NumberOf number, float& field) {
    Add(Fixed(type), std::move(number), field);
}

void ControllerRegisters::Add(TypeOf type, NumberOf number, UINT& field) {
    Push(std::move(type), std::move(number), [&field] { return static_cast<float>(field); },
         [&field](float v) { field = static_cast<UINT>(std::max(0, TruncateToInt(v))); });
}

void ControllerRegisters::Add(TypeOf type, NumberOf number, int& field) {
    Push(std::move(type), std::move(number), [&field] { return static_cast<float>(field); },
         [&field](float v) { field = TruncateToInt(v); });
}

void ControllerRegisters::Add(TypeOf type, NumberOf number, float& field) {
    Push(std::move(type), std::move(number), [&field] { return field; }, [&field](float v) { field = v; });
}

void ControllerRegisters::Push(TypeOf type, NumberOf number, std::function<float()> get,
                               std::function<void(float)> set) {
    Register r;
    r.type = std::move(type);
    r.number = std::move(number);
    r.get = std::move(get);
    r.set = std::move(set);
    m_registers.push_back(std::move(r));
}

void ControllerRegisters::Add(TypeOf type, NumberOf number, UINT& field, UINT low, UINT high) {
    Add(std::move(type), std::move(number), field);
    m_registers.back().accepts = [low, high](float v) {
        const int value = TruncateToInt(v);
        return value >= static_cast<int>(low) && value <= static_cast<int>(high);
    };
}

void ControllerRegisters::ReadAll() {
    std::string unread;
    for (Register& r : m_registers) {
        const int number = r.number();
        if (number < 0) continue;
        float value = 0;
        if (ReadPointValue(0, g_busAddress, r.type(), number, value) == kPointOk &&
            (!r.accepts || r.accepts(value))) {
            r.set(value);
            continue;
        }
        r.unread = true;
        r.preset = r.get();
        unread += (unread.empty() ? "" : ", ") + std::string(DocKindName(r.type(), kEnglish)) + "-" + std::to_string(number + 1);
    }
    if (!unread.empty())
        AfxMessageBox("Could not read from the controller: " + unread +
                      ".\nThe field keeps its value and is written only if you change it.");
}

bool ControllerRegisters::WriteAll(CDialog& dialog) {
    int place = 0;
    for (Register& r : m_registers) {
        ++place;
        const int number = r.number();
        if (number < 0 || (r.unread && r.get() == r.preset)) continue;
        if (WritePoint(0, g_busAddress, r.type(), number, r.get(), kWrite) != kPointOk) {
            AfxMessageBox("Error writing p-" + std::to_string(place));
            dialog.EndDialog(IDCANCEL);
            return false;
        }
    }
    return true;
}
