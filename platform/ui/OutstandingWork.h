#pragma once
// Work on its way that a waiting dialog waits for, where no person is asked: a
// link's request its thread carries, a worker's job. While any is outstanding an
// idle dialog waits for it, and an unattended run does not end it as one waiting
// for a person. Whoever starts such work holds one of these until it is done or
// given up; its end wakes the waits, so that they look again.

class OutstandingWork {
public:
    OutstandingWork();
    ~OutstandingWork();
    OutstandingWork(const OutstandingWork&) = delete;
    OutstandingWork& operator=(const OutstandingWork&) = delete;
};

// Whether any work is outstanding now, on any thread.
bool WorkOutstanding();
