// Run-time classes: every class that takes part names itself and its base once, through
// the TxDynamic template, and so gets a CRuntimeClass for IsKindOf, a checked down-cast and,
// when it can be built without arguments, creation by class name (as a document template
// or a stored layout asks for a frame or view by name).
#pragma once
#include <algorithm>
#include <cstddef>
#include <type_traits>

class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    const CRuntimeClass* m_pBaseClass;
    // Null for a class that cannot be built without arguments (or is abstract).
    CObject* (*m_pfnCreateObject)();

    // A new object the caller owns, or null when the class is not creatable.
    CObject* CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* base) const;

    // The registered class of that name (exact, case-sensitive), or null.
    static const CRuntimeClass* FromName(const char* className);
    // A new object of the named class, or null when no creatable class has that name.
    static CObject* CreateObject(const char* className);
};

// Adds a class to the by-name table; a second class with a taken name is refused (false).
bool TxRegisterRuntimeClass(const CRuntimeClass* runtimeClass);

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    bool IsKindOf(const CRuntimeClass* runtimeClass) const;
    static const CRuntimeClass* RuntimeClass();
};

// A class name usable as a template argument: TxDynamic<CMainFrame, CFrameWnd, "CMainFrame">.
template <size_t N>
struct TxClassName {
    constexpr TxClassName(const char (&text)[N]) { std::copy_n(text, N, value); }
    char value[N];
};

// Base of a class with a run-time class: Derived is the class itself, Base its direct base.
template <class Derived, class Base, TxClassName Name>
class TxDynamic : public Base {
public:
    using Base::Base;
    using TxRuntimeBase = Base;

    static const CRuntimeClass* RuntimeClass()
    {
        static const CRuntimeClass runtimeClass{Name.value, Base::RuntimeClass(), &CreateDynamic};
        return &runtimeClass;
    }
    const CRuntimeClass* GetRuntimeClass() const override
    {
        (void)s_registered;
        return RuntimeClass();
    }

private:
    static CObject* CreateDynamic()
    {
        if constexpr (std::is_default_constructible_v<Derived> && !std::is_abstract_v<Derived>)
            return new Derived;
        else
            return nullptr;
    }
    // Enters the class in the by-name table when the program starts.
    static inline const bool s_registered = TxRegisterRuntimeClass(RuntimeClass());
};

// The object as a T when it is one (by its run-time class), else null.
template <class T>
T* DynamicDownCast(CObject* object)
{
    return object && object->IsKindOf(T::RuntimeClass()) ? static_cast<T*>(object) : nullptr;
}
template <class T>
const T* DynamicDownCast(const CObject* object)
{
    return object && object->IsKindOf(T::RuntimeClass()) ? static_cast<const T*>(object) : nullptr;
}
