// The Win32 names the MFC-shaped classes use: the types, message numbers, message-box
// styles and results of platform/include.
#pragma once
#include "plat_window.h"
#include "win_types.h"
