// RADIUS_COMP_CANCEL: a cancel while no compensation is in force leaves the mode cancelled
// and shows the cancel code; the end of an active offset path is not built yet.
#include "radius_comp.h"

#include "handler_support.h"
#include "length_comp.h"
#include "message_list.h"
#include "modal_state.h"
#include "nc_handlers.h"
#include "status_items.h"

namespace {

constexpr int32_t kStatusRadiusComp = 14;
constexpr int32_t kControllerHeidenhain = 25;
constexpr double kDefaultCancelNumber = 40.0;

bool compensationInForce(int32_t mode)
{
    return mode != kRadiusCompCancelled && mode != kRadiusCompCancelPending;
}

} // namespace

RadiusCompState& ncRadiusComp()
{
    static RadiusCompState state;
    return state;
}

long kwRadiusCompCancel(AddressDefinition* address, KeywordDefinition* def)
{
    if (!ncLengthComp().simOptToolComp)
        return 0;
    RadiusCompState& r = ncRadiusComp();
    if (ncInPreScan()) {
        r.lookAheadPrevMode = r.lookAheadMode;
        r.lookAheadCancelSeen = 1;
        r.lookAheadMode = kRadiusCompCancelled;
        return 0;
    }
    ModalState& m = ncModal();
    if (compensationInForce(m.radiusCompMode))
        return ncKeywordNotBuilt(address, def);
    const wchar_t letter = address ? address->letter : L'G';
    r.gText = ncKeywordAsWritten(address, def);
    if (r.gText.size() < 2)
        r.gText = std::wstring(1, letter) + std::to_wstring(static_cast<int>(kDefaultCancelNumber));
    r.radiusText.clear();
    statTouchItem(kStatusRadiusComp);
    if (ncInDisplayingRun() && ncControllerTypeId() != kControllerHeidenhain)
        msgReport(kInfoRadiusCompCancel, 0, 0, kMsgAsInformation);
    return 0;
}
