/*
 * Formats already decoded meter values into tab-separated display text, and supplies the
 * addressing, write frame and row decoding for viewing the meter's memory. Nothing here sends or
 * stores anything: a caller picks an area and a segment start, sends frames itself, passes a row's
 * reply to DecodeMemoryRow and hands the bytes to DumpRowText. The memory functions that look up
 * or step by area share one rule, that an unknown area number is treated as area 0, so their
 * tables are not indexed out of bounds.
 */
#include "meter/Pw31Service.h"

#include "link/Frame.h"
#include "platform/io/TextFile.h"

namespace kwatrix {

namespace {

double D(float value) {
    return static_cast<double>(value);
}

int Area(int area) {
    return area >= 0 && area < kMemoryAreas ? area : 0;
}

} // namespace

std::string IdentityPanelText(const MeterIdentity& id) {
    std::string text = id.text;
    // Pads a short identity with spaces, or cuts a long one, so that indexes 0 to 7 below exist
    // whatever the meter sent.
    text.resize(8, ' ');
    // The literals are split after the hex escapes because an escape takes in every hex digit that
    // follows: joined to "as", \xED would swallow the "a" as well.
    return Format("Device ID:\t\t%c%c%c%c\nVersi\xF3" "n:\t\t\t%c%c%c%c\nD\xED" "as en servicio:\t%d", text[0], text[1],
                  text[2], text[3], text[4], text[5], text[6], text[7], id.daysInService);
}

const char* ServiceWeekdayName(int weekday) {
    static const char* const kNames[] = {"Invalido", "Domingo", "Lunes",  "Martes", "Miercoles",
                                         "Jueves",   "Viernes", "Sabado", "Festivo"};
    return weekday >= 0 && weekday <= 8 ? kNames[weekday] : kNames[0];
}

std::string ServiceClockText(const MeterClock& c) {
    return Format("Real time clock and calendar:\t%d:%02d:%02d  %d/%02d/%04d %s", c.hour, c.minute, c.second, c.day,
                  c.month, c.year, ServiceWeekdayName(c.weekday));
}

std::string ThreePhaseText(const std::array<InstantValues, 4>& rows) {
    static const char* const kRows[] = {" PH-1", " PH-2", " PH-3", " Av/Tot"};
    std::string text = "\tV f-n\tV f-f\tAmps\tKW\tKVA\tKVAR\tTHD";
    // The row order is fixed by kRows: entries 0 to 2 are the phases and entry 3 the average or
    // total. Each row takes values 0 to 6, in the order of the heading's columns.
    for (std::size_t r = 0; r < 4; ++r) {
        const InstantValues& v = rows[r];
        text += Format("\n%s\t%1.1f\t%1.1f\t%1.1f\t%1.3f\t%1.3f\t%1.3f\t%1.2f", kRows[r], D(v[0]), D(v[1]), D(v[2]),
                       D(v[3]), D(v[4]), D(v[5]), D(v[6]));
    }
    return text;
}

std::string SummaryText(const InstantSummary& s) {
    return Format("Freq.\t%1.2f Hz\nP.fact.\t%1.2f\nUmbalance.V\t%1.2f %c\nUmbalance.I\t%1.2f %c\nPhase rot. = %d",
                  D(s.frequency), D(s.powerFactor), D(s.voltageUnbalance), '%', D(s.currentUnbalance), '%',
                  s.phaseRotation);
}

std::string CalibrationText(const CalibrationReading& c) {
    return Format("AMPS:\t %1.1f \t %1.1f \t%1.1f\nTCS \t %1.0f \t %1.0f \t% 1.0f\nVAC\t %1.2f calib 1.\nVAC:\t "
                  "%1.1f \t %1.1f \t%1.1f\nInvert\t %d \t %d \t%d",
                  D(c.amps[0]), D(c.amps[1]), D(c.amps[2]), D(c.ctRating[0]), D(c.ctRating[1]), D(c.ctRating[2]),
                  D(c.voltCalibration1), D(c.volts[0]), D(c.volts[1]), D(c.volts[2]), c.invert[0], c.invert[1],
                  c.invert[2]);
}

int InversionBits(const std::array<int, 3>& boxes) {
    // Any nonzero box counts as set, so {1, 0, 1} gives 1 | 0 | 4 = 5.
    return (boxes[0] ? 1 : 0) | (boxes[1] ? 2 : 0) | (boxes[2] ? 4 : 0);
}

std::string EraseEnergyFrame() {
    return Format(">dd1E%02X%02X00cc\r", kTableEraseEnergy, kEraseGuard);
}

const char* MemoryAreaName(int area) {
    static const char* const kNames[kMemoryAreas] = {"PIC", "RAM", "XEE"};
    return kNames[Area(area)];
}

int MemoryAreaLast(int area) {
    static constexpr int kLast[kMemoryAreas] = {1023, 63, 127};
    return kLast[Area(area)];
}

std::optional<std::string> ClampMemoryAddress(int area, int& address) {
    static const char* const kMessages[kMemoryAreas] = {"PIC eeprom 0..1023", "RAM eeprom 0..64",
                                                        "XEE eeprom 0..128"};
    // The address is changed only when it is out of range, so the caller can go on with it either
    // way. In area 0, 1023 passes untouched, while 1024 or -1 becomes 0 and returns the message.
    if (address >= 0 && address <= MemoryAreaLast(area)) return std::nullopt;
    address = 0;
    return kMessages[Area(area)];
}

int StepSegment(int area, int start, bool forward) {
    switch (Area(area)) {
    case 0: {
        // The last full segment starts at 1024 - 64 = 960. Forward from 960 wraps to 0, and back
        // from 0 wraps to 960. Starts that are multiples of 64 stay multiples of 64.
        const int last = 1024 - kSegment;
        if (forward) return start >= last ? 0 : start + kSegment;
        return start <= 0 ? last : start - kSegment;
    }
    // This area's 64 bytes, 0 to 63, fill one segment, so there is nowhere to step.
    case 1: return 0;
    // Two segments cover 0 to 127, so both directions lead to the other one.
    default: return start == 0 ? kSegment : 0;
    }
}

std::string WriteMemoryByteFrame(int busAddress, int area, int address, int value) {
    // Only the first byte carries data, cut to its low eight bits. The count of 1 passed below
    // goes with it, and the remaining bytes just fill up the row.
    const MemoryRow field{static_cast<std::uint8_t>(value), 0x01, 0x02, 0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0F};
    return WriteMemoryFrame(busAddress, area, 1, address, field);
}

std::optional<MemoryRow> DecodeMemoryRow(std::string_view reply) {
    // One leading character comes first, then two hex digits for each byte. Byte i therefore
    // starts at 1 + 2 * i: byte 0 at 1, byte 3 at 7.
    if (!ReplyHolds(reply, 1 + 2 * kMemoryRow)) return std::nullopt;
    MemoryRow row{};
    for (std::size_t i = 0; i < row.size(); ++i)
        row[i] = static_cast<std::uint8_t>(HexToByte(1 + 2 * i, reply));
    return row;
}

std::string DumpRowText(int start, const MemoryRow& b) {
    const int end = start + kMemoryRow - 1;
    std::string text = Format("[%04X-%04X] ", start, end);
    // Four groups of four read b[0] to b[15], so a row must hold at least 16 bytes.
    for (std::size_t group = 0; group < 4; ++group)
        text += Format("\t%02X %02X %02X %02X ", b[4 * group], b[4 * group + 1], b[4 * group + 2], b[4 * group + 3]);
    return text + Format("\t(%04d-%04d)", start, end);
}

std::string SegmentTitle(int area, int start) {
    // Both ranges are inclusive and show the same addresses: start 64 gives [0040-007F] and
    // (64-127).
    return Format("%s [%04X-%04X] Hex. (%d-%d) Decimal", MemoryAreaName(area), start, start + kSegment - 1, start,
                  start + kSegment - 1);
}

std::string MemoryByteText(int area, int address, int value) {
    return Format("%s [0x%04X] = 0x%02X", MemoryAreaName(area), address, value);
}

} // namespace kwatrix
