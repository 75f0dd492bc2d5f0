#pragma once

inline constexpr int kDirectBusAddress = 255; // the directly attached device
inline int g_busAddress = kDirectBusAddress;  // 1..255; ResetConnectionSettings puts it back
