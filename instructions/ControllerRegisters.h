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

class ControllerRegisters {
public:
    // The register's object number (zero-based), or -1 while the dialog names none.
    using NumberOf = std::function<int()>;

    // The register's object type, for dialogs whose operand names it.
    using TypeOf = std::function<int()>;

    // Registers are written in the order they are added: p-1, p-2, ...
    void Add(int type, NumberOf number, UINT& field);
    void Add(int type, NumberOf number, float& field);
    void Add(TypeOf type, NumberOf number, UINT& field);
    void Add(TypeOf type, NumberOf number, int& field);
    void Add(TypeOf type, NumberOf number, float& field);
    // A value read outside low..high counts as a failed read.
    void Add(TypeOf type, NumberOf number, UINT& field, UINT low, UINT high);

    // Reads each named register into its field. One message names those whose
    // read failed: their fields keep the dialog's preset.
    void ReadAll();
    // Writes each named register; one whose read failed only when its field
    // was changed since. The first failed write shows "Error writing p-N",
    // ends the dialog without accepting and gives false.
    bool WriteAll(CDialog& dialog);

private:
    struct Register {
        TypeOf type;
        NumberOf number;
        std::function<float()> get;
        std::function<void(float)> set;
        bool unread = false;
        float preset = 0;
        std::function<bool(float)> accepts;
    };
    void Push(TypeOf type, NumberOf number, std::function<float()> get, std::function<void(float)> set);

    std::vector<Register> m_registers;
};
