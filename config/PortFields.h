#pragma once
// The fields of a controller's serial port in a dialog, as the system parameters
// (COM1, COM2) and the dual core's COM3 show them: the port's address, baud rate,
// stop bits, parity and protocol, and the refusal of a protocol the port cannot
// run.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Framework.h"
#include "state/Language.h"

// A number typed in a field, refused outside low..high.
void DDX_BoundedInt(CDataExchange* pDX, int id, int& value, int low, int high);

// The items of a drop-down list, in order.
void FillCombo(CWnd& dialog, int id, const std::vector<std::string>& items);

struct SerialPortIds {
    int address, baud, stop, parity, protocol;
};
struct SerialPortFields {
    int& address;
    int& baud;
    int& stop;
    int& parity;
    int& protocol;
};
void DDX_SerialPort(CDataExchange* pDX, const SerialPortIds& ids, const SerialPortFields& fields, int addressLow,
                    int addressHigh);

// A protocol the port cannot run (`refusal` names why; none: it can) falls back
// to protocol 1, shown at once, and the reason is told. True when it was refused.
bool RefuseProtocol(CWnd& dialog, int& protocol, const Texts6* refusal,
                    const std::function<void(const std::string&)>& tell);
