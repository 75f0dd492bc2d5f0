/*
 * Mirrors a controller's two-line display in a dialog and passes key presses back to it. After one
 * check of an EEPROM byte a timer drives the work: each tick reads the first line, then the
 * second, and the second read carries the waiting key. A button only stores its key in
 * m_pendingKey; PollLcdPanel sends and clears it. The timer rests during a poll and is started
 * again at its end, until a failed second line closes the dialog.
 */
#include "config/LCDshow.h"

#include "device/DeviceTexts.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/SystemConfigTemplates.h"
#include "state/Language.h"

namespace {

constexpr UINT kFirstTickMs = 250;
constexpr UINT kPollMs = 500;
constexpr int kLineBytes = 16;
constexpr int kKeyboardByte = 16; // reply characters 33 and 34
constexpr int kI2cLcd = 255;
constexpr int kLcdAddressByte = 16;

const Texts6 kUnsupported = {
    W("Comando para ver LCD no soportado, verifique que la versión instalada sea mayor o igual a 2.51 y que el "
      "control no sea de doble núcleo."),
    "Command to see LCD unsupported, check that the version installed is greater or equal to 2.51 and that "
    "control is not a dual-core device.",
    W("Commande de visualisation du LCD non supportée, vérifiez que la version installée est supérieure ou égale à "
      "2.51 et que le contrôleur n'est pas double cœur."),
    W("Befehl zur LCD-Anzeige nicht unterstützt, prüfen Sie, ob die installierte Version 2.51 oder höher ist und "
      "die Steuerung kein Doppelkern-Gerät ist."),
    W("Comando per vedere il LCD non supportato, verificare che la versione installata sia maggiore o uguale a 2.51 "
      "e che il controllo non sia a doppio core."),
    "Opdracht om het LCD te bekijken niet ondersteund, controleer of de geïnstalleerde versie 2.51 of hoger is en "
    "dat de regelaar geen dubbele kern heeft.",
};

std::string LineOf(const std::string& reply) {
    std::string line;
    for (int i = 0; i < kLineBytes; ++i)
        line += static_cast<char>(HexToByte(ReplyByteOffset(i), reply));
    return line;
}

} // namespace

CLCDshow::CLCDshow() : CDeviceDialog(IDD_LCD_SHOW) {
    ON_COMMAND_RANGE(IDC_LCDV_DEC, IDC_LCDV_ENTER, &CLCDshow::OnKey);
}

BOOL CLCDshow::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    m_pendingKey = 0;
    m_stopped = false;
    std::string reply;
    if (SendAndWait(EepromReadFrame(kLcdAddressByte), reply) != 0 || !ReplyHasBytes(reply, 1)) {
        // Nothing known of the LCD: no message of its own follows a failed read.
        AfxMessageBox(Tr6(kTextReadDevice));
        EndDialog(IDOK);
        return TRUE;
    }
    if (HexToByte(ReplyByteOffset(0), reply) != kI2cLcd) {
        AfxMessageBox(W("El LCD no está habilitdo en el TQ8."));
        EndDialog(IDOK);
        return TRUE;
    }
    StartTimer(kFirstTickMs);
    return TRUE;
}

void CLCDshow::OnKey(UINT id) {
    // The buttons in id order: DEC, INC, I+D, Home, Enter.
    static constexpr int kCodes[] = {kLcdKeyDec, kLcdKeyInc, kLcdKeyIncDec, kLcdKeyHome, kLcdKeyEnter};
    // The index relies on consecutive button ids: Home is the fourth, so index 3 gives code 4,
    // while Enter at index 4 gives 8.
    QueueKey(kCodes[id - IDC_LCDV_DEC]);
}

// A value of 0 means that no key is waiting, so 0 cannot serve as a key code.
void CLCDshow::QueueKey(int key) {
    // A second press before the next poll is dropped.
    if (m_pendingKey == 0) m_pendingKey = key;
}

void CLCDshow::OnTimer(UINT_PTR idEvent) {
    if (idEvent == 1) PollLcdPanel();
}

void CLCDshow::PollLcdPanel() {
    // Stopped first, so that a slow exchange cannot let a second poll start before this one has
    // finished.
    KillTimer(1);
    if (m_stopped) return;
    std::string reply;
    // A failed first line keeps the text it showed last.
    if (SendAndWait(TableReadFrame(kTableLcd, 1, 0), reply) == 0 && ReplyHasBytes(reply, kLineBytes))
        m_firstLine = LineOf(reply);
    // With no key waiting the address is 0 and this is a plain read. The reply needs 17 bytes: 16
    // of text and the keyboard byte at index 16.
    const bool second = SendAndWait(TableReadFrame(kTableLcd, 0, m_pendingKey), reply) == 0 &&
                        ReplyHasBytes(reply, kKeyboardByte + 1);
    int keyboard = 0;
    if (second) {
        m_secondLine = LineOf(reply);
        keyboard = HexToByte(ReplyByteOffset(kKeyboardByte), reply);
    }
    SetDlgItemText(IDC_LCDV_TEXT, Format("%s\n%s", m_firstLine.c_str(), m_secondLine.c_str()));
    if (second) SetDlgItemText(IDC_LCDV_KEYBOARD, Format("Kbd=[0x%02X]", keyboard));
    // Cleared whether or not the read succeeded, so a press is sent at most once.
    m_pendingKey = 0;
    if (!second) {
        // Set before the message box, because the box runs its own message loop and a tick still
        // queued would otherwise poll again.
        m_stopped = true;
        AfxMessageBox(Tr6(kUnsupported));
        EndDialog(IDOK);
        return;
    }
    RearmTimer(kPollMs);
}
