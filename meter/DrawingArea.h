#pragma once
// Drawing into a dialog's picture control: the control erases its background
// first; the drawing goes over it in pixels of a width x height picture, shrunk
// alike in both directions where the control is smaller.

#include <functional>

#include "platform/ui/Framework.h"

namespace kwatrix {

void DrawInto(CWnd* area, int width, int height, const std::function<void(CDC&)>& draw);

} // namespace kwatrix
