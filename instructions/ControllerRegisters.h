#pragma once
// The parameters an instruction dialog keeps in controller registers rather
// than in its block: read once when the dialog opens, written in write mode
// when its user accepts, before the editor writes the block, both at the
// current bus address.
//
//   ControllerRegisters regs;
//   regs.Add(kObjADI, [this] { return Adi(); }, m_reload);   // p-1
//   regs.ReadAll();                     // OnInitDialog
//   if (!regs.WriteAll(*this)) return;  // OnAccept: the dialog has ended

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Framework.h"

// One register on the wire: object type and zero-based number (-1: none).
struct RegisterObject {
    int type = 0;
    int number = -1;
};
// Register `offset` of the run an operand names: ADF, ADI and ADB number n is
// object n - 1 of its kind; RES_FLT-n, which the controller keeps in ADF
// 100..139, is ADF object n + 99. Other kinds, and numbers outside 1..100
// (1..40 for RES_FLT), name none.
RegisterObject KeptRegister(int kind, unsigned number, int offset);

class ControllerRegisters {
public:
    // The register's object number (zero-based), or -1 while the dialog names none.
    using NumberOf = std::function<int()>;
    using ObjectOf = std::function<RegisterObject()>;

    // Registers are written in the order they are added: p-1, p-2, ...
    void Add(int type, NumberOf number, UINT& field);
    void Add(int type, NumberOf number, float& field);
    // A register whose type follows an operand kind; `get` and `set` convert
    // the dialog's field to and from the register's value.
    void Add(ObjectOf object, std::function<float()> get, std::function<void(float)> set);
    void Add(ObjectOf object, float& field);
    void Add(ObjectOf object, UINT& field); // read truncated toward zero, negatives as 0
    // A value read outside low..high counts as a failed read.
    void Add(ObjectOf object, UINT& field, UINT low, UINT high);

    // Reads each named register into its field. One message names those whose
    // read failed: their fields keep the dialog's preset.
    void ReadAll();
    // Writes each named register; one whose read failed only when its field
    // was changed since. The first failed write shows "Error writing p-N",
    // ends the dialog without accepting and gives false.
    bool WriteAll(CDialog& dialog);

private:
    struct Register {
        ObjectOf object;
        std::function<float()> get;
        std::function<void(float)> set;
        bool unread = false;
        float preset = 0;
        std::function<bool(float)> accepts = {}; // empty: every value
    };
    std::vector<Register> m_registers;
};
