// The run-time class of CObject, kind tests and the by-name class table.
#include "afx_object.h"

#include <map>
#include <mutex>
#include <string>

namespace {

// Names are copied into the keys, but the class records are only pointed to, so a registered
// record must outlive its use through the table.
struct ClassTable {
    std::mutex mutex;
    std::map<std::string, const CRuntimeClass*> byName;
};

// Built on first use: classes register during static initialisation, in no set order.
ClassTable& classTable()
{
    static ClassTable table;
    return table;
}

} // namespace

bool TxRegisterRuntimeClass(const CRuntimeClass* runtimeClass)
{
    if (!runtimeClass || !runtimeClass->m_lpszClassName)
        return false;
    ClassTable& table = classTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    // emplace keeps an existing entry: registering the same record again returns true, while a
    // different record under a taken name returns false and the first stays.
    const auto [at, added] = table.byName.emplace(runtimeClass->m_lpszClassName, runtimeClass);
    return added || at->second == runtimeClass;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* className)
{
    if (!className)
        return nullptr;
    ClassTable& table = classTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    const auto found = table.byName.find(className);
    return found == table.byName.end() ? nullptr : found->second;
}

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

CObject* CRuntimeClass::CreateObject(const char* className)
{
    // FromName has released the table's lock by the time the creator runs, so a creator may itself
    // look up or register classes without deadlocking.
    const CRuntimeClass* runtimeClass = FromName(className);
    return runtimeClass ? runtimeClass->CreateObject() : nullptr;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    // The walk starts at this class, so a class counts as derived from itself; records are matched
    // by address, not name, and a null base gives false.
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base)
            return true;
    return false;
}

const CRuntimeClass* CObject::RuntimeClass()
{
    // The null base ends every walk that reaches this record, and the null creator makes
    // CreateObject return null.
    static const CRuntimeClass runtimeClass{"CObject", nullptr, nullptr};
    return &runtimeClass;
}

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return RuntimeClass();
}

bool CObject::IsKindOf(const CRuntimeClass* runtimeClass) const
{
    return runtimeClass && GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}
