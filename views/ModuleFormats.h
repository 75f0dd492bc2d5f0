#pragma once
// What the expansion-module dialogs show: the AUX-F inputs and LED rows, the
// LED pattern that walks along the seven LEDs, the sHX sensor rows and the order
// in which the AUX-C readings are polled. Pure functions.

#include <string>

// Controller objects that mirror the modules (numbers as sent).
inline constexpr int kAdbModulesPresent1 = 1;  // bit n: module at address n + 1 (1..8)
inline constexpr int kAdbAuxCApplied = 3;      // 1, 2, 4 or 8 after new settings of AUX-C module 1..4
inline constexpr int kAdbModulesPresent9 = 5;  // bit n: address n + 9 (9..16)
inline constexpr int kAdbModulesPresent17 = 6; // bit n: address n + 17 (17..24)
inline constexpr int kAdbAuxCAlarms = 12;      // + module 1..4
inline constexpr int kAdbShxHumidity = 37;     // + sensor index 0..7
inline constexpr int kAdbShxFahrenheit = 45;
inline constexpr int kAdbAuxFLeds = 64;       // + module index 0..3
inline constexpr int kAdbAuxFInputsLow = 68;  // inputs 1-8
inline constexpr int kAdbAuxFInputsHigh = 72; // inputs 9-12
inline constexpr int kAdbCommError1 = 100;    // bit n: communication error with address n + 1
inline constexpr int kAdbCommError9 = 130;
inline constexpr int kAdbCommError17 = 131;
inline constexpr int kFirstShxAddress = 17;
inline constexpr int kFirstAuxFAddress = 13;
inline constexpr int kModuleAddresses = 24;

// "EB1..12 = 0000-0000-0000": inputs 1-4, 5-8 and 9-12 left to right, "1" for each set one.
std::string AuxFInputsText(int inputs1to8, int inputs9to12);
// "LED1..7 = 0000-000".
std::string AuxFLedsText(int leds);
// The next LED of the walk 1, 2, 4 .. 64, 1; any other value starts at 1.
int NextLedPattern(int pattern);

// One sHX sensor's row: humidity "%1.0f%", Celsius "%1.1f", Fahrenheit "%1.0f";
// "???" in each while the temperature is 0 (no reading).
struct ShxRow {
    std::string humidity;
    std::string celsius;
    std::string fahrenheit;
};
ShxRow ShxRowText(float humidity, float fahrenheit);

// AUX-C readings: the ADI offset (from 12 (module - 1)) that poll step 0..11 reads:
// phase-to-phase volts first, then phase-to-neutral, circuits A to D, unbalances.
int AuxCReadingOffset(int step);
inline constexpr int kAuxCReadings = 12;
inline constexpr int kAuxCAlarmStep = 12; // the step that reads the alarm bits
