// Modal dialogs and message boxes. DoModal and AfxMessageBox go to the current Backend:
// the headless one answers each dialog with a responder keyed by its template id and each
// box with a scripted answer keyed by its string id. What nobody scripted follows the
// policy: Unattended (batch runs) takes the default answer and logs a line; Strict
// (tests) reports a failure, which by default ends the process.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "frame_wnd.h"
#include "window_peer.h"

class CDialogEx : public TxDynamic<CDialogEx, CWnd, "CDialogEx"> {
public:
    CDialogEx() = default;
    // The help id is the template's.
    explicit CDialogEx(UINT templateId, CWnd* parent = nullptr)
        : m_pParentWnd(parent), m_nIDHelp(templateId), m_nIDTemplate(templateId)
    {
    }

    // Runs the dialog through the current back-end; its end result.
    virtual INT_PTR DoModal();
    virtual BOOL OnInitDialog() { return TRUE; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    // The answer when nobody answers: closing the dialog without a choice.
    virtual INT_PTR DefaultResult() const { return IDCANCEL; }
    // A dialog that closes when its work is done: the back-end runs the thread's messages
    // until it has; a responder, when there is one, plays the user once meanwhile.
    virtual bool EndsByItself() const { return false; }

    void EndDialog(INT_PTR result);
    bool IsEnded() const { return m_bEnded; }
    UINT GetTemplateId() const { return m_nIDTemplate; }

    // The back-end starts a run with this.
    void BeginModal();

    // A modeless dialog from a template, by id or by name: its handle, then its
    // initialisation. FALSE when it already has a handle or the handle cannot be made.
    BOOL CreateModeless(UINT templateId, CWnd* parent);
    BOOL CreateModeless(const wchar_t* templateName, CWnd* parent);
    const std::wstring& GetTemplateName() const { return m_strTemplateName; }

    INT_PTR m_nModalResult = -1;
    CWnd* m_pParentWnd = nullptr;
    UINT m_nIDHelp = 0;

private:
    BOOL CreateModelessHandle(CWnd* parent);

    UINT m_nIDTemplate = 0;
    std::wstring m_strTemplateName;
    bool m_bEnded = false;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual INT_PTR RunModal(CDialogEx& dialog) = 0;
    // The button the box ends with (IDOK, IDYES, ...). stringId is the text's string id,
    // 0 for a literal text.
    virtual int MessageBox(const std::wstring& text, UINT type, UINT stringId) = 0;
    // The calling thread's message loop until WM_QUIT, with the idle handler called while
    // nothing is queued; the quit code. By default GetMessageW and DispatchMessageW.
    virtual int RunMessageLoop(const PlatIdleHandler& idle);
    // Whether the windows are shown to a user, who can answer a dialog (false headless).
    virtual bool ShowsWindows() const { return false; }
    // The frame's toolkit window; null without a GUI (the frame keeps its state only).
    virtual std::unique_ptr<TxFramePeer> CreateFramePeer(CFrameWnd&, const TxFrameLayout&) { return nullptr; }
    // A borderless top-level window of that size and opacity (255 opaque), hidden until
    // shown, centred on the primary screen. Headless it records what it would show.
    virtual std::unique_ptr<TxPopupPeer> CreatePopupPeer(CWnd&, int width, int height, BYTE alpha)
    {
        return std::make_unique<TxRecordedPopup>(width, height, alpha);
    }
    // A modeless dialog: initialised and shown, then left open while the user works
    // elsewhere; it is over once its own buttons have ended it. The caller keeps the dialog
    // alive until it has ended or CloseModeless has taken its window.
    virtual void ShowModeless(CDialogEx& dialog);
    virtual void CloseModeless(CDialogEx&) {}
    // The open dialog's window comes to the front and takes the focus.
    virtual void RaiseModeless(CDialogEx&) {}
    // The open dialog's window leaves the screen (hidden) or comes back; the dialog stays open.
    virtual void SetModelessHidden(CDialogEx&, bool /*hidden*/) {}
};

enum class TxModalPolicy { Unattended, Strict };
enum class TxResponderLife { OneShot, Standing };

// A responder plays the user: it may read and fill the dialog, and returns the result.
using TxDialogResponder = std::function<INT_PTR(CDialogEx&)>;
using TxTextSink = std::function<void(const std::wstring&)>;

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(TxModalPolicy policy = TxModalPolicy::Unattended) : m_policy(policy) {}

    // One-shot responders of an id answer in the order they were added, before any
    // standing one of that id; a later standing responder replaces an earlier one.
    void AddResponder(UINT templateId, TxDialogResponder responder, TxResponderLife life = TxResponderLife::OneShot);
    void ScriptBox(UINT stringId, int answer, TxResponderLife life = TxResponderLife::OneShot);
    void SetPolicy(TxModalPolicy policy);
    // Where Unattended writes its lines (default: standard error).
    void SetLog(TxTextSink log);
    // What Strict does with an unscripted dialog or box (default: print and abort).
    void SetStrictFailure(TxTextSink fail);
    // One-shot responders and answers not used yet.
    size_t UnusedScripts() const;
    // The one-shot responders of a template not used yet are taken back: a dialog that may
    // not come leaves no answer behind for the next one of its kind.
    void DropResponders(UINT templateId);

    INT_PTR RunModal(CDialogEx& dialog) override;
    int MessageBox(const std::wstring& text, UINT type, UINT stringId) override;
    // A responder plays the user at once and the dialog ends with its result; without one
    // the dialog stays open for the caller to work.
    void ShowModeless(CDialogEx& dialog) override;

protected:
    TxModalPolicy Policy() const;
    // The next scripted responder of the template or answer of the box; false when none.
    bool TakeResponder(UINT templateId, TxDialogResponder* responder);
    bool TakeBoxAnswer(UINT stringId, int* answer);
    // Applies the policy to something nobody answered.
    void Unanswered(const std::wstring& what, long answer);
    // Runs the thread's messages until the dialog has ended; a WM_QUIT met meanwhile is
    // posted again afterwards, for the outer loop.
    static void RunUntilEnded(CDialogEx& dialog);

private:
    template <class T>
    struct Script {
        std::deque<T> oneShot;
        std::optional<T> standing;
    };
    template <class T>
    static bool Take(std::map<UINT, Script<T>>& scripts, UINT id, T* out);

    mutable std::mutex m_mutex;
    TxModalPolicy m_policy;
    std::map<UINT, Script<TxDialogResponder>> m_dialogs;
    std::map<UINT, Script<int>> m_boxes;
    TxTextSink m_log;
    TxTextSink m_fail;
};

// The button a box of that type ends with when its default button is pressed.
int TxDefaultBoxAnswer(UINT type);

// The back-end in use; the built-in headless one (Unattended) until one is set.
Backend& AfxGetBackend();
// Null goes back to the built-in one. The caller keeps backend alive while it is set.
void AfxSetBackend(Backend* backend);

// Through the application's DoMessageBox when there is an application.
int AfxMessageBox(const wchar_t* text, UINT type = MB_OK, UINT helpId = 0);
// The text of string promptId; helpId -1 means the prompt id.
int AfxMessageBox(UINT promptId, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));
