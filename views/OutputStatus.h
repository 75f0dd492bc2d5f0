#pragma once
// The binary outputs as the unit panel and the operator panels see them: each
// output's status byte (table 0x6F sub 6: who commands it and whether it is
// overridden) and the override lock of outputs 1..8 (EEPROM byte 32123).

#include <optional>
#include <string>

struct OutputStatus {
    int status = 0; // bit 7 local override, bit 6 through the ports, bits 0..2 the priority level
    int state = 0;  // present state: 0 off, 1 on
    int Priority() const { return status & 0x07; }
    bool LocalOverride() const { return (status & 0x80) != 0; }
    bool CommOverride() const { return (status & 0x40) != 0; }
};

// The status of output index + 1 (zero-based index). The first data byte of the
// reply is the status, the second the state; a failed or short reply gives nothing.
std::string OutputStatusFrame(int index);
std::optional<OutputStatus> DecodeOutputStatus(const std::string& reply);
std::optional<OutputStatus> ReadOutputStatus(int index);

// "LOGIC_OFF__" .. "OPERATE_ON\t" for levels 0..7.
const char* PriorityName(int level);
// "OFF (0)", "ON  (1)"; any other byte as "??? (%d)".
std::string StateName(int state);

// The override lock: the first data byte of the EEPROM read at 32123 (the byte
// itself) is 0x00 while outputs 1..8 cannot be overridden through the ports.
// Nothing when the read fails.
std::optional<bool> ReadOverrideLock();
// Writes 0x00 (locked) or 0xFF (free); whether the controller accepted it.
bool WriteOverrideLock(bool locked);
