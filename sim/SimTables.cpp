/*
 * Looks up the handler of a table and sub-block, and fills that registry for a controller.
 * RegisterTables calls one registration member per feature, each adding its rows; Find then serves
 * the lookups.
 */
#include "sim/SimTables.h"

#include <cstdio>
#include <stdexcept>

#include "sim/Controller.h"

std::string RefuseWrite(Controller&, TableAccess&) {
    return std::string(sim_reply::kNotAccepted);
}

void SimTableRegistry::Add(const SimTableHandler& handler) {
    // emplace leaves an existing row alone and reports false, so a second claim on the same pair
    // ends in the exception and never replaces the first.
    if (!rows_.emplace(std::pair{handler.table, handler.sub}, handler).second) {
        char text[64];
        std::snprintf(text, sizeof text, "table 0x%02X sub %d has two handlers", handler.table, handler.sub);
        throw std::logic_error(text);
    }
}

const SimTableHandler* SimTableRegistry::Find(int table, int sub) const {
    // The exact pair wins over the kEverySub row: in table 0x6F, sub 12 finds the SMS row, while
    // an unclaimed sub falls to the stored records.
    if (auto own = rows_.find({table, sub}); own != rows_.end()) return &own->second;
    if (auto every = rows_.find({table, kEverySub}); every != rows_.end()) return &every->second;
    return nullptr;
}

void Controller::RegisterTables() {
    RegisterStoredTables();
    RegisterMemoryTables();
    RegisterAccessTable();
    RegisterStatusTables();
    RegisterIdentityTables();
    RegisterResBitTables();
    RegisterLabelTable();
    RegisterLogicBlockTable();
    RegisterViewTables();
    RegisterPanelTables();
    RegisterModuleTables();
    RegisterRemotePointTables();
    RegisterIpClientTables();
    RegisterScheduleTables();
    RegisterTrendTables();
    RegisterLcdPanelTable();
    RegisterDstTable();
    RegisterSmsTable();
    RegisterWirelessTable();
    RegisterDualCoreLinkTable();
    RegisterGatewayIpTable();
    RegisterGatewayDiagnosticsTables();
    RegisterMstpTables();
    RegisterGatewayDatabase();
}
