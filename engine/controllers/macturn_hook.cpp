// The MACTURN hook: an OSP lathe object with VC1-VC999, the lathe word names (TL, BA, BT, SB),
// work rows G15H00 to G15H50 chosen by a whole H, five modal calls a level on at most five
// levels (more are refused with -2029), and CHFC asking for a chamfer at the block's corner.
#include "controllers/macturn_hook.h"

#include <cwchar>

#include "controllers/osp_cnc.h"
#include "controllers/osp_hooks.h"
#include "core/controller_select.h"
#include "core/message_list.h"
#include "core/program_text.h"
#include "handlers/corner_engine.h"
#include "macro/modal_calls.h"
#include "ncdata/block_words.h"

namespace {

constexpr long kControllerMacturn = 19;
constexpr int32_t kMacturnMessageFunction = 33;
constexpr int32_t kMacturnCommons = 999;
constexpr int kMacturnWorkRows = 50;
constexpr int32_t kMacturnModalCalls = 5;  // a level's entries, and the levels

class CNCOspMacturn : public CNCOspBase {
public:
    CNCOspMacturn() : CNCOspBase(kControllerMacturn, L"MACTURN", L"VC", true)
    {
        DeclareName(L"TD");
        commonCount_ = kMacturnCommons;
        lastWorkRow_ = kMacturnWorkRows;
        workRowFormat_ = L"G15H%02d";
        latheConverters_ = true;
        callMessageFunction_ = kMacturnMessageFunction;
    }
    // CHFC: the corner at the end of this block's move becomes a chamfer of the block's L; the
    // rest of the block is read as words.
    void* ExecuteStatement(wchar_t* text, void* data, long flag) override
    {
        if (!text || std::wcsncmp(text, L"CHFC", 4) != 0 || (text[4] >= L'A' && text[4] <= L'Z'))
            return CNCOspBase::ExecuteStatement(text, data, flag);
        ncCornerEngines().chamferRequest = 1;
        ncStatement().ncStatementOutcome = kOspOutcomeConsumed;
        return text + 4;
    }
    void SetModalCallG66(void* word, void* definition) override
    {
        if (macturnModalCall())
            CNCOspBase::SetModalCallG66(word, definition);
    }
    void SetModalCallByGMCode(void* word, void* definition) override
    {
        if (macturnModalCall())
            CNCOspBase::SetModalCallByGMCode(word, definition);
    }

private:
    // Whether the registration fits: five entries on a level, five levels.
    static bool macturnModalCall()
    {
        const ModalCalls& c = ncModalCallStack();
        const ModalCallLevel& level = c.levels[c.ncModalCallLevel];
        int32_t site = 0;
        if (level.count >= kMacturnModalCalls)
            site = 1;
        else if (level.notEntered < level.count && c.ncModalCallTop >= kMacturnModalCalls - 1)
            site = 2; // the call would open a sixth level
        if (site == 0)
            return true;
        ncSuppressModalMotion();
        ncSetErrorBlockText(prgAt(ncCurrentBlockPos()));
        msgReport(kMsgTooManyModalCalls, 0, msgLocation(kMacturnMessageFunction, site), 0);
        return false;
    }
};

const bool g_registered = (cncRegisterControllerHook(kControllerMacturn, hookMacturn), true);

} // namespace

CNCOspBase& macturnObject()
{
    static CNCOspMacturn object;
    return object;
}

long hookMacturn(long request, wchar_t* text, void* value, long number, void* word, void* definition, long)
{
    (void)g_registered;
    return ospDispatch(macturnObject(), request, text, value, number, word, definition);
}
