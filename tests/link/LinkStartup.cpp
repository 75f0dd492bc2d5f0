// The link's own tests run on the link alone: a SimLink installs nothing, and a
// hook the link finds empty is skipped, as in a build without the features.

#include "tests/support/SimLink.h"

void SimLinkStartup() {}
