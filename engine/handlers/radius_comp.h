// Cutter-radius and nose-radius compensation keywords: the mode the look-ahead sees and the
// compensation item's status texts. Only the cancel of a compensation that is not in force
// is built; starting and ending an offset path come with the compensation path of the
// motion generator.
#pragma once
#include <cstdint>
#include <string>

struct RadiusCompState {
    int32_t lookAheadMode = 1441;     // the mode as the look-ahead pre-scan sees it
    int32_t lookAheadPrevMode = 1441; // the look-ahead mode before a cancel it met
    int16_t lookAheadCancelSeen = 0;
    std::wstring gText;      // status: the G code of the compensation group, such as G40
    std::wstring radiusText; // status: D number and radius
};
RadiusCompState& ncRadiusComp();

constexpr long kInfoRadiusCompCancel = 9061;
constexpr long kInfoNoseRCompCancel = 9028;
