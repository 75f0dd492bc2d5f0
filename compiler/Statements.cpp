#include "compiler/Statements.h"

int CompileStatement(CompilerState&, TextFile&, TextFile&) {
    return 1;
}
