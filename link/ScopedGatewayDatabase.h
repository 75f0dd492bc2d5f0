#pragma once
// The GTW7 gateway's own database for the life of the object: its bus address
// (through the scoped override) and, on IP links, its database page
// (g_gtw7DatabaseMode). Both are put back as they were, so a caller that was
// already in database mode stays in it.

#include "link/SendAndWait.h"
#include "state/Settings.h"

class ScopedGatewayDatabase {
public:
    ScopedGatewayDatabase() : address_(g_gtw7BusAddress), previousMode_(g_gtw7DatabaseMode) {
        g_gtw7DatabaseMode = 1;
    }
    ~ScopedGatewayDatabase() { g_gtw7DatabaseMode = previousMode_; }
    ScopedGatewayDatabase(const ScopedGatewayDatabase&) = delete;
    ScopedGatewayDatabase& operator=(const ScopedGatewayDatabase&) = delete;

private:
    ScopedDeviceAddress address_;
    int previousMode_;
};
