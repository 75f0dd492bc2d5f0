// "BACnet/MSTP discovery in COM1" of the gateway database: the discovery runs
// only while COM1 is BACnet/MSTP, and may have grown the database meanwhile.

#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "remote/BACnetMSTPonLineMACs.h"
#include "remote/GatewayRecord.h"
#include "remote/RemotesGTW7.h"
#include "state/Language.h"

namespace {

const Texts6 kCom1NotBacnetText = {
    W("GTW7/COM1 debe configurarse como BACnet para utilizar esta función."),
    "GTW7/COM1 must be set as BACnet to use this feature.",
    W("GTW7/COM1 doit être défini comme BACnet pour utiliser cette fonction."),
    W("GTW7/COM1 muss als BACnet eingestellt sein, um diese Funktion nutzen zu können."),
    W("GTW7/COM1 deve essere impostato come BACnet per utilizzare questa funzione."),
    "GTW7/COM1 moet zijn ingesteld als BACnet om deze functie te gebruiken.",
};

} // namespace

// Asks the gateway for its port protocols afresh instead of relying on m_com1Protocol, and leaves
// that field as it was.
void CRemotesGTW7::OnMstpDiscovery() {
    // Stays set through the modal discovery and the re-read after it; a report started meanwhile
    // waits up to 26 times 100 ms for it to drop, then gives up as busy.
    m_readInProgress = true;
    EnableButtons(false);
    std::string reply;
    std::optional<GatewayPortProtocols> protocols;
    if (SendAndWait(EepromReadFrame(kGatewayProtocolAddress), reply) == 0)
        protocols = DecodeGatewayProtocols(reply);
    // A failed exchange leaves protocols empty, so discovery starts only on a decoded reply.
    if (protocols && protocols->com1 == kGtwBacnetMstp) {
        CBACnetMSTPonLineMACs discovery;
        discovery.DoModal();
        // The limits are read before the tree is refilled, since discovery may have moved them.
        ReadDatabaseRanges();
        FillRemoteTree();
    } else {
        AfxMessageBox(Tr6(kCom1NotBacnetText));
    }
    EnableButtons(true);
    m_readInProgress = false;
}
