/*
 * Moves dialog fields to and from controller points through a list of entries, each with one
 * closure for the point's address, one that gets the field and one that sets it. The Add overloads
 * all end in the one that takes these closures, so UINT and float fields travel alike as float.
 * ReadAll marks the entries whose read failed and WriteAll consults that mark, so the read has to
 * come first. Both passes ask for the address afresh, so a register renamed in between is written
 * at its new place.
 */
#include "instructions/ControllerRegisters.h"

#include <algorithm>

#include "device/OperandKinds.h"
#include "link/Points.h"
#include "link/Tables.h"
#include "state/BusAddress.h"

namespace {

constexpr int kEnglish = 1; // register names as the device knows them

} // namespace

RegisterObject KeptRegister(int kind, unsigned number, int offset) {
    constexpr unsigned kDataRegisters = 100;
    constexpr unsigned kResFltInAdf = 40;
    constexpr int kFirstResFltObject = 99; // RES_FLT-n is ADF object n + 99
    const int n = static_cast<int>(number);
    switch (kind) {
    case kObjADF:
    case kObjADI:
    case kObjADB:
        if (number >= 1 && number <= kDataRegisters) return {kind, n - 1 + offset};
        break;
    case kObjResFlt:
        // RES_FLT-1 with offset 0 gives ADF object 100, and RES_FLT-40 gives 139.
        if (number >= 1 && number <= kResFltInAdf) return {kObjADF, n + kFirstResFltObject + offset};
        break;
    default:
        break;
    }
    return {};
}

void ControllerRegisters::Add(int type, NumberOf number, UINT& field) {
    Add([type, number = std::move(number)] { return RegisterObject{type, number()}; }, field);
}

// The field is captured by reference, so it has to outlive this object.
void ControllerRegisters::Add(ObjectOf object, UINT& field) {
    Add(std::move(object), [&field] { return static_cast<float>(field); },
        [&field](float v) { field = static_cast<UINT>(std::max(0, TruncateToInt(v))); });
}

void ControllerRegisters::Add(int type, NumberOf number, float& field) {
    Add([type, number = std::move(number)] { return RegisterObject{type, number()}; }, field);
}

void ControllerRegisters::Add(ObjectOf object, float& field) {
    Add(std::move(object), [&field] { return field; }, [&field](float v) { field = v; });
}

void ControllerRegisters::Add(ObjectOf object, std::function<float()> get, std::function<void(float)> set) {
    m_registers.push_back({std::move(object), std::move(get), std::move(set)});
}

void ControllerRegisters::Add(ObjectOf object, UINT& field, UINT low, UINT high) {
    Add(std::move(object), field);
    // The range test goes onto the entry the line above has just appended, so nothing may be added
    // in between.
    m_registers.back().accepts = [low, high](float v) {
        const int value = TruncateToInt(v);
        return value >= static_cast<int>(low) && value <= static_cast<int>(high);
    };
}

void ControllerRegisters::ReadAll() {
    std::string unread;
    for (Register& r : m_registers) {
        const RegisterObject o = r.object();
        if (o.number < 0) continue;
        float value = 0;
        if (ReadPointValue(0, g_busAddress, o.type, o.number, value) == kPointOk &&
            (!r.accepts || r.accepts(value))) {
            r.set(value);
            continue;
        }
        r.unread = true;
        // The preset is kept so that WriteAll can tell an untouched field from one the user
        // changed.
        r.preset = r.get();
        unread += (unread.empty() ? "" : ", ") + std::string(DocKindName(o.type, kEnglish)) + "-" + std::to_string(o.number + 1);
    }
    if (!unread.empty())
        AfxMessageBox("Could not read from the controller: " + unread +
                      ".\nThe field keeps its value and is written only if you change it.");
}

bool ControllerRegisters::WriteAll(CDialog& dialog) {
    int place = 0;
    for (Register& r : m_registers) {
        // Counted before the skip below, so the message names the place in order of adding: if p-1
        // is skipped and the next write fails, it says p-2.
        ++place;
        const RegisterObject o = r.object();
        if (o.number < 0 || (r.unread && r.get() == r.preset)) continue;
        if (WritePoint(0, g_busAddress, o.type, o.number, r.get(), kWrite) != kPointOk) {
            AfxMessageBox("Error writing p-" + std::to_string(place));
            dialog.EndDialog(IDCANCEL);
            return false;
        }
    }
    return true;
}
