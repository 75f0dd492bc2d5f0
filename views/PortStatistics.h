#pragma once
// The controller's per-port communication statistics (table 0x79, pages 0..3):
// the record that keeps the last value of each, the decoding of a page into it,
// and the texts of the statistics panels. Pure functions.

#include <array>
#include <string>

struct PortStatistics {
    std::array<unsigned, 3> usb{}; // packets: total, received OK, received with an error
    std::array<unsigned, 3> com1{};
    std::array<unsigned, 3> com2{};
    std::array<unsigned, 3> com3{};   // COM3 of the RZ model
    std::array<double, 3> scanTime{}; // COM1 or COM2 master: last, current, maximum, in seconds
    // COM2 Opto-22/N2-Bus master
    unsigned optoIndex = 0, optoState = 0, optoSlave = 0, optoRegister = 0, optoObject = 0, optoHdix = 0;
    std::array<unsigned, 2> optoTm{}, optoDr{};
    unsigned optoXp = 0;
    unsigned loopCounter = 0, metasysCos = 0, metasysId = 0;
    // COM1 Modbus RTU master
    unsigned modbusIndex = 0, modbusState = 0, modbusSlave = 0, modbusFunction = 0, modbusIndex2 = 0;
    unsigned modbusWrites = 0;
    std::array<unsigned, 2> usbBridge{}, com1Bridge{}, spiBridge{}; // to COM2: transmitted, received
    std::array<unsigned, 3> spi{}; // SPI (web server): total bytes, packets OK, packets with an error
    unsigned xeepromWrites = 0;

    bool operator==(const PortStatistics&) const = default;
};

// Kept between openings of the statistics dialog, as a fresh program has it:
// ResetPortStatisticsState puts it back.
struct PortStatisticsState {
    PortStatistics portStatistics;
    int portStatisticsPage = 0; // the page the next tick asks for
    int cosTestCount = 0;       // acknowledged change-of-state test frames of the process

    bool operator==(const PortStatisticsState&) const = default;
};
inline PortStatisticsState g_portStatisticsState;
inline PortStatistics& g_portStatistics = g_portStatisticsState.portStatistics;
inline int& g_portStatisticsPage = g_portStatisticsState.portStatisticsPage;
inline int& g_cosTestCount = g_portStatisticsState.cosTestCount;

inline void ResetPortStatisticsState() {
    g_portStatisticsState = {};
}

// Decodes one page of an accepted reply into the record; false (and the record
// unchanged) when the reply is shorter than the page. The loop counter and the
// Metasys values come with firmware 2.58; below they are 0.
bool DecodeStatisticsPage(int page, const std::string& reply, float firmwareVersion, PortStatistics& stats);

// Page 1 carries the RZ model's COM3 when it has 28 data bytes rather than 22.
bool IsLongPortPage(const std::string& reply);

// The panels' texts.
std::string PacketsText(const std::array<unsigned, 3>& packets); // USB, COM1, RZ COM3
std::string SpiPacketsText(const std::array<unsigned, 3>& spi);
// A total of 0 is stored as 1 first, so the shares are of 1.
std::string Com2PacketsText(std::array<unsigned, 3>& com2);
std::string ScanTimeText(const std::array<double, 3>& scanTime);
std::string BridgeText(const std::array<unsigned, 2>& bridge);
std::string ModbusMasterText(const PortStatistics& stats);
std::string OptoMasterText(const PortStatistics& stats);
std::string XeepromText(const PortStatistics& stats);
