// The macro debugger's requests to a controller hook: the variables of a block, the local,
// common and system variables handed to a callback one by one, and a pane's edit of one.
#pragma once
#include <cstdint>

constexpr long kCncCollectBlockVariables = 7020; // the text: the block whose variables are collected
constexpr long kCncListLocalVariables = 7021;
constexpr long kCncListCommonVariables = 7022;
constexpr long kCncListSystemVariables = 7023;
// A pane's edit of a listed variable: the value record and the variable number. A hook's
// listing hands over copies, so the edit reaches its storage through this request.
constexpr long kCncWriteVariableForView = 7026;

// Called once per listed variable; -1 ends the list (7021) or the current block (7022, 7023).
using FanucVariableCallback = long (*)(int16_t* defined, void* attribute, int16_t* kind, const wchar_t* name,
                                       int32_t* number, double* value);
