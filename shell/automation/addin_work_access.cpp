// What an add-in's save exchange reads and edits of the engine's works.
#include "automation/addin_work_access.h"

#include <algorithm>

#include "gui_types.h"
#include "gui_work.h"

// Fills the callbacks of AddInWorkAccess with lambdas that capture nothing and translate between
// the add-in's position type and the engine's own records around the engine calls.
AddInWorkAccess engineAddInWorkAccess()
{
    AddInWorkAccess access;
    access.workPositions = [](long work, TxAddInPos* first, TxAddInPos* second) {
        tagWrkJigInterface record{};
        record.id = static_cast<int32_t>(work);
        // A negative result leaves both positions untouched, so the caller must test the returned
        // value before it reads them.
        if (guiGetWorkParam(&record) < 0)
            return false;
        *first = {record.pos.x, record.pos.y, record.pos.z};
        *second = {record.rot.x, record.rot.y, record.rot.z};
        return true;
    };
    access.currentWorkCoord = [](std::array<double, 9>& values) {
        tagGUIPackParams params{};
        guiGetCurrentWorkCoordData(0, &params);
        std::copy_n(params.trailDbls, values.size(), values.begin());
    };
    access.workEdit = [](int16_t kind, long work, long value, const TxAddInPos& a, const TxAddInPos& b) {
        const txpos first{a.x, a.y, a.z}, second{b.x, b.y, b.z};
        guiWorkEdit(kind, work, value, &first, &second);
    };
    return access;
}
