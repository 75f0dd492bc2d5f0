/*
 * Throws the exit code, so destructors run on the way up.
 */
#include "platform/io/ProcessExit.h"

void EndProcess(int code) { throw ProcessExit{code}; }
