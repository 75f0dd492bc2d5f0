#pragma once
// CValoresInstantaneos: the live electrical values of a Pw31, polled from a
// window timer: numbers per phase and in total, the tariff, and the gauges and
// bar panels drawn after every poll.

#include "meter/Gauges.h"
#include "platform/ui/Dialog.h"

namespace kwatrix {

class CValoresInstantaneos : public CDialog {
public:
    CValoresInstantaneos();
    ~CValoresInstantaneos() override; // closes the serial port

protected:
    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR idEvent) override;
    void OnPaint() override;

private:
    void Poll();
    void ReadTransformers();
    void ReadInstantBlock(int sub);
    void ReadPowerFactor();
    void ShowValues();
    void ShowTariff();
    void RearmTimer(UINT periodMs);
    void DrawReadings();

    // values the poll fills and the drawing reads
    GaugeReadings m_readings;
    // live state
    bool m_firstPoll = true;
    bool m_polling = false; // a poll waits in a question of the link: a tick meanwhile does nothing
};

} // namespace kwatrix
