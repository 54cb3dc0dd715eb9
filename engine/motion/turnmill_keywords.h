// Turn-milling and chamfering switches: modal flags, a position record, and the shape the
// machine model shows and checks for the first work while a lathe mills.
#pragma once
#include <cstdint>

#include "core/nc_word_defs.h"

long kwTurnmillOn(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def);
long kwTurnmillOff(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def);
long kwChamferingOn(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def);
long kwChamferingOff(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def);

// The show and collision-check shape of the first work's machine-model component: the
// milled shape while turn-milling, the turned one otherwise; only in turning mode and with a
// machine model that has the component. 0, or the first failure of the two settings.
long VmSetWorkCompShapeMode(bool turnMilling);
