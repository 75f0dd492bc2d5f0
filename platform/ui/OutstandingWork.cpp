#include "platform/ui/OutstandingWork.h"

#include <atomic>

#include "platform/ui/Desktop.h"

namespace {

std::atomic<int> g_outstanding{0};

} // namespace

OutstandingWork::OutstandingWork() {
    ++g_outstanding;
}

OutstandingWork::~OutstandingWork() {
    --g_outstanding;
    GetDesktop().Wake();
}

bool WorkOutstanding() {
    return g_outstanding.load() > 0;
}
