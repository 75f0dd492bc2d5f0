#pragma once
// Object access: read an object's value and status, write, override or release
// it, and a 16-bit value kept in two byte objects. The wire formats (frames and
// reply decoders) are the pure functions at the end; the routines glue them to
// SendAndWait.
//
// Addressing: every routine sets g_busAddress to the address it is given (as the
// callers expect to find it afterwards), but the frame goes wherever SendAndWait
// sends it: the pinned controller, or the device of a ScopedDeviceAddress that
// the caller holds. A dialog that means another device (the gateway database,
// a module, a meter) opens that scope itself; a stale address passed in never
// redirects a write.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "link/Tables.h"
#include "platform/io/Numbers.h" // TruncateToInt

// As a fresh program has it: ResetPointAccess puts it back.
struct PointAccessState {
    // Bit 1 of the status byte of the last AO read; cleared by every other analog read.
    std::uint8_t aoAutoFlag = 0;

    bool operator==(const PointAccessState&) const = default;
};
inline PointAccessState g_pointAccess;
inline std::uint8_t& g_aoAutoFlag = g_pointAccess.aoAutoFlag;

inline void ResetPointAccess() {
    g_pointAccess = {};
}

// Object access results.
enum PointResult : int {
    kPointOk = 0,
    kPointFailed = 1,     // the transaction failed; value and status are left unchanged
    kPointNotDecoded = 20 // REMOTE and raw table reads; types WritePoint does not write
};

// Write modes of WritePoint.
enum WriteMode : int { kWrite = 0, kOverride = 1, kRelease = 2 };

// Reads object `number` (zero-based) of `type`. With noTraffic set only the
// address is stored. RES_FLT below 40 is read as ADF number + 100 unless the
// gateway's own database is addressed; K_BYTE gives the number at once.
int ReadPoint(int noTraffic, int busAddress, int type, int number, float& value, int& status);
int ReadPointValue(int noTraffic, int busAddress, int type, int number, float& value);

// Low byte from ADB number, high byte from ADB number + 1, at g_busAddress. The
// one-argument form cannot say that a read failed (a failed byte counts as 0);
// callers that act on the value use the second form, which leaves `ok` false
// and returns 0 unless both reads succeeded.
int ReadPointWord(int number);
int ReadPointWord(int number, bool& ok);

// Writes (mode 0), overrides (1) or releases (2) an object. Inputs and AO have
// no plain write (mode 0 overrides them); ADI, ADB and TIMER are only written.
int WritePoint(int noTraffic, int busAddress, int type, int number, float value, int mode);

// Whether WritePoint carries the value to an object of the type unchanged: a
// whole number 0..255 for the byte types (BI, BO, ADB), 0..65535 for the word
// types (ADI, TIMER), a finite single-precision value for the float types (AI,
// AO, ADF, RES_FLT). False for types WritePoint does not write.
bool PointHolds(int type, double value);

// ADB number gets the low byte, number + 1 the high byte, at g_busAddress.
// Returns 0 when both writes were accepted, else 1 (both are always tried).
int WritePointWord(int number, int value);

// --- wire formats ---

// The object to ask for: RES_FLT below 40 lives in ADF 100..139 of a controller.
struct ObjectRef {
    int type = 0;
    int number = 0;
};
ObjectRef MapReadTarget(int type, int number, bool gatewayDatabase);

// The query frame of ReadPoint; empty for type 0 (nothing is sent).
std::string ReadPointFrame(int busAddress, int type, int number);

// What an accepted reply means for a type.
struct PointReading {
    int result = kPointFailed; // kPointOk, kPointNotDecoded, or kPointFailed for a reply of another length
    float value = 0;
    int status = 0;
    std::optional<std::uint8_t> aoAutoFlag; // set by analog types
};
PointReading DecodePointReply(int type, const std::string& reply);

// The data bytes the reply to a value query (ReadPointFrame) carries, which the
// object's type fixes; nothing for another frame, or a type without such a reply.
std::optional<int> ValueQueryReplyBytes(std::string_view frame);

// The frame of WritePoint; nothing for a type or mode it does not write.
std::optional<std::string> WritePointFrame(int busAddress, int type, int number, float value, int mode);
