// The machine's C-direction orientation: the turn of the tool's own frame about Z by a base
// angle plus an extra angle (degrees), which tool-orientation commands set. At most one
// exists: reading a machine definition creates it, the next definition reset destroys it.
#pragma once
#include "kinematics/kin_matrix.h"

class COrientation {
public:
    virtual ~COrientation() = default;
    // The tool frame's turn (base + extra) and its inverse; none for the base class.
    virtual KinM4 rotation() const { return kKinIdentity; }
    virtual KinM4 inverseRotation() const { return kKinIdentity; }
    // Whether the tool frame stands turned at all (an unturned one leaves the composites alone).
    bool turned() const { return total() != 0.0; }
    double total() const { return baseAngle + extraAngle; }
    void zero() { baseAngle = extraAngle = 0.0; }

    double baseAngle = 0.0;
    double extraAngle = 0.0;
};

class CCdirOrientation : public COrientation {
public:
    KinM4 rotation() const override;
    KinM4 inverseRotation() const override;
};

// The machine's orientation, null when it has none.
COrientation* kinOrientation();
void kinCreateOrientation();
void kinDestroyOrientation();
// Both angles to 0 when the machine has an orientation.
void kinZeroOrientation();
