// The controller class family's base: the dialect requests of the interface it derives from,
// the calls and the macro debugger's view, the class holder and the class factory.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/cnc_dialect.h"
#include "macro/macro_recorder.h"

class CNC : public CncDialect {
public:
    void mdbgRecorderClear() override { recorder.Clear(); }
    virtual void CallMacroG65(void* /*word*/, void* /*definition*/) {}
    virtual void CallSubprogramM98(void* /*word*/, void* /*definition*/) {}
    // Hands one local variable (a value record) to the controller's local table.
    virtual bool WriteLocalVariable(const void* /*record*/, long /*number*/) { return false; }
    virtual void CallMacroByTCode(void* /*word*/, void* /*definition*/) {}
    virtual void SetModalCallG66(void* /*word*/, void* /*definition*/) {}
    virtual void SetModalCallG661(void* /*word*/, void* /*definition*/) {}
    virtual void SetModalCallByGMCode(void* /*word*/, void* /*definition*/) {}
    virtual void CancelModalCall() {}
    virtual void CallModalAfterMove() {}
    virtual void SetProgramNumber(void* /*word*/, void* /*definition*/) {}
    // The record whose offset every selection adds (the external one).
    virtual bool GetFixedWorkOffsetIndex(int32_t* /*index*/) { return false; }
    // The macro debugger's view: the class's name, the text of a vacant value, and the
    // variables a block refers to (each read is handed to the debugger while it collects).
    virtual const wchar_t* Name() const { return L""; }
    virtual const wchar_t* VacantText() const { return L"<null>"; }
    virtual void CollectBlockVariables(const wchar_t* /*text*/) {}

    // What the running program read, stored and called, for the macro recorder; it records
    // only when the recorder was switched on as the object was made.
    MDBGRecorder recorder{mdbgRecordingSwitch()};
};

// Request codes of the calls, modal calls and program numbers.
enum CncCallRequest : long {
    kCncProgramNumber = 6010,
    kCncCallMacroG65 = 6020,
    kCncCallSubprogramM98 = 6021,
    kCncSetModalCallG66 = 6022,
    kCncCallModalAfterMove = 6023,
    kCncSetModalCallG661 = 6024,
    kCncCallModalEachBlock = 6025,
    kCncCancelModalCall = 6026,
    kCncReturnFromCall = 6060,
    kCncModalCallByGMCode = 6063,
    kCncCallByTCode = 6073,
};

// Whether a request code is a call by code (O9000-O9029, O9040-O9049, the face calls).
bool cncIsCallByCodeRequest(long request);
// Runs a call request on a controller object: the one routing of the class path and of
// the hooks that serve the same dialect. False for a request that is no call request.
bool cncRouteCallRequest(CNC& object, long request, void* word, void* definition);
// Sends a call request to the dialect: its hook when one serves, else the active object.
// False when neither serves.
bool cncSendCallRequest(long request, void* word = nullptr, void* definition = nullptr);
// Whether a call request reaches anything: a hook serves, or a controller object is active.
bool cncCallsServed();

// Holds the current controller object; created on first use.
struct CncClassHolder {
    std::unique_ptr<CNC> object;
    bool classActive = false;
};

// Makes the object of a controller id's class, or null when the id has no class.
using CncClassFactory = std::unique_ptr<CNC> (*)(long controllerId, const std::vector<std::wstring>& options);

CncClassHolder& cncGetClassHolder();
// The object of the id's class from the installed factory, else from the other families'
// factories; null when the id has no class.
std::unique_ptr<CNC> cncCreateClassObject(long controllerId, const std::vector<std::wstring>& options);
// Destroys the current object and makes the one of the id's class current.
CNC* cncSelectClassObject(long controllerId, const std::vector<std::wstring>& options);
CNC* cncGetClassObject();
void cncFreeClassHolder();
// Installs the factory of the controller classes (none until they exist).
void cncSetClassFactory(CncClassFactory factory);
// Adds the factory of another dialect family, asked when the installed one makes nothing.
void cncAddClassFactory(CncClassFactory factory);
