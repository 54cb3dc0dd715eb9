// The shell's statuses: every failure a shell function returns has one name, declared once in
// the status rows (foundation/shell_status_rows.inc, generated into shell_status_codes.h).
#pragma once

#include "foundation/shell_status_codes.h"

// A lookup that found nothing (an index or a slot, not a status).
constexpr int kShellNoIndex = -1;
