// The machine-type handlers and the selection of a path's handler by the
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
txpos* kinSpnA(txpos* out, long command, double* a, double* b, double* c, txpos* p);
txpos* kinSpnAonB(txpos* out, long command, double* a, double* b, double* c, txpos* p);
txpos* kinSpnBonA(txpos* out, long command, double* a, double* b, double* c, txpos* p);
txpos* kinSpnAonC(txpos* out, long command, double* a, double* b, double* c, txpos* p);
txpos* kinGimble(txpos* out, long command, double* a, double* b, double* c, txpos* p);
txpos* kinIngersoll(txpos* out, long command, double* a, double* b, double* c, txpos* p);
txpos* kinTableConA(txpos* out, long command, double* a, double* b, double* c, txpos* p);
txpos* kinTableAonB(txpos* out, long command, double* a, double* b, double* c, txpos* p);
txpos* kinTableBonA(txpos* out, long command, double* a, double* b, double* c, txpos* p);
txpos* kinTableAonC(txpos* out, long command, double* a, double* b, double* c, txpos* p);
txpos* kinTableBonC(txpos* out, long command, double* a, double* b, double* c, txpos* p);
txpos* kinTableConB43(txpos* out, long command, double* a, double* b, double* c, txpos* p);
txpos* kinTableCInvZ(txpos* out, long command, double* a, double* b, double* c, txpos* p);
txpos* kinSpnATblB(txpos* out, long command, double* a, double* b, double* c, txpos* p);
txpos* kinSpnATblC(txpos* out, long command, double* a, double* b, double* c, txpos* p);
txpos* kinSpnBTblA(txpos* out, long command, double* a, double* b, double* c, txpos* p);
txpos* kinSpnBTblC(txpos* out, long command, double* a, double* b, double* c, txpos* p);
txpos* kinSpnB90TblC(txpos* out, long command, double* a, double* b, double* c, txpos* p);
txpos* kinSpnBM0L90TblC(txpos* out, long command, double* a, double* b, double* c, txpos* p);
txpos* kinSpnA90TblAonC(txpos* out, long command, double* a, double* b, double* c, txpos* p);
txpos* kinTgr200(txpos* out, long command, double* a, double* b, double* c, txpos* p);
txpos* kinSpnIndexTblYonC(txpos* out, long command, double* a, double* b, double* c, txpos* p);
txpos* kinExSpnBTblC(txpos* out, long command, double* a, double* b, double* c, txpos* p);
txpos* kinTurretTblC(txpos* out, long command, double* a, double* b, double* c, txpos* p);
txpos* kinTurretBm90TblC(txpos* out, long command, double* a, double* b, double* c, txpos* p);

// The rotation R about the line through centre - the record's current program position.
KinM4 kinAboutCentre(const KinPathRecord& r, const txpos& centre, const KinM4& rotation);

// The head frame of the spindle-head types: [set-up]·T(pivot)·spindle frame.
void kinBuildHeadFrame();

// The handler of a machine-type name (case-sensitive), null for a name without one here.
KinHandler kinHandlerByName(const wchar_t* name);
// Fills the callback slots and MULTIAXIS values from the machine definition's paths.
void kinInstallPathHandlers();
// A started engine numbers its definitions from the start again: the inclined axis lines of
// its first one are checked anew.
void kinForgetAxisLineCheck();
