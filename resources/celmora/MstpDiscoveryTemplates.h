#pragma once
// Dialog template of the BACnet MS/TP discovery in the gateway's COM1
// (CBACnetMSTPonLineMACs): its control ids and the items of its two lists.

#include <string>
#include <vector>

enum : int {
    IDD_BACNET_MSTP_ONLINE = 426,
    IDC_MSTP_RESULT = 2773,
    IDC_MSTP_PROGRESS = 1158,
    // on-line devices and their names
    IDC_MSTP_REFRESH = 2772,
    IDC_MSTP_EXPORT = 1980,
    IDC_MSTP_CLEAR_PREVIOUS = 2774,
    IDC_MSTP_DISCOVER_DEVICES = 2776,
    IDC_MSTP_DEVICE_NAMES = 2775,
    IDC_MSTP_VENDOR_NAMES = 2783,
    IDC_MSTP_MODEL_NAMES = 2784,
    IDC_MSTP_OPEN_DEVICE_FILES = 2789,
    IDC_MSTP_NAMES_ON_DISCOVERY = 2793,
    IDC_MSTP_REMOVE_ERRORS = 2794,
    IDC_MSTP_MAX_INFO_FRAMES = 2953,
    IDC_MSTP_SET = 2952,
    // point discovery
    IDC_MSTP_USE_MAC = 2778,
    IDC_MSTP_USE_DEVICE_ID = 2779,
    IDC_MSTP_DISCOVERY_ENTRY = 2781,
    IDC_MSTP_ADD_NAME = 2785,
    IDC_MSTP_ADD_VALUE = 2786,
    IDC_MSTP_POINT_DISCOVERY = 2777,
    IDC_MSTP_OPEN_POINT_FILES = 2787,
    // adding points to the gateway's database
    IDC_MSTP_COM1_FIRST = 2782,
    IDC_MSTP_COM1_LAST = 2788,
    IDC_MSTP_POINTS = 2790,
    IDC_MSTP_FROM = 2791,
    IDC_MSTP_TO = 2792,
    IDC_MSTP_REPEAT = 2799,
    IDC_MSTP_GROW = 2803,
    IDC_MSTP_ADD_POINTS = 2780,
    // present value of one object
    IDC_MSTP_COMMAND_MAC = 2795,
    IDC_MSTP_OBJECT_TYPE = 2662,
    IDC_MSTP_INSTANCE = 2797,
    IDC_MSTP_PRIORITY = 1386,
    IDC_MSTP_VALUE = 2796,
    IDC_MSTP_READ_VALUE = 2798,
    IDC_MSTP_PREVIOUS = 1197,
    IDC_MSTP_NEXT = 1198,
    IDC_MSTP_WRITE = 1929,
    IDC_MSTP_WRITE_0 = 2800,
    IDC_MSTP_WRITE_1 = 2801,
    IDC_MSTP_RELINQUISH = 1930,
    IDC_MSTP_ALL_PRIORITIES = 2802,
    // group frames and labels (captions in six languages)
    IDC_MSTP_GROUP_DEVICES = 4260,
    IDC_MSTP_GROUP_POINTS,
    IDC_MSTP_GROUP_ADD,
    IDC_MSTP_GROUP_VALUE,
    IDC_MSTP_LABEL_MAX_INFO,
    IDC_MSTP_LABEL_ENTRY,
    IDC_MSTP_LABEL_COM1,
    IDC_MSTP_LABEL_COM1_TO,
    IDC_MSTP_LABEL_POINTS,
    IDC_MSTP_LABEL_REPEAT,
    IDC_MSTP_LABEL_FROM,
    IDC_MSTP_LABEL_TO,
    IDC_MSTP_LABEL_MAC,
    IDC_MSTP_LABEL_TYPE,
    IDC_MSTP_LABEL_INSTANCE,
    IDC_MSTP_LABEL_PRIORITY,
    IDC_MSTP_LABEL_VALUE,
};

// List 2662: the nine object types.
const std::vector<std::string>& MstpObjectTypeItems();
// List 1386: the BACnet priorities 0..16.
const std::vector<std::string>& MstpPriorityItems();

void RegisterMstpDiscoveryTemplates();
