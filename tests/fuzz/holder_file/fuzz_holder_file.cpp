// Fuzz target of the holder-optimisation result file's reader: any bytes read whole or are
// refused with -1963; what reads is written again and reads back the same.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "analysis/holder_opt.h"
#include "core/engine_state.h"
#include "gui_engine.h"
#include "gui_messages.h"
#include "gui_holder_opt.h"
#include "support/scratch_folder.h"

namespace {

// Compares with plain != and no tolerance, so a number that changes at all between writing and
// reading counts as a difference. Order matters too: the same tools or candidates in another
// sequence are not equal.
bool sameResults(const OptHolderState& a, const OptHolderState& b)
{
    // std::equal gets no end for b, so it relies on both itemOrder ranges having the same length.
    if (a.tools.size() != b.tools.size() || a.marginZ != b.marginZ ||
        !std::equal(std::begin(a.itemOrder), std::end(a.itemOrder), std::begin(b.itemOrder)))
        return false;
    for (size_t i = 0; i < a.tools.size(); ++i) {
        const HolderTool &x = a.tools[i], &y = b.tools[i];
        // The candidate counts must match here, because the loop below indexes y by the size of x.
        if (x.tool != y.tool || x.ownHolder != y.ownHolder || x.candidates.size() != y.candidates.size())
            return false;
        for (size_t j = 0; j < x.candidates.size(); ++j) {
            const HolderCandidate &c = x.candidates[j], &d = y.candidates[j];
            if (c.holder != d.holder || c.name != d.name || c.radius != d.radius || c.required != d.required ||
                c.ownLength != d.ownLength || c.listLength != d.listLength)
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Runs on the first input only; later inputs reuse the started engine and the stored result.
    static const bool started = [] {
        tagGUIPackParams params{};
        params.flags[kFlagQor] = 1;
        return guiInitParamFields(params) == 0 && guiInitDll(1) == 0;
    }();
    if (!started)
        std::abort();
    static TempFolder folder("fuzz-holder-file-");
    static ScratchFile scratch(L"fuzz-holder-file-");
    const long r = guiFileOpenHop(scratch.Write(data, size).c_str());
    if (r != 0 && r != kMsgHolderFileBad)
        std::abort();
    if (r == 0) {
        // This has to be a copy: opening again.hop below refills the state that optHolderData()
        // returns, and a reference would compare that state with itself.
        const OptHolderState first = optHolderData();
        const std::wstring again = folder.file(L"again.hop");
        // The || chain fixes the order: save, reopen, then compare, each step only if the one
        // before succeeded.
        if (optHolderSaveFile(again.c_str()) != 0 || guiFileOpenHop(again.c_str()) != 0 ||
            !sameResults(first, optHolderData()))
            std::abort();
    }
    guiResetMessage(0); // the list would grow with every refused input
    return 0;
}
