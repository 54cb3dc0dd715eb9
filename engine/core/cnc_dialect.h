// The requests a controller object serves for the interpreter: the interface through which
// the controller selection asks the active dialect's object for a service. The controller
// class family derives from it; each request does nothing until a dialect overrides it.
#pragma once
#include <cstdint>

struct InsertedBlock;

class CncDialect {
public:
    virtual ~CncDialect() = default;
    virtual void Initialise() {}
    virtual void Reset() {}
    virtual void FullReset() {}
    // Empties what the object recorded of the running program for the macro recorder.
    virtual void mdbgRecorderClear() {}
    // The block ends; a block the dialect runs after it goes to inserted.
    virtual void EndOfBlock(InsertedBlock& /*inserted*/) {}
    // Whether, in the state in force, the end of a block of a line's or an arc's motion word,
    // X, Y and Z words, an arc's I, J, K and R words and a line's F word alone does nothing
    // and reads none of the block's words: such a block may then run without its words
    // stored. A class that overrides EndOfBlock says again.
    virtual bool EndOfPlainMoveDoesNothing() const { return true; }
    virtual void* ExecuteStatement(wchar_t* /*text*/, void* /*data*/, long /*count*/) { return nullptr; }
    // The sign that begins the dialect's statements when each begins with it, an opening
    // bracket or two capital letters: the block scanner offers ExecuteStatement no other
    // position. 0: a statement may begin at any character, and every one is offered. A class
    // that overrides ExecuteStatement says again which of the two it is.
    virtual wchar_t StatementSign() const { return 0; }
    virtual void EndOfWords() {}
    virtual void ReadVariable(void* /*data*/, long /*count*/) {}
    virtual void EndOfCallLevel(void* /*obj*/, void* /*data2*/) {}
    // Runs after a call level ended (no dialect needs it yet).
    virtual void CustomCall(void* /*obj*/, void* /*data2*/) {}
    // The custom call: a G or M code that calls its macro (obj the address, data2 the keyword).
    virtual void CallMacroByGMCode(void* /*obj*/, void* /*data2*/) {}
    virtual void CallMacroByCode(long /*code*/, void* /*obj*/, void* /*data2*/) {}
    virtual void EndOfMacro() {}
    virtual void AddressNumericText(wchar_t* /*text*/) {}
    virtual void SelectWorkCoordinate(void* /*obj*/, void* /*data2*/) {}
    virtual void SetWorkCoordIndex() {}
    // The H or D offset of the address definition obj into the vardats data; data2, when not
    // null, is the BlockWord whose value is the offset number (null: the block's word).
    virtual void GetToolOffsetValue(void* /*obj*/, void* /*data2*/, void* /*data*/) {}
    // Data setting (G10).
    virtual void SetDataByG10(void* /*word*/, void* /*definition*/) {}
    // Before the length-offset handler takes the block's H word: a dialect whose H also
    // serves another code sets cncSelection().skipNextHWord.
    virtual void CheckLengthOffsetWord() {}
    virtual long GetLatheCycle() { return 0; }
    virtual long QueryCycleOverride() { return 0; }
    virtual uint8_t ArcPermitted() { return 1; }
    virtual bool IsOsp() { return false; }
    // Saves the common variables to a file; false when the dialect keeps no such file or it
    // cannot be written.
    virtual bool WriteCommonVariables(const wchar_t* /*path*/) { return false; }
    // Sets the common variables from such a file; a dialect without one, or a file that
    // cannot be opened, changes nothing.
    virtual void ReadCommonVariables(const wchar_t* /*path*/) {}
};
