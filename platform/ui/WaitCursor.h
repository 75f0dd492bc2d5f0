#pragma once
// The wait cursor: BeginWaitCursor and EndWaitCursor nest, as the framework counts
// them; the front end shows the hourglass while the count is above zero.

class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();
};

// How many BeginWaitCursor calls are open.
int WaitCursorDepth();

namespace ui {
// +1 begins, -1 ends, 0 shows it again after something else changed the cursor.
void ChangeWaitCursor(int delta);
} // namespace ui
