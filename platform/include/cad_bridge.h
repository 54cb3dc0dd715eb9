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

// A converter that looks at a CAD file before it is meshed: the linear deflection it suggests
// for the file, from the size of the file's shape.
class OCCFileConvert {
public:
    virtual ~OCCFileConvert() = default;
    // True with the suggestion written to `deflection` (model units); false, and
    // `deflection` untouched, when the file cannot be read or has no extent.
    virtual bool GetDeflection(const wchar_t* path, double& deflection) = 0;
};

// The converter of the instance kind (1: the STEP reader); null for a kind it does not
// make. The caller deletes it.
OCCFileConvert* OCCFileConvertFactory(int kind);
