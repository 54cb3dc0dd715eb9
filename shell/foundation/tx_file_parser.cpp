// The field splitter of batch and project lines: blanks or tabs separate, quotes enclose, "#"
// starts a comment; fed a character at a time, it reports fields and line ends to a sink.
#include "foundation/tx_file_parser.h"

namespace {

class CStateNonEscaped;
class CStateEscaped;
class CStateAfterDQ;
class CStateAfterSP;
class CStateAfterTAB;
class CStateAfterCR;
class CStateAfterCOMMENT;

template <class State>
CTxFileState* next()
{
    return CTxFileState::Instance<State>();
}

// The actions the transition table is made of.
CTxFileState* carriageReturn(CTxFileContext& ctx)
{
    ctx.m_bLineStart = false;
    return next<CStateAfterCR>();
}

CTxFileState* lineEnd(CTxFileContext& ctx)
{
    ctx.DeliverField();
    ctx.m_pHandler->EndLine(ctx.m_strLine.c_str());
    ctx.m_strLine.clear();
    ctx.m_bLineStart = true;
    return next<CStateNonEscaped>();
}

template <class State>
CTxFileState* appendToLine(wchar_t c, CTxFileContext& ctx)
{
    ctx.m_strLine += c;
    return next<State>();
}

template <class State>
CTxFileState* appendToFieldAndLine(wchar_t c, CTxFileContext& ctx)
{
    ctx.m_bLineStart = false;
    ctx.m_strField += c;
    ctx.m_strLine += c;
    return next<State>();
}

template <class State>
CTxFileState* fieldEndAt(wchar_t c, CTxFileContext& ctx)
{
    ctx.DeliverField();
    return appendToLine<State>(c, ctx);
}

CTxFileState* fieldEndAtComment(wchar_t c, CTxFileContext& ctx)
{
    ctx.DeliverField();
    return appendToFieldAndLine<CStateAfterCOMMENT>(c, ctx);
}

CTxFileState* refuse() { return nullptr; }

class CStateNonEscaped : public CTxFileState {
public:
    CTxFileState* OnCR(wchar_t, CTxFileContext& x) const override { return carriageReturn(x); }
    CTxFileState* OnLF(wchar_t, CTxFileContext& x) const override { return lineEnd(x); }
    CTxFileState* OnQuote(wchar_t c, CTxFileContext& x) const override { return appendToLine<CStateEscaped>(c, x); }
    CTxFileState* OnBlank(wchar_t c, CTxFileContext& x) const override { return fieldEndAt<CStateAfterSP>(c, x); }
    CTxFileState* OnTab(wchar_t c, CTxFileContext& x) const override { return fieldEndAt<CStateAfterTAB>(c, x); }
    CTxFileState* OnSharp(wchar_t c, CTxFileContext& x) const override { return fieldEndAtComment(c, x); }
    CTxFileState* OnOther(wchar_t c, CTxFileContext& x) const override
    {
        return appendToFieldAndLine<CStateNonEscaped>(c, x);
    }
};

class CStateEscaped : public CTxFileState {
public:
    CTxFileState* OnCR(wchar_t, CTxFileContext&) const override { return refuse(); }
    CTxFileState* OnLF(wchar_t, CTxFileContext&) const override { return refuse(); }
    CTxFileState* OnQuote(wchar_t c, CTxFileContext& x) const override { return appendToLine<CStateAfterDQ>(c, x); }
    CTxFileState* OnBlank(wchar_t c, CTxFileContext& x) const override { return quoted(c, x); }
    CTxFileState* OnTab(wchar_t c, CTxFileContext& x) const override { return quoted(c, x); }
    CTxFileState* OnSharp(wchar_t c, CTxFileContext& x) const override { return quoted(c, x); }
    CTxFileState* OnOther(wchar_t c, CTxFileContext& x) const override { return quoted(c, x); }

private:
    static CTxFileState* quoted(wchar_t c, CTxFileContext& x) { return appendToFieldAndLine<CStateEscaped>(c, x); }
};

class CStateAfterDQ : public CTxFileState {
public:
    CTxFileState* OnCR(wchar_t, CTxFileContext& x) const override { return carriageReturn(x); }
    CTxFileState* OnLF(wchar_t, CTxFileContext& x) const override { return lineEnd(x); }
    CTxFileState* OnQuote(wchar_t, CTxFileContext&) const override { return refuse(); }
    CTxFileState* OnBlank(wchar_t c, CTxFileContext& x) const override { return fieldEndAt<CStateAfterSP>(c, x); }
    CTxFileState* OnTab(wchar_t c, CTxFileContext& x) const override { return fieldEndAt<CStateAfterTAB>(c, x); }
    CTxFileState* OnSharp(wchar_t c, CTxFileContext& x) const override { return fieldEndAtComment(c, x); }
    CTxFileState* OnOther(wchar_t, CTxFileContext&) const override { return refuse(); }
};

// After a blank or a tab: further separators only extend the line.
class CStateAfterSeparator : public CTxFileState {
public:
    CTxFileState* OnCR(wchar_t, CTxFileContext& x) const override { return carriageReturn(x); }
    CTxFileState* OnLF(wchar_t, CTxFileContext& x) const override { return lineEnd(x); }
    CTxFileState* OnQuote(wchar_t c, CTxFileContext& x) const override { return appendToLine<CStateEscaped>(c, x); }
    CTxFileState* OnBlank(wchar_t c, CTxFileContext& x) const override { return appendToLine<CStateAfterSP>(c, x); }
    CTxFileState* OnTab(wchar_t c, CTxFileContext& x) const override { return appendToLine<CStateAfterTAB>(c, x); }
    CTxFileState* OnSharp(wchar_t c, CTxFileContext& x) const override
    {
        return appendToFieldAndLine<CStateAfterCOMMENT>(c, x);
    }
    CTxFileState* OnOther(wchar_t c, CTxFileContext& x) const override
    {
        return appendToFieldAndLine<CStateNonEscaped>(c, x);
    }
};

class CStateAfterSP : public CStateAfterSeparator {};
class CStateAfterTAB : public CStateAfterSeparator {};

class CStateAfterCR : public CTxFileState {
public:
    CTxFileState* OnCR(wchar_t, CTxFileContext&) const override { return refuse(); }
    CTxFileState* OnLF(wchar_t, CTxFileContext& x) const override { return lineEnd(x); }
    CTxFileState* OnQuote(wchar_t, CTxFileContext&) const override { return refuse(); }
    CTxFileState* OnBlank(wchar_t, CTxFileContext&) const override { return refuse(); }
    CTxFileState* OnTab(wchar_t, CTxFileContext&) const override { return refuse(); }
    CTxFileState* OnSharp(wchar_t, CTxFileContext&) const override { return refuse(); }
    CTxFileState* OnOther(wchar_t, CTxFileContext&) const override { return refuse(); }
};

class CStateAfterCOMMENT : public CTxFileState {
public:
    CTxFileState* OnCR(wchar_t, CTxFileContext& x) const override { return carriageReturn(x); }
    CTxFileState* OnLF(wchar_t, CTxFileContext& x) const override { return lineEnd(x); }
    CTxFileState* OnQuote(wchar_t c, CTxFileContext& x) const override { return comment(c, x); }
    CTxFileState* OnBlank(wchar_t c, CTxFileContext& x) const override { return comment(c, x); }
    CTxFileState* OnTab(wchar_t c, CTxFileContext& x) const override { return comment(c, x); }
    CTxFileState* OnSharp(wchar_t c, CTxFileContext& x) const override { return comment(c, x); }
    CTxFileState* OnOther(wchar_t c, CTxFileContext& x) const override { return comment(c, x); }

private:
    static CTxFileState* comment(wchar_t c, CTxFileContext& x)
    {
        return appendToFieldAndLine<CStateAfterCOMMENT>(c, x);
    }
};

} // namespace

void CTxFileContext::DeliverField()
{
    m_pHandler->AddField(m_strField.c_str());
    m_strField.clear();
}

CTxFileParser::CTxFileParser(CTxFileHandler* handler) : m_context(new CTxFileContext(handler)) {}

CTxFileParser::~CTxFileParser() { delete m_context; }

void CTxFileParser::Reset()
{
    m_state = CTxFileState::Instance<CStateNonEscaped>();
    m_context->m_strField.clear();
    m_context->m_strLine.clear();
    m_context->m_bLineStart = true;
    m_context->m_pHandler->BeginInput();
}

bool CTxFileParser::Input(wchar_t c)
{
    if (!m_state)
        return false;
    CTxFileContext& x = *m_context;
    switch (c) {
    case 13: m_state = m_state->OnCR(c, x); break;
    case 10: m_state = m_state->OnLF(c, x); break;
    case 34: m_state = m_state->OnQuote(c, x); break;
    case 32: m_state = m_state->OnBlank(c, x); break;
    case 9: m_state = m_state->OnTab(c, x); break;
    case 35: m_state = m_state->OnSharp(c, x); break;
    default: m_state = m_state->OnOther(c, x); break;
    }
    return m_state != nullptr;
}

void CTxFileParser::Finish()
{
    CTxFileContext& x = *m_context;
    if (!x.m_bLineStart) {
        x.DeliverField();
        x.m_pHandler->EndLine(x.m_strLine.c_str());
        x.m_strLine.clear();
        x.m_bLineStart = true;
    }
    x.m_pHandler->EndInput();
}
