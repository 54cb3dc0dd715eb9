// A turning tool off the turning plane (the Y axis left off the spindle's axis, say by
// milling) cannot be turned: the insert cuts only in the plane through the axis. Such a
// move cuts nothing, but where the tool meets the stock the machine would cut or crash
// there, so the run says so: a collision under the collision check, else a cut the stock
// could not take, under this cause.
#pragma once
#include <cstdio>
#include <iterator>
#include <string>

inline std::wstring turnOffPlaneCause(double y)
{
    wchar_t cause[96];
    std::swprintf(cause, std::size(cause), L"the turning tool stands off the turning plane, at Y%.3f", y);
    return cause;
}
