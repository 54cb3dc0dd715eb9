// Numbers and texts as the set-up dialogs show them: numbers with four decimals and trailing
// zeros cut, read back in the C locale (a text that is no number reads as 0).
#pragma once
#include <string>

#include "win_types.h"

std::wstring TxSetupNumberText(double value);
// One number in the C locale's form by the printf format (a format of one double).
std::wstring TxSetupFormat(const char* format, double value);
double TxSetupNumber(const std::wstring& text);
// What the user typed into a value cell: an expression, else its leading number.
double TxSetupTypedNumber(const std::wstring& text);
// A number that is the whole text (blanks may follow); false, and value kept, otherwise.
bool TxReadWholeNumber(const std::wstring& text, double& value);
