// The CAD converter on OpenCASCADE: a STEP file is read, meshed with the converter's
// tolerances and written as a binary STL into the temporary folder, where it stays for
// the caller to read; converters made a day ago or more are swept away when the next one
// writes.
#include "cad_bridge.h"
#include "plat_status.h"

#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <Bnd_Box.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <STEPControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <StlAPI_Writer.hxx>
#include <TopoDS_Shape.hxx>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <mutex>
#include <cwctype>
#include <string>

#include "plat_files.h"
#include "plat_text.h"

namespace {

constexpr wchar_t kStlPrefix[] = L"txstep_";
constexpr long kStaleSeconds = 24 * 3600;
constexpr double kDefaultLinear = 0.01;
constexpr double kDefaultAngular = 0.5;
// The suggested deflection is this share of the shape's box diagonal: fine enough that a
// part's small holes keep their form, coarse enough that a large part meshes in seconds.
constexpr double kDeflectionPerDiagonal = 0.001;

bool endsWithStl(const std::wstring& path)
{
    if (path.size() < 4)
        return false;
    std::wstring tail = path.substr(path.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](wchar_t c) { return std::towlower(c); });
    return tail == L".stl";
}

// The converter reports through the engine's results, not on the process's output, which
// a batch run keeps for its own lines.
void silenceConverterOutput()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const Handle(Message_Messenger)& messenger = Message::DefaultMessenger();
        while (!messenger->Printers().IsEmpty())
            messenger->RemovePrinter(messenger->Printers().First());
    });
}

// The STEP file's shape, or a null shape when it cannot be read.
TopoDS_Shape readStep(const std::wstring& path)
{
    silenceConverterOutput();
    STEPControl_Reader reader;
    if (reader.ReadFile(platToUtf8(path).c_str()) != IFSelect_RetDone)
        return {};
    if (reader.TransferRoots() <= 0)
        return {};
    return reader.OneShape();
}

bool copyPath(const std::wstring& path, wchar_t* output)
{
    if (path.size() >= static_cast<size_t>(kCadPathChars))
        return false;
    std::wmemcpy(output, path.c_str(), path.size() + 1);
    return true;
}

long convert(const std::wstring& input, double linear, double angular, wchar_t* output)
{
    const TopoDS_Shape shape = readStep(input);
    if (shape.IsNull())
        return kCadUnreadable;
    BRepMesh_IncrementalMesh mesh(shape, linear, false, angular, true);
    if (!mesh.IsDone())
        return kCadNotMeshed;
    std::wstring folder, stl;
    if (!platTempFolder(&folder))
        return kCadNotWritten;
    platRemoveStaleTempFiles(folder, kStlPrefix, kStaleSeconds);
    if (!platMakeTempFile(folder, kStlPrefix, &stl))
        return kCadNotWritten;
    StlAPI_Writer writer;
    writer.ASCIIMode() = Standard_False;
    if (!writer.Write(shape, platToUtf8(stl).c_str()) || !copyPath(stl, output)) {
        platRemoveFile(stl.c_str());
        return kCadNotWritten;
    }
    return 0;
}

class StepFileConvert : public OCCFileConvert {
public:
    bool GetDeflection(const wchar_t* path, double& deflection) override
    {
        if (!path || !*path)
            return false;
        try {
            const TopoDS_Shape shape = readStep(path);
            if (shape.IsNull())
                return false;
            Bnd_Box box;
            BRepBndLib::Add(shape, box);
            if (box.IsVoid())
                return false;
            double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
            box.Get(x0, y0, z0, x1, y1, z1);
            const double diagonal = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0) + (z1 - z0) * (z1 - z0));
            if (!std::isfinite(diagonal) || diagonal <= 0)
                return false;
            deflection = diagonal * kDeflectionPerDiagonal;
            return true;
        } catch (const Standard_Failure&) {
            return false;
        } catch (const std::exception&) {
            return false;
        }
    }
};

} // namespace

OCCFileConvert* OCCFileConvertFactory(int kind) { return kind == 1 ? new StepFileConvert : nullptr; }

OCCExecute::OCCExecute(double linearTolerance, double angularTolerance)
    : m_linearTolerance(std::isfinite(linearTolerance) && linearTolerance > 0 ? linearTolerance : kDefaultLinear),
      m_angularTolerance(std::isfinite(angularTolerance) && angularTolerance > 0 ? angularTolerance
                                                                                 : kDefaultAngular)
{
}

OCCExecute::~OCCExecute() = default;

long OCCExecute::Perform(const wchar_t* input, wchar_t* output, int /*mode*/)
{
    if (!input || !output)
        return kPlatFailed;
    const std::wstring path(input);
    if (path.size() >= static_cast<size_t>(kCadPathChars))
        return kPlatFailed;
    copyPath(path, m_path);
    if (path.empty())
        return 0;
    if (endsWithStl(path))
        return copyPath(path, output) ? 0 : kPlatFailed;
    try {
        return convert(path, m_linearTolerance, m_angularTolerance, output);
    } catch (const Standard_Failure&) {
        return kCadUnreadable;
    } catch (const std::exception&) {
        return kCadUnreadable;
    }
}
