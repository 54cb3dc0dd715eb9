// Turning the attachment mounted on a path's tool station (an index head's swivel and spin).
#pragma once
#include <cstdint>

// Turns the attachment on the current path's station to the three angles (degrees) and sets
// the station's tool posture up again, also when there is no attachment to turn (without
// angles it only tells whether there is one); false when the station carries no attachment.
// kind, when given, receives its kind word.
bool toolTurnPathAttachment(const double angles[3], int32_t* kind);
