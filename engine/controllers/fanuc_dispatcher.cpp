// Request routing of the FANUC-family hook. Arguments that carry pointers travel as
// pointers and the statement request's text position comes back in the pointer-sized result.
#include "fanuc_dispatcher.h"

#include <cstdint>

#include "fanuc_cnc.h"
#include "fanuc_variable_lists.h"
#include "message_list.h"

CNCFanucBase& fanucDispatcherState()
{
    static CNCFanucBase state(1, L"FANUC", 9000, 9299);
    return state;
}

long hookFanucCnc(long request, wchar_t* text, void* value, long number, void* word, void* definition, long)
{
    static_assert(sizeof(long) >= sizeof(void*), "the statement result carries a text position");
    CNCFanucBase& cnc = fanucDispatcherState();
    switch (request) {
    case kCncInitialise:
        cnc.Initialise();
        fanucInstallVariableListProviders();
        return 0;
    case kCncFullReset:
        cnc.FullReset();
        return 0;
    case kCncReadVariable:
    case kCncReadVariableForView:
        if (value) {
            auto* record = static_cast<vardats*>(value);
            vardatsClear(*record);
            cnc.ReadVariable(*record, number);
        }
        return 0;
    case kCncExecuteStatement:
        return static_cast<long>(reinterpret_cast<intptr_t>(cnc.ExecuteStatement(text, value, number)));
    case kCncMacroCallG65:
        cnc.CallMacroG65(word, definition);
        return 0;
    case kCncSubprogramCallM98:
        cnc.CallSubprogramM98(word, definition);
        return 0;
    case kCncEndOfCallLevel:
        cnc.EndOfCallLevel(word, definition);
        return 0;
    case kCncEndOfBlock:
        cnc.EndOfBlock();
        return 0;
    case kCncTraceBlock:
        msgTraceBlock();
        return 0;
    case kCncSetDataByG10:
        cnc.SetDataByG10(word, definition);
        return 0;
    case kCncGetToolOffsetValue:
        cnc.GetToolOffsetValue(word, definition, value);
        return 0;
    case kCncSelectWorkCoordinate:
        cnc.SelectWorkCoordinate(word, definition);
        return 0;
    case kCncSetWorkCoordIndex:
        cnc.SetWorkCoordIndex();
        return 0;
    default:
        return 0;
    }
}
