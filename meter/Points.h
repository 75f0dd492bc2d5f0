#pragma once
// Point access of the meter link: a point read of types 1, 5 and 7 and a type-5
// write, at the bus address given (g_busAddress takes it).

namespace kwatrix {

// 0 with the value; 1 when the transaction failed or the reply is too short for
// its decoding (value unchanged); 20 for a type outside 1..7.
int ReadPoint(int address, int type, int index, float& value);

// 0 written; 1 the transaction failed; 20 for a type outside 1..7, and for the
// types the meters take no writes of (all but 5), which send nothing.
int WritePoint(int address, int type, int index, float value);

} // namespace kwatrix
