/*
 * Keeps the older energy readers away from meters with another register map. The meter is
 * identified once, and that same identity decides the answer and words the refusal, so the message
 * always fits the decision. A meter that gave no identity is refused like a wrong one.
 */
#include "meter/OlderMeterGate.h"

#include "meter/MeterIdentify.h"
#include "meter/SendAndWait.h"
#include "platform/io/TextFile.h"
#include "platform/ui/MessageBox.h"
#include "state/BusAddress.h"

namespace kwatrix {

namespace {

constexpr const char* kServes =
    "\"Ver consumos\" and \"Exportar a Excel\" serve the older meters Pw27 and Pw29 only: they read the energy "
    "registers of their register map.\n\n";

// The device name of the identity, its first four characters, as it can be shown.
std::string DeviceName(const MeterIdentity& identity) {
    // An identity shorter than four characters just gives a shorter name. Bytes outside printable
    // ASCII become question marks, so 'P', 'w', 0x01, '7' shows as "Pw?7".
    std::string name = identity.text.substr(0, 4);
    for (char& c : name)
        if (c < ' ' || c > '~') c = '?';
    return name;
}

} // namespace

std::string OlderMeterRefusal(const std::optional<MeterIdentity>& identity, int busAddress) {
    std::string text = kServes;
    if (!identity)
        text += Format("The meter at bus address %d did not say which it is.", busAddress);
    else if (identity->IsPw31())
        text += Format("The meter at bus address %d is a Pw31: its energy is read with \".Pw31 setup and view \".",
                       busAddress);
    else
        text += Format("The meter at bus address %d identifies itself as \"%s\".", busAddress,
                       DeviceName(*identity).c_str());
    return text + " Nothing was read.";
}

bool IdentifiesAsOlderMeter() {
    const std::optional<MeterIdentity> identity = IdentifyMeter();
    if (identity && identity->IsOlderModel()) return true;
    AfxMessageBox(OlderMeterRefusal(identity, g_busAddress));
    return false;
}

} // namespace kwatrix
