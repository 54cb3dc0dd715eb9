// Installs into the controller selection, which sits in core, what it reaches above core:
// the controller objects of the class family, the generic block parser and the failing of
// a statement that reported an error.
#include "core/controller_select.h"
#include "macro/cnc_controller.h"
#include "ncdata/block_parser.h"
#include "ncdata/block_words.h"
#include "ncdata/nc_program_text.h"

namespace {

CncDialect* activeObject()
{
    CncClassHolder& holder = cncGetClassHolder();
    return holder.classActive ? holder.object.get() : nullptr;
}

CncDialect* currentObject() { return cncGetClassObject(); }

CncDialect* selectObject(long controllerId, const std::vector<std::wstring>& options)
{
    return cncSelectClassObject(controllerId, options);
}

void dropObject()
{
    cncGetClassHolder().object.reset();
    cncGetClassHolder().classActive = false;
}

wchar_t* refuseStatement(wchar_t* text)
{
    ncStatement().ncStatementOutcome = kStmtFailed;
    while (*text && !ncIsBlockEndChar(*text))
        ++text;
    return text;
}

const bool g_installed = (cncDialectSlots() = DialectSlots{.activeObject = activeObject,
                                                           .currentObject = currentObject,
                                                           .selectObject = selectObject,
                                                           .dropObject = dropObject,
                                                           .genericParser = ncParseBlockWords,
                                                           .refuseStatement = refuseStatement},
                          true);

} // namespace
