#pragma once
// The one transaction routine: every frame any feature sends goes through it.

#include <string>

// Finishes a private copy of the template (address and checksum), sends it with
// the tries and waits of the current link, checks the reply. Returns 0 when the
// reply was accepted (only then may the caller read it); 1, 4 or the last try's
// code otherwise. The reply always ends in CR.
int SendAndWait(const std::string& frameTemplate, std::string& reply);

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
