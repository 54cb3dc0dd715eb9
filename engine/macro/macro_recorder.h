// The macro recorder each controller object carries: it records, during continuous and
// single-block runs, the variables each block reads and stores and the calls and returns
// of the program flow.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>

#include "gui_macro_debug.h"

class MDBGRecorder {
public:
    explicit MDBGRecorder(int32_t recording) : m_recording(recording), m_serial(++s_serials) { m_records.Clear(); }
    MDBGRecorder(const MDBGRecorder&) = delete;
    MDBGRecorder& operator=(const MDBGRecorder&) = delete;
    // Tells one controller object from another, also one made at a freed one's address.
    uint64_t Serial() const { return m_serial; }

    // Called right after a call level was entered (1) or left (0).
    void RecordCall(uint8_t call);
    void RecordBlock();
    void RecordRead(double value, const std::wstring& name);
    void RecordWrite(double value, const std::wstring& name);
    void Clear();
    // While paused, reads are not recorded. Pauses nest: the debugger's own reads happen
    // inside an evaluation that is paused already, and must not end that outer pause.
    void Pause(bool on) { m_pauses = on ? m_pauses + 1 : std::max(m_pauses - 1, 0); }

    const MDBGRecords& Records() const { return m_records; }
    // The selected block's characters in the run text, null for none.
    const wchar_t* Selected() const;
    bool Select(int32_t block);

private:
    bool Active() const;
    // Counts one kept entry; false once the records are full.
    bool Room(size_t entries);

    inline static uint64_t s_serials = 0;
    int32_t m_recording;
    uint64_t m_serial;
    int m_pauses = 0;
    size_t m_entries = 0; // entries kept since the last clear
    int64_t m_selected = 0; // the block's place: a compacted run text may move its characters
    MDBGRecords m_records;
};

// The recording switch a new controller object's recorder is given: the settings'
// MacroRecorder, as the engine switches hold it when the object is made.
int32_t mdbgRecordingSwitch();
// The current controller object's recorder, or null.
MDBGRecorder* mdbgCurrentRecorder();
void mdbgRecordCall(uint8_t call);
std::wstring mdbgVariableName(int64_t number);
