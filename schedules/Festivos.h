#pragma once
// CFestivos: the controller's 25 holidays HOL-1..25 (day and month in table
// 0x6E). Reads and writes one at a time, limits a day to its month, saves all of
// them to "FESTIVOS.INI" and restores them, and lists them in "DIAS_FESTIVOS.TXT".
// A project save or restore runs it as the section dialog of "FESTIVOS.INI".

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "device/DeviceDialog.h"
#include "device/SectionCodec.h"

inline constexpr int kHolidayCount = 25;

// The frames of holiday index 0..24 (the index as the sub-byte).
std::string HolidayReadFrame(int index);
std::string HolidayWriteFrame(int index, int day, int month);
// Day and month as the controller holds them, and as a read shows them: a day
// above 31 and a month above 12 are 0.
using HolidayBytes = std::array<std::uint8_t, 2>;
std::optional<HolidayBytes> HolidayBytesOfReply(const std::string& reply);
std::pair<int, int> HolidayShown(const HolidayBytes& bytes);
std::optional<std::pair<int, int>> HolidayFromReply(const std::string& reply);
// The day a month allows: April, June, September and November up to 30,
// February up to 29 (in every year); day 0 stays.
int LimitHolidayDay(int day, int month);
// One line of "DIAS_FESTIVOS.TXT".
std::string HolidayListingLine(int number, int day, int month, int language);
// Holiday n's three lines as a save writes them; the bytes a restore writes for
// a record (the day limited to its month).
std::vector<std::string> HolidaySectionLines(int number, const std::pair<int, int>& shown);
HolidayBytes HolidayWrittenBytes(const std::pair<int, int>& record);
// "FESTIVOS.INI": each holiday as a read shows it (day above 31, month above 12
// as 0). A holiday on no date (month 0: not in use, or day 0) is an unused slot;
// one in use on a day its month lacks (31 April) is written back limited to the
// month, which the save names.
extern const SectionCodec kHolidayCodec;

class CFestivos : public CDeviceDialog {
public:
    CFestivos();

    BOOL OnInitDialog() override;
    void OnCancel() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;
    void TransferSave() override { SaveToDisk(); }
    void SaveToDisk() override;
    void RestoreFromDisk() override;

private:
    bool ReadHoliday();
    bool WriteHoliday();
    void Step(int step);
    void DocumentHolidays();
    void SelectFirst();

    void OnRead() { ReadHoliday(); }
    void OnSave() { WriteHoliday(); }
    void OnErase();
    void OnPrevious() { Step(-1); }
    void OnNext() { Step(1); }
    void OnSaveToDisk() { SaveToDisk(); }
    void OnRestoreFromDisk() { RestoreFromDisk(); }
    void OnDocument() { DocumentHolidays(); }

    int m_holidayNumber = 1;
    int m_day = 0;
    int m_month = -1;
    int m_readDay = 0;
    int m_readMonth = -1;
    HolidayBytes m_readBytes{}; // of the last read that was answered
};
