// Controller class holder and factory hook.
#include "macro/cnc_controller.h"

namespace {
CncClassHolder* g_holder = nullptr;
CncClassFactory g_factory = nullptr;
// Factories of the dialect families outside the installed one; a function-local list so
// that a family may register itself while the library loads.
std::vector<CncClassFactory>& dialectFactories()
{
    static std::vector<CncClassFactory> factories;
    return factories;
}
} // namespace

CncClassHolder& cncGetClassHolder()
{
    if (!g_holder)
        g_holder = new CncClassHolder;
    return *g_holder;
}

std::unique_ptr<CNC> cncCreateClassObject(long controllerId, const std::vector<std::wstring>& options)
{
    std::unique_ptr<CNC> object;
    if (g_factory)
        object = g_factory(controllerId, options);
    for (CncClassFactory factory : dialectFactories())
        if (!object)
            object = factory(controllerId, options);
    return object;
}

CNC* cncSelectClassObject(long controllerId, const std::vector<std::wstring>& options)
{
    CncClassHolder& holder = cncGetClassHolder();
    holder.object.reset(); // the old object goes before the new one is made
    holder.object = cncCreateClassObject(controllerId, options);
    holder.classActive = holder.object != nullptr;
    return holder.object.get();
}

CNC* cncGetClassObject() { return cncGetClassHolder().object.get(); }

void cncFreeClassHolder()
{
    delete g_holder;
    g_holder = nullptr;
}

void cncSetClassFactory(CncClassFactory factory) { g_factory = factory; }

void cncAddClassFactory(CncClassFactory factory)
{
    for (CncClassFactory known : dialectFactories())
        if (known == factory)
            return;
    dialectFactories().push_back(factory);
}
