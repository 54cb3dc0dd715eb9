// Keyword handlers of sub-program and macro calls, modal calls, calls by code and program
// numbers: each turns its keyword into a request to the controller dialect (its hook when
// one serves, else the controller object) carrying the address and keyword definition.
#include "core/controller_select.h"
#include "core/run_state.h"
#include "handlers/nc_handlers.h"
#include "macro/cnc_controller.h"
#include "ncdata/block_words.h"
#include "core/engine_status.h"

namespace {

// A block handed over as a text of its own, and the scans ahead of the run, make no call.
bool callsSuppressed()
{
    const int32_t kind = engRunState().runKind;
    return kind == kRunInitialModal || kind == kRunLookAheadScan || kind == kRunPreScan;
}

long sendCall(long request, AddressDefinition* address, KeywordDefinition* def)
{
    if (callsSuppressed())
        return 0;
    return cncSendCallRequest(request, address, def) ? 1 : 0;
}

// The calls by code and the custom (G or M code) call go through their own requests.
long callByCode(long request, AddressDefinition* address, KeywordDefinition* def)
{
    if (callsSuppressed())
        return 0;
    cncCallMacroByCode(request, address, def);
    return cncCallsServed() ? 1 : 0;
}

long customCall(AddressDefinition* address, KeywordDefinition* def)
{
    if (callsSuppressed())
        return 0;
    cncCustomCall(address, def);
    return cncCallsServed() ? 1 : 0;
}

} // namespace

long kwCallSubproG65(const BlockWords&, AddressDefinition* address, KeywordDefinition* def)
{
    return sendCall(kCncCallMacroG65, address, def);
}

long kwCallSubproM98(const BlockWords&, AddressDefinition* address, KeywordDefinition* def)
{
    return sendCall(kCncCallSubprogramM98, address, def);
}

long kwCallModalG66(const BlockWords&, AddressDefinition* address, KeywordDefinition* def)
{
    return sendCall(kCncSetModalCallG66, address, def);
}

long kwCallModalG661(const BlockWords&, AddressDefinition* address, KeywordDefinition* def)
{
    return sendCall(kCncSetModalCallG661, address, def);
}

long kwCallCancelG67(const BlockWords&, AddressDefinition* address, KeywordDefinition* def)
{
    return sendCall(kCncCancelModalCall, address, def);
}

long kwCallByGM(const BlockWords&, AddressDefinition* address, KeywordDefinition* def)
{
    return customCall(address, def);
}

long kwModalCall2ByGM(const BlockWords&, AddressDefinition* address, KeywordDefinition* def)
{
    return sendCall(kCncModalCallByGMCode, address, def);
}

long kwCallByT(const BlockWords&, AddressDefinition* address, KeywordDefinition* def)
{
    return sendCall(kCncCallByTCode, address, def);
}

long kwEndSubproM99(const BlockWords&, AddressDefinition* address, KeywordDefinition* def)
{
    if (callsSuppressed())
        return 0;
    cncEndOfCallLevel(address, def);
    return 1;
}

long kwProgramNumber(const BlockWords&, AddressDefinition* address, KeywordDefinition* def)
{
    if (engRunState().runKind == kRunPreScan)
        return 0;
    cncSendCallRequest(kCncProgramNumber, address, def);
    return 0;
}

// Calls by code: each keyword sends its own request code.
#define NC_CALL_BY_CODE(name, request)                                                  \
    long name(const BlockWords&, AddressDefinition* address, KeywordDefinition* def) { return callByCode(request, address, def); }
NC_CALL_BY_CODE(kwCallP9000, 6030)
NC_CALL_BY_CODE(kwCallp9001, 6031)
NC_CALL_BY_CODE(kwCallp9002, 6032)
NC_CALL_BY_CODE(kwCallp9003, 6033)
NC_CALL_BY_CODE(kwCallp9004, 6034)
NC_CALL_BY_CODE(kwCallp9005, 6035)
NC_CALL_BY_CODE(kwCallp9006, 6036)
NC_CALL_BY_CODE(kwCallp9007, 6037)
NC_CALL_BY_CODE(kwCallp9008, 6038)
NC_CALL_BY_CODE(kwCallp9009, 6039)
NC_CALL_BY_CODE(kwCallp9010, 6040)
NC_CALL_BY_CODE(kwCallp9011, 6041)
NC_CALL_BY_CODE(kwCallp9012, 6042)
NC_CALL_BY_CODE(kwCallp9013, 6043)
NC_CALL_BY_CODE(kwCallp9014, 6044)
NC_CALL_BY_CODE(kwCallp9015, 6045)
NC_CALL_BY_CODE(kwCallp9016, 6046)
NC_CALL_BY_CODE(kwCallp9017, 6047)
NC_CALL_BY_CODE(kwCallp9018, 6048)
NC_CALL_BY_CODE(kwCallp9019, 6049)
NC_CALL_BY_CODE(kwCallp9020, 6050)
NC_CALL_BY_CODE(kwCallp9021, 6051)
NC_CALL_BY_CODE(kwCallp9022, 6052)
NC_CALL_BY_CODE(kwCallp9023, 6053)
NC_CALL_BY_CODE(kwCallp9024, 6054)
NC_CALL_BY_CODE(kwCallp9025, 6055)
NC_CALL_BY_CODE(kwCallp9026, 6056)
NC_CALL_BY_CODE(kwCallp9027, 6057)
NC_CALL_BY_CODE(kwCallp9028, 6058)
NC_CALL_BY_CODE(kwCallP9029, 6059)
NC_CALL_BY_CODE(kwCallP9040, 6140)
NC_CALL_BY_CODE(kwCallp9041, 6141)
NC_CALL_BY_CODE(kwCallp9042, 6142)
NC_CALL_BY_CODE(kwCallp9043, 6143)
NC_CALL_BY_CODE(kwCallp9044, 6144)
NC_CALL_BY_CODE(kwCallp9045, 6145)
NC_CALL_BY_CODE(kwCallp9046, 6146)
NC_CALL_BY_CODE(kwCallp9047, 6147)
NC_CALL_BY_CODE(kwCallp9048, 6148)
NC_CALL_BY_CODE(kwCallP9049, 6149)
NC_CALL_BY_CODE(kwCallFaceXP, 6067)
NC_CALL_BY_CODE(kwCallFaceXm, 6068)
NC_CALL_BY_CODE(kwCallFaceYp, 6069)
NC_CALL_BY_CODE(kwCallFaceYm, 6070)
NC_CALL_BY_CODE(kwCallFaceZp, 6071)
NC_CALL_BY_CODE(kwCallFaceZM, 6072)
#undef NC_CALL_BY_CODE
