#pragma once
// Dialog templates of the gateway's IP settings (CIPajustes) and of its e-mail
// fields (CemailServer, CEmailSetup).

enum : int {
    IDD_IP_AJUSTES = 450,
    IDC_IP_READ = 3800,
    IDC_IP_WRITE = 3801,
    IDC_IP_DEFAULTS = 3802,
    IDC_IP_DHCP_CLIENT = 3803,
    IDC_IP_DHCP_SERVER = 3804,
    IDC_IP_VIEW_CURRENT = 3805,
    IDC_IP_STATUS = 3806,
    IDC_IP_HOST_NAME = 3807,
    IDC_IP_EMAIL_SERVER = 3808,
    IDC_IP_EMAIL_1 = 3809, // ..3812: e-mail 1..4
    // IP address, mask, default gateway, primary and secondary DNS: four octets each, then
    // the hidden target sector's four octets
    IDC_IP_OCTETS = 3820, // 3820..3843
    IDC_IP_MAC = 3850,    // 3850..3855
    IDT_IP_GROUPS = 3860, // 3860..3865: the groups' labels

    IDD_EMAIL_SERVER = 451,
    IDC_EMS_MODE = 3870,
    IDC_EMS_SERVER = 3871,
    IDC_EMS_USER = 3872,
    IDC_EMS_PASSWORD = 3873,
    IDC_EMS_SENDER = 3874,
    IDC_EMS_PORT = 3875,
    IDC_EMS_READ = 3876,
    IDC_EMS_SAVE = 3877,
    IDC_EMS_SAVE_DISK = 3878,
    IDC_EMS_RESTORE_DISK = 3879,
    IDC_EMS_DEFAULTS = 3880,
    IDC_EMS_HELP = 3881,

    IDD_EMAIL_SETUP = 452,
    IDC_EML_NUMBER = 3890,
    IDC_EML_TRIGGER = 3891,
    IDC_EML_TO = 3892,
    IDC_EML_CC = 3893,
    IDC_EML_BCC = 3894,
    IDC_EML_HEADER = 3895,
    IDC_EML_BODY = 3896,
    IDC_EML_DYNAMIC = 3897,
    IDC_EML_CHARS_LEFT = 3898,
    IDC_EML_PROGRESS = 3899,
    IDC_EML_READ = 3900,
    IDC_EML_SAVE = 3901,
    IDC_EML_SAVE_DISK = 3902,
    IDC_EML_RESTORE_DISK = 3903,
    IDC_EML_DEFAULTS = 3904,
    IDC_EML_HELP = 3905,
};

// The octet groups of CIPajustes, in the order of their controls.
enum IpGroup : int { kIpAddress, kIpMask, kIpGateway, kIpDns1, kIpDns2, kIpTargetSector, kIpGroups };
constexpr int IpOctetId(int group, int octet) {
    return IDC_IP_OCTETS + 4 * group + octet;
}
