/*
 * Moves values between bus devices and remote points: a poll copies a device's object into the
 * point, a write sends a value the other way, and an override hides the polled value without
 * replacing it. A point stores only a bus address, so its device is looked up at each poll or
 * write, and the device's online flag decides whether the value passes.
 */
#include "sim/FieldBus.h"

#include <algorithm>

SimFieldDevice& SimFieldBus::AddDevice(int address, bool online) {
    if (SimFieldDevice* known = Device(address)) {
        SetOnline(address, online);
        return *known;
    }
    SimFieldDevice device;
    device.address = address;
    device.online = online;
    // The struct's defaults count one coming on line, so a device that starts off line has to swap
    // the two counts.
    if (!online) {
        device.offlineEvents = 1;
        device.onlineEvents = 0;
    }
    // A deque's push_back leaves references to existing elements valid, which the references
    // handed out earlier depend on.
    devices_.push_back(device);
    return devices_.back();
}

SimFieldDevice* SimFieldBus::Device(int address) {
    const auto found = std::find_if(devices_.begin(), devices_.end(),
                                    [address](const SimFieldDevice& d) { return d.address == address; });
    return found == devices_.end() ? nullptr : &*found;
}

void SimFieldBus::SetObject(int address, int code, int number, float value) {
    SimFieldDevice* device = Device(address);
    (device ? *device : AddDevice(address)).objects[{code, number}] = value;
}

void SimFieldBus::SetOnline(int address, bool online) {
    SimFieldDevice* device = Device(address);
    if (!device || device->online == online) return;
    device->online = online;
    ++(online ? device->onlineEvents : device->offlineEvents);
}

SimPolledPoint SimFieldBus::Poll(int n, bool modbus) {
    SimRemotePoint& p = Point(n);
    const int address = modbus ? p.slave : p.address;
    const int code = modbus ? p.function : p.code;
    const int number = modbus ? p.reg : p.number;
    bool offline = false;
    // Address 0 or code 0 means unmapped: the point keeps its value and is not reported off line.
    if (address != 0 && code != 0) {
        const SimFieldDevice* device = Device(address);
        if (device && device->online) {
            const auto object = device->objects.find({code, number});
            // An object missing on an on-line device reads 0, not the last polled value.
            p.value = object == device->objects.end() ? 0.0f : object->second;
        } else {
            offline = true; // the value stays as it was last polled
        }
    }
    SimPolledPoint polled;
    polled.value = p.overridden ? p.forced : p.value;
    // Modbus reports one code, off line first, then overridden, then written. Optomux/N2 combines
    // bits: overridden, written and off line give 0x40 | 1 | 0xA0 = 0xE1.
    if (modbus)
        polled.status = offline ? kOfflineBits : p.overridden ? kModbusOverridden : p.written ? kModbusWritten : 0;
    else
        polled.status = (p.overridden ? kOverrideBit : 0) | p.writeCode | (offline ? kOfflineBits : 0);
    return polled;
}

void SimFieldBus::Write(int n, bool modbus, float value) {
    SimRemotePoint& p = Point(n);
    // With the device off line or absent, only the point takes the value, and the next successful
    // poll replaces it.
    if (SimFieldDevice* device = Device(modbus ? p.slave : p.address); device && device->online)
        device->objects[{modbus ? p.function : p.code, modbus ? p.reg : p.number}] = value;
    p.value = value;
    p.writeCode = kWrittenCode;
    p.written = true;
}

void SimFieldBus::Override(int n, float value) {
    SimRemotePoint& p = Point(n);
    p.overridden = true;
    p.forced = value;
}

void SimFieldBus::Release(int n) {
    Point(n).overridden = false;
}

void SimFieldBus::ClearMarks(int n) {
    SimRemotePoint& p = Point(n);
    p.writeCode = 0;
    p.written = false;
}

void SimFieldBus::SetMapping(int n, std::uint8_t fill) {
    SimRemotePoint& p = Point(n);
    p.address = p.code = p.number = fill;
    p.slave = p.function = p.format = fill;
    // Repeats the byte in both halves of the register: 0xFF gives 0xFFFF.
    p.reg = fill * 0x101;
    ClearMarks(n);
}
