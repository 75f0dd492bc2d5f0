#pragma once
// The bus address that SetFrameChecksum writes into every frame. It belongs to the
// connection settings of each program (Celmora's main window, Kwatrix's meter link);
// it is declared here because the frame module, shared by both programs, reads it.

inline int g_busAddress = 255; // 1..255; 255 is the directly attached device
