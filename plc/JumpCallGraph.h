#pragma once
// The jump and call graph, the last section of a documentation report: one
// line per block the walk cached, with every jump and call, its target and the
// target's name, the start and end of each subroutine, and at a program end
// whether a jump still leads past it. Reads only the block cache.

#include <functional>
#include <string>

#include "plc/SearchCriteria.h"

class ReportWriter;

using GraphLabelLookup = std::function<std::string(int kind, int number)>;

// Appends the graph to the open report. Lowers a last index past the program
// to 399 and rewrites the cache's subroutine-start marks.
void WriteJumpCallGraph(ReportWriter& report, BlockCache& cache, int language, float firmwareVersion,
                        const GraphLabelLookup& label);
