#pragma once
// The BACnet device instance a GTW7 gateway serves over IP, as its NVRAM keeps
// it: the identity word at 0 (0xA65A or 0xA55A mark a gateway that keeps the
// instance there), the instance's source at 56 and the instance at 57..58, low
// byte first. The gateway's port settings and the BACnet discovery ranges both
// read and write it, with the gateway's database addressed
// (link/ScopedGatewayDatabase.h).

#include <string>

struct GatewayBacnetId {
    enum Outcome {
        SignatureUnread, // the identity word could not be read
        OtherSignature,  // a gateway that does not keep the instance in NVRAM
        SourceUnread,    // the identity word says it does, but 56..58 could not be read
        Read,
    };
    Outcome outcome = SignatureUnread;
    int source = 0;   // the byte at 56 as stored: 0 last digit of IP, 1 NVRAM, 2 EEPROM of the controller
    int instance = 0; // meaningful only once read
};

// Reads the identity word and, when it marks NVRAM, the source and the instance.
GatewayBacnetId ReadGatewayBacnetId();

// The write of the source and the instance at 56: its count says three bytes and
// four follow (source, instance low, instance high, 0); the gateway takes the
// counted ones.
std::string BacnetIdOverIpFrame(int source, int id);
