#pragma once
// The transports the link's policy rows name (see LinkPolicy.h): the exchange
// and the port routine of each link kind. Only the rows call these.

#include <string>

// The serial line. The line settles for 20 ms after a frame to the controller
// itself; the emulator behind the serial port answers without that wait.
int SerialLineExchange(std::string& frame, std::string& reply, int slaveDelay);
int EmulatorLineExchange(std::string& frame, std::string& reply, int slaveDelay);
// The IP link thread, to the gateway's HTTP relay or to the emulator.
int GatewayRelayExchange(std::string& frame, std::string& reply, int slaveDelay);
int EmulatorIpExchange(std::string& frame, std::string& reply, int slaveDelay);

// The serial port: opened on demand, left alone while the device is on line.
int SerialPortOpenClose(const std::string& portName, int open);
