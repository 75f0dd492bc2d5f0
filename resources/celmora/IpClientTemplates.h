#pragma once
// Dialog templates of the GTW7 gateway's IP client: the socket dialog
// (IPclientSockets) and the remote points dialog (IPclientRemotePoints); their
// control ids and the item lists of their combo boxes.

#include <string>
#include <vector>

enum : int {
    // shared by both dialogs
    IDC_IP_SOCKET = 2760,   // socket list
    IDC_IP_PROTOCOL = 2827, // "None (NULL)", "BACnet IP", "Modbus TCP"
    IDC_IP_PREVIOUS = 1197,
    IDC_IP_NEXT = 1198,
    IDC_IP_INFO = 2834,

    // IPclientSockets
    IDD_IP_CLIENT_SOCKETS = 435,
    IDC_IPS_ADDRESS = 2828,
    IDC_IPS_PORT = 2829,
    IDC_IPS_RETRY = 2830,
    IDC_IPS_ID = 2831,
    IDC_IPS_SAVE = 2832,
    IDC_IPS_READ = 2833,
    IDC_IPS_DOCUMENT = 2834,
    IDC_IPS_NETWORK = 2854,
    IDC_IPS_USE_NETWORK = 2855,
    IDC_IPS_NETWORK_CAPTION = 2856,

    // IPclientRemotePoints
    IDD_IP_CLIENT_POINTS = 433,
    IDC_IPP_POINT = 2843,
    IDC_IPP_CHANNEL = 2844,
    IDC_IPP_TYPE = 1347,
    IDC_IPP_QUANTITY = 2761,
    IDC_IPP_FORMAT = 1348,
    IDC_IPP_ORDER = 1349,
    IDC_IPP_FORMAT_CAPTION = 2866,
    IDC_IPP_ORDER_CAPTION = 2867,
    IDC_IPP_ZERO_BASE = 2868,
    IDC_IPP_READ = 2847,
    IDC_IPP_WRITE_CHANGES = 2842,
    IDC_IPP_FIRST = 2851,
    IDC_IPP_LAST = 2852,
    IDC_IPP_PREV_GROUP = 2853,
    IDC_IPP_NEXT_GROUP = 2356,
    IDC_IPP_COPY = 2854,
    IDC_IPP_DELETE = 2861,
    IDC_IPP_EDIT_SOCKETS = 2835,
    IDC_IPP_VALUE = 2837,
    IDC_IPP_COMMAND_WRITE = 2838,
    IDC_IPP_OVERRIDE = 2864,
    IDC_IPP_AUTO = 2865,
    IDC_IPP_ON_LINE = 2833,
    IDC_IPP_CLEAR_STATISTICS = 1461,
    IDC_IPP_MODBUS_CLIENT = 2856,
    IDC_IPP_BACNET_CLIENT = 2857,
    IDC_IPP_ROLLOVER = 2858,
    IDC_IPP_OFFLINE_SET = 2860,
    IDC_IPP_OFFLINE = 2863,
    IDC_IPP_POLLED = 2845,
    IDC_IPP_POLLED_SET = 2855,
    IDC_IPP_CLEAR_ALL = 2850,
    IDC_IPP_DOCUMENT = 2841,
    IDC_IPP_INCLUDE_STATUS = 2846,
    IDC_IPP_EXPORT = 1722,
    IDC_IPP_IMPORT = 2836,
    IDC_IPP_SAVE_TO_DISK = 2840,
    IDC_IPP_RESTORE_FROM_DISK = 2839,
};

const std::vector<std::string>& IpProtocolItems(); // the protocol list of both dialogs
const std::vector<std::string>& IpBacnetTypeItems(); // "Analog input" .. "BACnet/IP -- NULL:INVALID:disabled"
const std::vector<std::string>& IpModbusTypeItems(); // "Modbus-TCP -- NULL:INVALID:disabled", "(1)  READ_COIL" ..
const std::vector<std::string>& IpNoneTypeItems();   // "NULL (no master protocol selected)"

void RegisterIpClientTemplates();
