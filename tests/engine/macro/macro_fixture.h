// A started engine whose controller answers macro variables from a map, and a helper
// that lists the message codes reported since the test began.
#pragma once
#include <cwchar>
#include <map>
#include <memory>

#include "core/message_list.h"
#include "engine/core/engine_fixture.h"
#include "macro/cnc_controller.h"
#include "macro/fanuc_cnc.h"
#include "macro/macro_eval.h"
#include "macro/macro_syntax.h"

struct MapController : CNC {
    static inline std::map<long, double> values;
    void ReadVariable(void* data, long number) override
    {
        auto* v = static_cast<vardats*>(data);
        auto it = values.find(number);
        v->kind = it != values.end() ? 1 : 0;
        v->value = it != values.end() ? it->second : 0.0;
    }
};

class MacroTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        cncSetClassFactory([](long, const std::vector<std::wstring>&) -> std::unique_ptr<CNC> {
            return std::make_unique<MapController>();
        });
        cncSelectDefaultController();
        macroInstallDefaultSyntax();
        MapController::values.clear();
        msgRebuildFilteredList(kMsgShowAll);
    }
    void TearDown() override
    {
        cncSetClassFactory(cncFanucClassFactory);
        cncSelectDefaultController();
        EngineTest::TearDown();
    }
    // Codes of the messages reported since the last call.
    std::vector<long> messageCodes() { return messageCodesAfter(seenSerial_); }
    static tagMacroEvalResult eval(const wchar_t* text, double unit = 1.0)
    {
        tagMacroEvalResult r;
        return macroEvaluate(text, static_cast<long>(std::wcslen(text)), unit, &r, 0);
    }
    static tagMacroEvalResult eval(const std::wstring& text) { return eval(text.c_str()); }
    int32_t seenSerial_ = -1;
};
