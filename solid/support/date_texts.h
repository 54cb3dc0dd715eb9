// Date text formatting from given calendar fields (private to txsolid; the exported
// functions pass the current local time).
#pragma once
#include <cstddef>
#include <ctime>

enum class DateFormat { Log, Iges, Today, TodaySec, TodaySecEx };

// Writes the text of `when` cut to `size` characters with its terminator.
void formatDate(DateFormat format, const std::tm& when, wchar_t* buffer, size_t size);
