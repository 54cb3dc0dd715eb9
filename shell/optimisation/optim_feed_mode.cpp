// The feed mode's name and unit, and the number form of the feed optimisation pages.
#include "optimisation/optim_feed_mode.h"

#include <cwchar>
#include <iterator>

#include "app/app_strings.h"
#include "string_table.h"

namespace {

// Small stateless helpers that give the optimisation pages one common wording of the feed mode and
// one number format, so that text written by one helper can be read back by the other.
constexpr UINT kTextCalculated = 21085, kTextSpecified = 21086, kTextOverride = 21087;

#include "optimisation/optim_feed_mode.txres.inc"

} // namespace

// A mode that is neither given nor override takes the calculated name.
std::wstring OptimFeedModeName(int16_t mode)
{
    return TxshellString(mode == kOptimFeedsGiven      ? kTextSpecified
                         : mode == kOptimFeedsOverride ? kTextOverride
                                                       : kTextCalculated);
}

const wchar_t* OptimFeedModeUnit(int16_t mode) { return mode == kOptimFeedsGiven ? L"mm/min" : L"%"; }

std::wstring OptimNumberText(double value)
{
    wchar_t text[64];
    std::swprintf(text, std::size(text), L"%.4lf", value);
    return text;
}

// Reads the leading number and ignores what follows: "12.5 mm" gives 12.5.
double OptimNumberOf(const std::wstring& text) { return std::wcstod(text.c_str(), nullptr); }
