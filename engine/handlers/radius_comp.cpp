// The cancels of cutter-radius and nose-radius compensation: a cancel while no compensation
// is in force leaves the mode cancelled and shows the cancel code; the end of an active
// offset path is not built yet.
#include "handlers/radius_comp.h"

#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/status_items.h"
#include "handlers/handler_support.h"
#include "handlers/length_comp.h"
#include "handlers/nc_handlers.h"

namespace {

constexpr int32_t kStatusRadiusComp = 14;
constexpr int32_t kControllerHeidenhain = 25;
constexpr int kDefaultCancelNumber = 40;

enum class CancelKind { Radius, RadiusSeicos, NoseRadius };

// A pending cancel counts as not in force, so a second cancel in that state takes the status path
// below instead of the not-built return.
bool compensationInForce(int32_t mode)
{
    return mode != kRadiusCompCancelled && mode != kRadiusCompCancelPending;
}

// Outside a displaying run nothing is sent. For controller type 25 only the plain radius cancel
// stays silent; the Seicos and nose-radius kinds still report.
bool sendsInformation(CancelKind kind)
{
    if (!ncInDisplayingRun())
        return false;
    return kind != CancelKind::Radius || ncControllerTypeId() != kControllerHeidenhain;
}

long cancelCompensation(AddressDefinition* address, KeywordDefinition* def, CancelKind kind)
{
    if (!ncLengthComp().simOptToolComp)
        return 0;
    RadiusCompState& r = ncRadiusComp();
    // The pre-scan touches only the look-ahead fields and returns before the modal check, the
    // status texts and the message.
    if (ncInPreScan()) {
        if (kind != CancelKind::RadiusSeicos) {
            // Must run before lookAheadMode is overwritten below, or the mode in force before the
            // cancel is lost.
            r.lookAheadPrevMode = r.lookAheadMode;
            r.lookAheadCancelSeen = 1;
        }
        r.lookAheadMode = kRadiusCompCancelled;
        return 0;
    }
    // Leaves before any text changes, so the status keeps showing the active compensation.
    if (compensationInForce(ncModal().radiusCompMode))
        return ncKeywordNotBuilt(address, def);
    r.gText = ncKeywordAsWritten(address, def);
    // A text of one letter or none carries no number: with a null address it becomes G40.
    if (r.gText.size() < 2)
        r.gText = std::wstring(1, address ? address->letter : L'G') + std::to_wstring(kDefaultCancelNumber);
    if (kind != CancelKind::NoseRadius)
        r.radiusText.clear();
    statTouchItem(kStatusRadiusComp);
    if (sendsInformation(kind))
        msgReport(kind == CancelKind::NoseRadius ? kInfoNoseRCompCancel : kInfoRadiusCompCancel, 0, 0, kMsgAsInformation);
    return 0;
}

} // namespace

RadiusCompState& ncRadiusComp()
{
    static RadiusCompState state;
    return state;
}

long kwRadiusCompCancel(AddressDefinition* address, KeywordDefinition* def)
{
    return cancelCompensation(address, def, CancelKind::Radius);
}

long kwRadiusCompCancelSeicos(AddressDefinition* address, KeywordDefinition* def)
{
    return cancelCompensation(address, def, CancelKind::RadiusSeicos);
}

// Unlike the two radius cancels, this one leaves radiusText as it was.
long kwNoseRCompCancel(AddressDefinition* address, KeywordDefinition* def)
{
    return cancelCompensation(address, def, CancelKind::NoseRadius);
}
