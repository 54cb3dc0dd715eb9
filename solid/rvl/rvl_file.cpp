// The file block of a revolved solid inside a larger file: the plain format
// (whole element records) and the tagged format ("RVL_IOH_" and a version,
// fields one by one). Numbers are little-endian; counts are checked against the
// file's size before anything is read.
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "plat_files.h"
#include "plat_text.h"
#include "sl_rvl.h"

static_assert(std::endian::native == std::endian::little,
              "file blocks are written as stored in memory");

namespace {

constexpr char kTag[] = "RVL_IOH_";
constexpr size_t kTagBytes = 17; // "RVL_IOH_" + eight hex digits + zero
constexpr uint32_t kTaggedVersion = 1;
constexpr size_t kPlainHeaderBytes = 24;
constexpr size_t kPlainFormBytes = 208;
constexpr size_t kTaggedFormBytes = 192;

// Bytes of a block on their way to or from the file.
class ByteSink {
public:
  template <class T> void Put(const T &value) { Raw(&value, sizeof value); }
  void Raw(const void *data, size_t n) {
    bytes_.append(static_cast<const char *>(data), n);
  }
  void Zeros(size_t n) { bytes_.append(n, '\0'); }
  void Point(const txpos &p) {
    Put(p.x);
    Put(p.y);
    Put(p.z);
  }
  const std::string &bytes() const { return bytes_; }

private:
  std::string bytes_;
};

class ByteSource {
public:
  ByteSource(const char *data, size_t n) : data_(data), left_(n) {}
  template <class T> T Get() {
    T value;
    Raw(&value, sizeof value);
    return value;
  }
  void Raw(void *out, size_t n) {
    std::memcpy(out, data_, n);
    data_ += n;
    left_ -= n;
  }
  void Skip(size_t n) {
    data_ += n;
    left_ -= n;
  }
  txpos Point() {
    txpos p;
    p.x = Get<double>();
    p.y = Get<double>();
    p.z = Get<double>();
    return p;
  }

private:
  const char *data_;
  size_t left_;
};

void PutPlainForm(ByteSink &out, const tagRvlForms &f) {
  out.Zeros(8);
  out.Point(f.start);
  out.Point(f.end);
  out.Point(f.startNormal);
  out.Point(f.endNormal);
  out.Put(f.color);
  out.Put(f.state);
  out.Put(f.attr);
  out.Put(f.aux);
  out.Put(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(f.auxPtr)));
  out.Put(f.kind);
  out.Point(f.center);
  out.Put(f.radius);
  out.Put(f.tag);
  out.Put(f.id);
}

void PutTaggedForm(ByteSink &out, const tagRvlForms &f) {
  out.Point(f.start);
  out.Point(f.end);
  out.Point(f.startNormal);
  out.Point(f.endNormal);
  out.Put(f.color);
  out.Put(f.state);
  out.Put(f.aux);
  out.Put(f.kind);
  out.Point(f.center);
  out.Put(f.radius);
  out.Put(f.tag);
  out.Put(f.id);
}

// Reads one element of either format into a pooled record.
void GetForm(ByteSource &in, tagRvlForms &f, bool tagged) {
  if (!tagged)
    in.Skip(8);
  f.start = in.Point();
  f.end = in.Point();
  f.startNormal = in.Point();
  f.endNormal = in.Point();
  f.color = in.Get<int16_t>();
  f.state = in.Get<uint16_t>();
  f.attr = tagged ? 0 : in.Get<int32_t>();
  in.Raw(&f.aux, sizeof f.aux);
  if (!tagged)
    in.Skip(4); // the writer's pointer, meaningless here
  f.auxPtr = nullptr;
  f.kind = in.Get<int32_t>();
  f.center = in.Point();
  f.radius = in.Get<double>();
  f.tag = in.Get<int32_t>();
  f.id = in.Get<uint32_t>();
}

std::string EncodeBlock(const tagRvls &solid, int32_t format) {
  ByteSink out;
  const int32_t count = static_cast<int32_t>(slCountRvlForm(&solid));
  if (format == kRvlFileTagged) {
    char tag[kTagBytes];
    std::snprintf(tag, sizeof tag, "%s%08x", kTag, kTaggedVersion);
    out.Raw(tag, kTagBytes);
    out.Put(solid.color);
    out.Put(solid.stepCount);
    out.Put(solid.subGrid);
  } else {
    out.Put(solid.color);
    out.Put(solid.stepCount);
    out.Put(solid.subGrid);
    out.Zeros(8); // list and section references are not stored
  }
  out.Put(count);
  for (const tagRvlForms *f = solid.forms; f; f = f->next)
    format == kRvlFileTagged ? PutTaggedForm(out, *f) : PutPlainForm(out, *f);
  return out.bytes();
}

// Reads the block's head at the offset: solid values, element count and format.
long ReadHead(int fd, int32_t offset, tagRvls *solid, int32_t *count,
              bool *tagged) {
  char tag[kTagBytes];
  if (::lseek(fd, offset, SEEK_SET) < 0 || !platReadAll(fd, tag, kTagBytes))
    return kSlErrRead;
  // A tag of another version is followed by a plain block; no tag at all means
  // the plain block starts at the offset itself.
  const bool hasTag = std::memcmp(tag, kTag, 8) == 0;
  *tagged = false;
  if (hasTag) {
    char hex[9] = {};
    std::memcpy(hex, tag + 8, 8);
    *tagged = std::strtoul(hex, nullptr, 16) == kTaggedVersion;
  }
  char head[kPlainHeaderBytes + 4];
  const size_t headBytes = *tagged ? 20 : kPlainHeaderBytes + 4;
  if (!hasTag && ::lseek(fd, offset, SEEK_SET) < 0)
    return kSlErrRead;
  if (!platReadAll(fd, head, headBytes))
    return kSlErrRead;
  ByteSource in(head, headBytes);
  solid->color = in.Get<int32_t>();
  solid->stepCount = in.Get<int32_t>();
  solid->subGrid = in.Get<double>();
  if (!*tagged)
    in.Skip(8);
  *count = in.Get<int32_t>();
  return kSlOk;
}

} // namespace

SL_API long slWriteFileRvl(const wchar_t *path, const tagRvls *solid,
                           int32_t openMode, int32_t format) {
  if (!path || !solid)
    return kSlErrGeneral;
  if (format != kRvlFilePlain && format != kRvlFileTagged)
    return kSlOk;
  const int flags = openMode == kRvlOpenCreate ? O_WRONLY | O_CREAT | O_TRUNC
                                               : O_WRONLY | O_APPEND;
  PlatFd file(::open(platToUtf8(path).c_str(), flags, 0666));
  if (!file.ok())
    return kSlErrOpenFile;
  const std::string block = EncodeBlock(*solid, format);
  const bool written = platWriteAll(file.get(), block.data(), block.size());
  return file.Close() && written ? kSlOk : kSlErrWrite;
}

SL_API long slReadFileRvl(const wchar_t *path, int32_t offset,
                          int32_t *endPosition, tagRvls *solid,
                          int16_t skipElements) {
  if (!path || !solid)
    return kSlErrGeneral;
  PlatFd file(::open(platToUtf8(path).c_str(), O_RDONLY));
  struct stat info;
  if (!file.ok() || ::fstat(file.get(), &info) != 0)
    return kSlErrOpenFile;
  int32_t count = 0;
  bool tagged = false;
  if (offset < 0 ||
      ReadHead(file.get(), offset, solid, &count, &tagged) != kSlOk)
    return kSlErrRead;
  const off_t formsAt = ::lseek(file.get(), 0, SEEK_CUR);
  const size_t formBytes = tagged ? kTaggedFormBytes : kPlainFormBytes;
  // A count the rest of the file cannot hold is a truncated or damaged block.
  if (count < 0 || static_cast<double>(count) * formBytes >
                       static_cast<double>(info.st_size - formsAt))
    return kSlErrRead;
  const size_t total = static_cast<size_t>(count) * formBytes;
  if (!skipElements && count > 0) {
    std::string bytes(total, '\0');
    if (!platReadAll(file.get(), bytes.data(), total))
      return kSlErrRead;
    ByteSource in(bytes.data(), total);
    tagRvlForms *head = nullptr;
    tagRvlForms **link = &head;
    for (int32_t i = 0; i < count; ++i) {
      tagRvlForms *form = slGetRvlFormHeap();
      if (!form) {
        slFreeRvlForm(head);
        return kSlErrNoMemory;
      }
      GetForm(in, *form, tagged);
      form->next = nullptr;
      *link = form;
      link = &form->next;
    }
    if (solid->forms)
      slFreeRvlForm(solid->forms);
    solid->forms = head;
  }
  if (endPosition)
    *endPosition = static_cast<int32_t>(formsAt + static_cast<off_t>(total));
  return count == 0 ? kRvlEmpty : kSlOk;
}
