// Where a run starts.
#include "ncdata/exec_start.h"

#include <cmath>

#include "core/program_text.h"
#include "core/run_state.h"
#include "ncdata/program_index.h"

// Holds the one start choice shared by all callers and moves the program cursor to it, or to the
// top when nothing matches.
ExecStart& runExecStart()
{
    static ExecStart start;
    return start;
}

void prgSetExecStart()
{
    const ExecStart& start = runExecStart();
    ProgramText& t = prgText();
    // While the text is loading or absent, the cursor stays where it is.
    if (t.prgTextVersion == kLoadSerialLoading || !prgHasBuffer())
        return;
    int64_t found = -1;
    if (start.selector == 1 && !start.programName.empty())
        found = ncFindProgramByName(start.programName.c_str());
    else if (start.selector == 0 && std::fabs(start.sequenceNumber - kNotSet) > 1e-4)
        found = ncFindProgramByNumber(start.sequenceNumber);
    // Position 0 counts as found; a negative one falls through to the rewind.
    if (found >= 0) {
        t.cursor.cursor = found;
        prgFindBlockBounds();
        prgMakeCursorBlockCurrent();
        return;
    }
    prgRewindToTop(false);
}
