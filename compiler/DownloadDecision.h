#pragma once
// After a good compile: whether and how its changed sections go to the
// controller. A compile asked for with its download (an automatic run, a
// wizard, the command line's compile and download, or the dialog's option)
// downloads without a question; otherwise the warnings come first and an
// interactive run asks. A download needs firmware 2.68, then the configuration
// registers (DownloadConfig), then the sections (DownloadCompiledSections). A
// compile whose sections were not loaded keeps them pending in "DOWNLOAD.INI".

#include "compiler/CompilerState.h"

inline constexpr float kDownloadFirmware = 2.68f;

void DecideDownload(CompilerState& compiler);
