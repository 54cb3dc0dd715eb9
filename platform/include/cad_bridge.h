// The CAD converter: turns a STEP file into an STL file whose solid stands for it. Callers construct a converter with the
// linear tolerance (model units) and the angular tolerance (radians), call Perform, read
// the STL named in the output buffer, and destroy the converter in every case.
#pragma once

constexpr int kCadPathChars = 260;

class OCCExecute {
public:
    OCCExecute(double linearTolerance, double angularTolerance);
    virtual ~OCCExecute();
    OCCExecute(const OCCExecute&) = delete;
    OCCExecute& operator=(const OCCExecute&) = delete;

    // Fills `output` (kCadPathChars, zero-filled by the caller) with the path of an STL
    // file and returns 0; an STL input names itself, an empty input leaves the buffer
    // empty. Mode 1 is the only mode. A negative result when the input cannot be read or
    // meshed, or the STL cannot be written.
    long Perform(const wchar_t* input, wchar_t* output, int mode);

    // The input path the last Perform was given: the record keeps naming the user's file.
    wchar_t m_path[kCadPathChars] = {};

private:
    double m_linearTolerance;
    double m_angularTolerance;
};
