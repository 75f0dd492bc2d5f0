#pragma once
// Where a start spends its time, for a person who asks: with CELMORA_START_TRACE
// naming a file, each step of a start is appended to it with the seconds since
// the process began. Unset, a step costs one look at a cached flag.

// "[pid] 1.234 s step"; nothing without the setting.
void TraceStartStep(const char* step);
