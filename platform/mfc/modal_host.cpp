// The headless modal host: responders, scripted answers and the policy for the rest.
#include "modal_host.h"

#include <cstdio>
#include <cstdlib>

#include "string_table.h"
#include "win_app.h"
#include "plat_text.h"

namespace {

void writeToStandardError(const std::wstring& line)
{
    std::fprintf(stderr, "%s\n", platToUtf8(line).c_str());
}

void failLoudly(const std::wstring& line)
{
    writeToStandardError(L"unscripted in strict mode: " + line);
    std::abort();
}

HeadlessBackend& builtInBackend()
{
    static HeadlessBackend backend;
    return backend;
}

std::mutex g_backendMutex;
Backend* g_backend = nullptr;

} // namespace

void CDialogEx::BeginModal()
{
    m_bEnded = false;
    m_nModalResult = -1;
}

void CDialogEx::EndDialog(INT_PTR result)
{
    m_bEnded = true;
    m_nModalResult = result;
}

BOOL CDialogEx::CreateModeless(UINT templateId, CWnd* parent)
{
    m_nIDTemplate = templateId;
    m_strTemplateName.clear();
    return CreateModelessHandle(parent);
}

BOOL CDialogEx::CreateModeless(const wchar_t* templateName, CWnd* parent)
{
    m_nIDTemplate = 0;
    m_strTemplateName = templateName ? templateName : L"";
    return CreateModelessHandle(parent);
}

BOOL CDialogEx::CreateModelessHandle(CWnd* parent)
{
    if (GetSafeHwnd())
        return FALSE;
    m_pParentWnd = parent;
    if (!CreateHandle())
        return FALSE;
    m_bEnded = false;
    OnInitDialog();
    return TRUE;
}

INT_PTR CDialogEx::DoModal()
{
    return AfxGetBackend().RunModal(*this);
}

int TxDefaultBoxAnswer(UINT type)
{
    static const int kButtons[][3] = {
        {IDOK, IDOK, IDOK},          {IDOK, IDCANCEL, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL},     {IDYES, IDNO, IDNO},        {IDRETRY, IDCANCEL, IDCANCEL},
    };
    const UINT set = type & MB_TYPEMASK;
    const UINT button = (type & MB_DEFMASK) >> 8;
    if (set >= std::size(kButtons) || button > 2)
        return IDOK;
    return kButtons[set][button];
}

template <class T>
bool HeadlessBackend::Take(std::map<UINT, Script<T>>& scripts, UINT id, T* out)
{
    const auto found = scripts.find(id);
    if (found == scripts.end())
        return false;
    Script<T>& script = found->second;
    if (!script.oneShot.empty()) {
        *out = std::move(script.oneShot.front());
        script.oneShot.pop_front();
        return true;
    }
    if (!script.standing)
        return false;
    *out = *script.standing;
    return true;
}

void HeadlessBackend::AddResponder(UINT templateId, TxDialogResponder responder, TxResponderLife life)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Script<TxDialogResponder>& script = m_dialogs[templateId];
    if (life == TxResponderLife::OneShot)
        script.oneShot.push_back(std::move(responder));
    else
        script.standing = std::move(responder);
}

void HeadlessBackend::ScriptBox(UINT stringId, int answer, TxResponderLife life)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Script<int>& script = m_boxes[stringId];
    if (life == TxResponderLife::OneShot)
        script.oneShot.push_back(answer);
    else
        script.standing = answer;
}

void HeadlessBackend::SetPolicy(TxModalPolicy policy)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_policy = policy;
}

void HeadlessBackend::SetLog(TxTextSink log)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_log = std::move(log);
}

void HeadlessBackend::SetStrictFailure(TxTextSink fail)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fail = std::move(fail);
}

size_t HeadlessBackend::UnusedScripts() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t count = 0;
    for (const auto& [id, script] : m_dialogs)
        count += script.oneShot.size();
    for (const auto& [id, script] : m_boxes)
        count += script.oneShot.size();
    return count;
}

void HeadlessBackend::DropResponders(UINT templateId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (const auto found = m_dialogs.find(templateId); found != m_dialogs.end())
        found->second.oneShot.clear();
}

void HeadlessBackend::Unanswered(const std::wstring& what, long answer)
{
    TxTextSink sink;
    bool strict = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        strict = m_policy == TxModalPolicy::Strict;
        sink = strict ? m_fail : m_log;
    }
    const std::wstring line = what + L" answered by default with " + std::to_wstring(answer);
    if (!sink)
        sink = strict ? failLoudly : writeToStandardError;
    sink(line);
}

INT_PTR HeadlessBackend::RunModal(CDialogEx& dialog)
{
    dialog.BeginModal();
    dialog.OnInitDialog();
    if (dialog.IsEnded())
        return dialog.m_nModalResult;
    TxDialogResponder responder;
    const bool answered = TakeResponder(dialog.GetTemplateId(), &responder);
    if (dialog.EndsByItself()) {
        if (answered)
            responder(dialog);
        RunUntilEnded(dialog);
        return dialog.m_nModalResult;
    }
    INT_PTR result = dialog.DefaultResult();
    if (answered)
        result = responder(dialog);
    else
        Unanswered(L"dialog " + std::to_wstring(dialog.GetTemplateId()), static_cast<long>(result));
    // A responder that pressed a button (OnOK, EndDialog) has ended the dialog itself.
    if (!dialog.IsEnded())
        dialog.EndDialog(result);
    return dialog.m_nModalResult;
}

void Backend::ShowModeless(CDialogEx& dialog)
{
    dialog.BeginModal();
    dialog.OnInitDialog();
}

void HeadlessBackend::ShowModeless(CDialogEx& dialog)
{
    Backend::ShowModeless(dialog);
    TxDialogResponder responder;
    if (dialog.IsEnded() || !TakeResponder(dialog.GetTemplateId(), &responder))
        return;
    const INT_PTR result = responder(dialog);
    if (!dialog.IsEnded())
        dialog.EndDialog(result);
}

void HeadlessBackend::RunUntilEnded(CDialogEx& dialog)
{
    // A quit request waits for the dialog's work: its worker must not outlive it.
    MSG msg;
    bool quit = false;
    int quitCode = 0;
    while (!dialog.IsEnded()) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got < 0) {
            dialog.EndDialog(IDCANCEL);
            break;
        }
        if (got == 0) {
            quit = true;
            quitCode = static_cast<int>(msg.wParam);
            continue;
        }
        DispatchMessageW(&msg);
    }
    if (quit)
        PostQuitMessage(quitCode);
}

int HeadlessBackend::MessageBox(const std::wstring& text, UINT type, UINT stringId)
{
    int answer = 0;
    if (TakeBoxAnswer(stringId, &answer))
        return answer;
    answer = TxDefaultBoxAnswer(type);
    Unanswered(L"message box " + std::to_wstring(stringId) + L" \"" + text + L"\"", answer);
    return answer;
}

TxModalPolicy HeadlessBackend::Policy() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_policy;
}

bool HeadlessBackend::TakeResponder(UINT templateId, TxDialogResponder* responder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return Take(m_dialogs, templateId, responder);
}

bool HeadlessBackend::TakeBoxAnswer(UINT stringId, int* answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return Take(m_boxes, stringId, answer);
}

int Backend::RunMessageLoop(const PlatIdleHandler& idle)
{
    platSetIdleHandler(idle);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    platSetIdleHandler(nullptr);
    return static_cast<int>(msg.wParam);
}

Backend& AfxGetBackend()
{
    std::lock_guard<std::mutex> lock(g_backendMutex);
    return g_backend ? *g_backend : builtInBackend();
}

void AfxSetBackend(Backend* backend)
{
    std::lock_guard<std::mutex> lock(g_backendMutex);
    g_backend = backend;
}

int AfxMessageBox(const wchar_t* text, UINT type, UINT helpId)
{
    const std::wstring prompt = text ? text : L"";
    if (CWinApp* app = AfxGetApp())
        return app->DoMessageBox(prompt, type, helpId);
    return AfxGetBackend().MessageBox(prompt, type, helpId);
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId)
{
    std::wstring text;
    AfxLoadString(promptId, text);
    return AfxMessageBox(text.c_str(), type, helpId == static_cast<UINT>(-1) ? promptId : helpId);
}
