#pragma once
// CqJnameIO: "qJ Name inputs and outputs". Names up to 40 inputs (each analog or
// binary, an analog one with its type and calibration), 40 binary outputs and 10
// analog outputs, ten rows a page; the pages start at 1, 11, 21 and 31. OK sends
// every name given (not the free "   " slots) through the name checker, in order,
// and a name the checker corrected is taken back into its entry.
//
//   CqJnameIO names;
//   names.ResetEntries();                   // every slot free
//   names.m_entries[1].name = "ROOM_TEMP";
//   names.m_entries[1].analog = 1;
//   if (names.DoModal() == IDOK) Use(names.m_entries[1]);

#include <array>
#include <string>

#include "platform/ui/Framework.h"

inline constexpr int kQjInputs = 40;
inline constexpr int kQjAnalogOutputs = 10;
inline constexpr const char* kFreeNameSlot = "   ";

struct QjInputEntry {
    std::string name;
    int analog = 0;           // 1 analog input, 0 binary input
    int aiType = 0;           // analog-input type code 0..23
    float calibration = 0.0f; // multiplier or offset of the type
};

// The four point prefixes of the row labels in a user-interface language:
// analog input, binary input, analog output, binary output.
struct QjLabelPrefixes {
    const char* analogInput;
    const char* binaryInput;
    const char* analogOutput;
    const char* binaryOutput;
};
QjLabelPrefixes LabelPrefixes(int language);

class CqJnameIO : public CDialogEx {
public:
    explicit CqJnameIO(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    void ResetEntries();
    void copyToLocals();
    void copyFromLocals();
    void RefreshPageLabels();
    void OnBnClickedPrevious();
    void OnBnClickedNext();
    void OnBnClickedOk();

    // --- the caller's data ---
    int m_startIdx = 1;                             // first entry of the page: 1, 11, 21, 31
    std::array<QjInputEntry, kQjInputs + 1> m_entries;  // inputs 1..40; entry 0 unused
    std::array<std::string, kQjInputs + 1> m_binaryOutputNames; // outputs 1..40; 0 unused
    std::array<std::string, kQjAnalogOutputs> m_analogOutputNames; // on every page

    // --- fields bound to the ten rows ---
    std::array<std::string, 10> m_pageInputNames;
    std::array<int, 10> m_pageAnalog{};
    std::array<std::string, 10> m_pageOutputNames;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnRowButton(UINT id);
    void OnBnClickedAnalog(int row);
    void OnBnClickedConfig(int row);
    void ShowPage();
};
