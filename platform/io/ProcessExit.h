#pragma once
// Ending the process with an exit code is modelled as an exception that main()
// turns into its return value, so tests can observe an exit without dying.

struct ProcessExit {
    int code;
};

[[noreturn]] void EndProcess(int code);
