// Command targets and their message maps. A class's map is a static table of entries
// built by factory functions (msgmap::OnCommand<&CMyFrame::OnStop>(32833)) that take the
// handler as a template argument and deduce its signature, so a wrong signature is a
// compile error and dispatch needs no cast at the call site. Maps chain to their base
// class's map; a derived entry hides a base entry for the same message or id.
#pragma once
#include <initializer_list>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "afx_object.h"
#include "afx_win_names.h"

class CCmdTarget;
class CCmdUI;

// Notification codes that OnCmdMsg takes: a command, or a request for its menu state.
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;

enum class TxMsgKind : unsigned char {
    Message,    // a window message by number
    Registered, // a window message whose number is known only at run time
    Command,    // WM_COMMAND for one id or an id range
    Update,     // the menu or toolbar state of one id or an id range
};

using TxMsgThunk = LRESULT (*)(CCmdTarget& target, UINT idOrMessage, WPARAM wParam, LPARAM lParam);

struct TxMsgMapEntry {
    TxMsgKind kind;
    UINT message;            // Message
    const UINT* registered;  // Registered: where the number is kept
    UINT firstId, lastId;    // Command, Update
    TxMsgThunk thunk;
};

struct TxMessageMap {
    const TxMessageMap* (*base)(); // null for the root
    std::span<const TxMsgMapEntry> entries;
};

class CCmdTarget : public TxDynamic<CCmdTarget, CObject, "CCmdTarget"> {
public:
    virtual const TxMessageMap* GetMessageMap() const { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    // Handles command id with the given code from this object's map chain. For
    // CN_UPDATE_COMMAND_UI, extra is the CCmdUI. With probeOnly the handler is found but
    // not called. TRUE when a handler was found.
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, bool probeOnly = false);
    // A window message (WM_COMMAND goes to OnCmdMsg); TRUE with *result set when handled.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

protected:
    // The entry of the map chain that takes the message or command, or null.
    const TxMsgMapEntry* FindEntry(TxMsgKind kind, UINT messageOrId) const;
};

// The menu or toolbar state of one command, as update handlers set it.
class CCmdUI {
public:
    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1);
    // The words shown when the pointer rests on the command (why it is disabled, say).
    virtual void SetToolTip(const wchar_t*) {}

    // Asks the target (and its route) for the state; without an update handler the
    // command is enabled when it has a command handler, and disabled when it has none
    // and disableIfNoHandler is set.
    void DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

    UINT m_nID = 0;
    BOOL m_bEnableChanged = FALSE;
};

// A CCmdUI that remembers what the handlers set, for tests and for state-only menus.
class CCmdUIProbe : public CCmdUI {
public:
    void Enable(BOOL on = TRUE) override;
    void SetCheck(int check = 1) override;
    void SetToolTip(const wchar_t* text) override { toolTip = text ? text : L""; }

    // The state of command id as target shows it.
    static CCmdUIProbe Query(CCmdTarget& target, UINT id, BOOL disableIfNoHandler = TRUE);

    bool enabled = true;
    int checked = 0;
    bool checkChanged = false;
    std::wstring toolTip;
};

// Factories of map entries. Handler signatures:
//   OnMessage, OnRegistered   LRESULT (T::*)(WPARAM, LPARAM)
//   OnCommand                 void (T::*)()
//   OnCommandRange            void (T::*)(UINT id)
//   OnUpdate, OnUpdateRange   void (T::*)(CCmdUI*)
//   OnWmCreate                int (T::*)(LPCREATESTRUCT)
//   OnWmTimer                 void (T::*)(UINT_PTR timerId)
//   OnWmClose                 void (T::*)()
namespace msgmap {

template <class>
struct HandlerOf;
template <class T, class F>
struct HandlerOf<F T::*> {
    using Class = T;
};
template <auto Handler>
using ClassOf = typename HandlerOf<decltype(Handler)>::Class;

template <auto Handler>
constexpr TxMsgMapEntry OnMessage(UINT message)
{
    static_assert(std::is_same_v<decltype(Handler), LRESULT (ClassOf<Handler>::*)(WPARAM, LPARAM)>,
                  "a message handler is LRESULT (WPARAM, LPARAM)");
    return {TxMsgKind::Message, message, nullptr, 0, 0, [](CCmdTarget& t, UINT, WPARAM w, LPARAM l) {
                return (static_cast<ClassOf<Handler>&>(t).*Handler)(w, l);
            }};
}

template <auto Handler>
constexpr TxMsgMapEntry OnRegistered(const UINT& message)
{
    TxMsgMapEntry entry = OnMessage<Handler>(0);
    entry.kind = TxMsgKind::Registered;
    entry.registered = &message;
    return entry;
}

template <auto Handler>
constexpr TxMsgMapEntry OnCommand(UINT id)
{
    static_assert(std::is_same_v<decltype(Handler), void (ClassOf<Handler>::*)()>,
                  "a command handler is void ()");
    return {TxMsgKind::Command, 0, nullptr, id, id, [](CCmdTarget& t, UINT, WPARAM, LPARAM) -> LRESULT {
                (static_cast<ClassOf<Handler>&>(t).*Handler)();
                return 0;
            }};
}

template <auto Handler>
constexpr TxMsgMapEntry OnCommandRange(UINT firstId, UINT lastId)
{
    static_assert(std::is_same_v<decltype(Handler), void (ClassOf<Handler>::*)(UINT)>,
                  "a command-range handler is void (UINT id)");
    return {TxMsgKind::Command, 0, nullptr, firstId, lastId, [](CCmdTarget& t, UINT id, WPARAM, LPARAM) -> LRESULT {
                (static_cast<ClassOf<Handler>&>(t).*Handler)(id);
                return 0;
            }};
}

template <auto Handler>
constexpr TxMsgMapEntry OnUpdateRange(UINT firstId, UINT lastId)
{
    static_assert(std::is_same_v<decltype(Handler), void (ClassOf<Handler>::*)(CCmdUI*)>,
                  "an update handler is void (CCmdUI*)");
    return {TxMsgKind::Update, 0, nullptr, firstId, lastId, [](CCmdTarget& t, UINT, WPARAM, LPARAM l) -> LRESULT {
                (static_cast<ClassOf<Handler>&>(t).*Handler)(reinterpret_cast<CCmdUI*>(l));
                return 0;
            }};
}

template <auto Handler>
constexpr TxMsgMapEntry OnUpdate(UINT id)
{
    return OnUpdateRange<Handler>(id, id);
}

template <auto Handler>
constexpr TxMsgMapEntry OnWmCreate()
{
    static_assert(std::is_same_v<decltype(Handler), int (ClassOf<Handler>::*)(LPCREATESTRUCT)>,
                  "a WM_CREATE handler is int (LPCREATESTRUCT)");
    return {TxMsgKind::Message, WM_CREATE, nullptr, 0, 0, [](CCmdTarget& t, UINT, WPARAM, LPARAM l) -> LRESULT {
                return (static_cast<ClassOf<Handler>&>(t).*Handler)(reinterpret_cast<LPCREATESTRUCT>(l));
            }};
}

template <auto Handler>
constexpr TxMsgMapEntry OnWmTimer()
{
    static_assert(std::is_same_v<decltype(Handler), void (ClassOf<Handler>::*)(UINT_PTR)>,
                  "a WM_TIMER handler is void (UINT_PTR)");
    return {TxMsgKind::Message, WM_TIMER, nullptr, 0, 0, [](CCmdTarget& t, UINT, WPARAM w, LPARAM) -> LRESULT {
                (static_cast<ClassOf<Handler>&>(t).*Handler)(static_cast<UINT_PTR>(w));
                return 0;
            }};
}

template <auto Handler>
constexpr TxMsgMapEntry OnWmClose()
{
    static_assert(std::is_same_v<decltype(Handler), void (ClassOf<Handler>::*)()>, "a WM_CLOSE handler is void ()");
    return {TxMsgKind::Message, WM_CLOSE, nullptr, 0, 0, [](CCmdTarget& t, UINT, WPARAM, LPARAM) -> LRESULT {
                (static_cast<ClassOf<Handler>&>(t).*Handler)();
                return 0;
            }};
}

// The map of class Derived, chained to the map of class Base. The entries are kept from the
// first call on, so that a class's GetThisMessageMap is only `return Chain<...>({...});`.
template <class Derived, class Base>
const TxMessageMap* Chain(std::initializer_list<TxMsgMapEntry> entries)
{
    static_assert(std::is_base_of_v<Base, Derived>, "a map chains to a base class's map");
    static const std::vector<TxMsgMapEntry> kept(entries);
    static const TxMessageMap map{&Base::GetThisMessageMap, kept};
    return &map;
}

} // namespace msgmap
