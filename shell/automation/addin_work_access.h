// What the add-in save exchange reads and edits of the engine's works.
#pragma once

#include "automation/addin_manager.h"

AddInWorkAccess engineAddInWorkAccess();
