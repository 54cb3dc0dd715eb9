// Machine-type handlers built so far and the selection of a path's handler by the
// machine type its MULTIAXIS line named.
#pragma once
#include "kinematics/kin_path_record.h"

constexpr long kMsgRotaryIgnored = -2534;
constexpr long kLocationIgnoreABC = 455;

txpos* kinTableABC(txpos* out, long command, double* a, double* b, double* c, txpos* p);
txpos* kinTableC(txpos* out, long command, double* a, double* b, double* c, txpos* p);
txpos* kinTableA(txpos* out, long command, double* a, double* b, double* c, txpos* p);
txpos* kinTableB(txpos* out, long command, double* a, double* b, double* c, txpos* p);
txpos* kinSpnB(txpos* out, long command, double* a, double* b, double* c, txpos* p);
txpos* kinSpnB90(txpos* out, long command, double* a, double* b, double* c, txpos* p);
txpos* kinTableConB(txpos* out, long command, double* a, double* b, double* c, txpos* p);
txpos* kinIgnoreABC(txpos* out, long command, double* a, double* b, double* c, txpos* p);

// The rotation R about the line through centre - the record's current program position.
KinM4 kinAboutCentre(const KinPathRecord& r, const txpos& centre, const KinM4& rotation);

// The head frame of the spindle-head types: [set-up]·T(pivot)·spindle frame.
void kinBuildHeadFrame();

// The handler of a machine-type name (case-sensitive), null for a name without one here.
KinHandler kinHandlerByName(const wchar_t* name);
// Fills the callback slots and MULTIAXIS values from the machine definition's paths.
void kinInstallPathHandlers();
