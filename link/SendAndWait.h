#pragma once
// The one transaction routine: every frame any feature sends goes through it.

#include <string>

// Finishes a private copy of the template (address and checksum), sends it with
// the tries and waits of the current link, checks the reply. Returns 0 when the
// reply was accepted (only then may the caller read it); 1, 4 or the last try's
// code otherwise. The reply always ends in CR.
//
// Two results of 0 carry no data: "A\r" when the last try failed while
// g_ignoreCommErrors is set (the caller asked for failures to pass), and "A\r"
// for a point-label write the controller did not answer while re-indexing.
// A frame that could not be sent because another IP exchange waits gives 4
// with "N00\r": a failure is never reported as a reply.
int SendAndWait(const std::string& frameTemplate, std::string& reply);

// In a command-line run: counts one failed transaction, and ends the process
// with exit code 24 after eight in a row.
void CountCliCommError();

// Addresses another device than the connected controller (the gateway's own
// database, an expansion module, a meter) for the life of the object: while it
// lives, SendAndWait sends to this address instead of the pinned one.
class ScopedDeviceAddress {
public:
    explicit ScopedDeviceAddress(int busAddress);
    ~ScopedDeviceAddress();
    ScopedDeviceAddress(const ScopedDeviceAddress&) = delete;
    ScopedDeviceAddress& operator=(const ScopedDeviceAddress&) = delete;

private:
    int previousOverride_;
    int previousBusAddress_;
};
