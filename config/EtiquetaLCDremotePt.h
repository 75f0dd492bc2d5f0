#pragma once
// CEtiquetaLCDremotePt: the fifty 8-character labels the controller shows on its
// LCD and uses as the BACnet/MSTP names of RMT-1..50; read and written one by
// one, stepped through, copied with a number increment, listed in
// "LABELS_LCD.TXT", and saved to and restored from "LCD_REMOTO.INI", also as a
// section of a project save and restore.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "config/LcdLabels.h"

#include "device/DeviceDialog.h"

class CEtiquetaLCDremotePt : public CDeviceDialog {
public:
    CEtiquetaLCDremotePt();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;
    void OnCancel() override;

    void ReadFromDevice() override { ReadLcdLabel(); }
    void WriteToDevice() override;
    void SaveToDisk() override;
    void RestoreFromDisk() override;
    void TransferSave() override;

private:
    // False when the fields refused or the controller did not answer; the label then stays.
    bool ReadLcdLabel();
    // Sends all eight bytes; false when the fields refused or a write was refused.
    bool WriteLcdLabel();
    // Label m_number's eight bytes as they are; false when a write was refused.
    bool WriteLcdImage(std::span<const std::uint8_t, kLcdLabelBytes> image);
    void OnPrevious();
    void OnNext();
    void OnErase();
    void CopyLcdLabelNext();
    void DocumentLcdLabels();
    void ShowStatus(const std::string& text);
    // "Error writing to device" once, for the writes of one operation.
    void ReportRefusedWrites();

    // fields bound to the controls
    std::string m_label = "        ";
    int m_number = 1; // 1..50
    int m_autoSave = 0;
    CProgressCtrl m_progress;
    // live state
    bool m_portOpen = false;
    std::array<std::uint8_t, kLcdLabelBytes> m_readBytes{}; // the label the last read got, as held
    int m_refusedWrites = 0;
};
