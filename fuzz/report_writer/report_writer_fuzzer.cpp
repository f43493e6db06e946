// Random call sequences with random texts, widths, columns and pictures through
// zkPDFCreatorLibrary, two objects that may share their state, and the error texts.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fontconfig/fontconfig.h>

#include "file_io/file_system_calls.h"
#include "reportwriter/zk_pdf_creator_library.h"

namespace {

namespace fs = std::filesystem;

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool Empty() const { return position_ >= size_; }

  std::uint8_t Byte() { return Empty() ? 0 : data_[position_++]; }

  int SmallInt() { return static_cast<std::int8_t>(Byte()); }

  // Up to 255 bytes, or up to 1000 after a length byte of 255; a NUL ends the text early
  // as it would for a caller.
  std::string Text() {
    std::size_t length = Byte();
    if (length == 255) {
      length = static_cast<std::size_t>(Byte()) * 4;
    }
    std::string text;
    for (std::size_t i = 0; i < length && !Empty(); ++i) {
      text.push_back(static_cast<char>(Byte()));
    }
    return text.substr(0, text.find('\0'));
  }

  std::string Bytes() {
    const std::size_t high = Byte();
    const std::size_t length = high << 4 | (Byte() & 0x0F);
    std::string bytes;
    for (std::size_t i = 0; i < length && !Empty(); ++i) {
      bytes.push_back(static_cast<char>(Byte()));
    }
    return bytes;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

// Where the documents and pictures go; removed when the process ends.
class ScratchFolder {
 public:
  ScratchFolder()
      : path_(fs::temp_directory_path() / ("zk_report_writer_fuzz_" + std::to_string(getpid()))) {
    fs::create_directories(path_ / "folder.jpg");
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

const fs::path& WorkFolder() {
  static const ScratchFolder folder;
  return folder.Path();
}

std::string Path(const char* name) { return (WorkFolder() / name).string(); }

// A text argument, sometimes null.
class TextArgument {
 public:
  // Members are initialised in declaration order, so the bytes are read in order.
  explicit TextArgument(Input& in) : isNull_(in.Byte() % 16 == 0), text_(in.Text()) {}
  const char* Get() const { return isNull_ ? nullptr : text_.c_str(); }

 private:
  bool isNull_;
  std::string text_;
};

std::string PicturePath(Input& in) {
  switch (in.Byte() % 6) {
    case 0: {
      // The bytes that follow become the picture: libharu's JPEG reading is fuzzed too.
      std::ofstream(Path("picture.jpg"), std::ios::binary) << in.Bytes();
      return Path("picture.jpg");
    }
    case 1:
      return Path("missing.jpg");
    case 2:
      return Path("PICTURE.JPG");
    case 3:
      return Path("folder.jpg");
    default:
      return Path("picture.jpg");
  }
}

void CreateTable(zkPDFCreatorLibrary& writer, Input& in) {
  const int count = in.SmallInt() % 12;
  std::vector<int> widths(static_cast<std::size_t>(count > 0 ? count : 1));
  int sum = 0;
  for (int& width : widths) {
    width = in.SmallInt();
    sum += width;
  }
  if (in.Byte() % 4 != 0) {
    widths.back() += 100 - sum;  // mostly a valid layout
  }
  const bool withoutWidths = in.Byte() % 16 == 0;
  const bool flag = in.Byte() % 2 == 0;
  writer.createTable(count, withoutWidths ? nullptr : widths.data(), flag);
}

enum class CellCall { Header, Text, Link };

void SetCell(zkPDFCreatorLibrary& writer, Input& in, CellCall call) {
  const TextArgument text(in);
  const int column = in.SmallInt() % 12;
  switch (call) {
    case CellCall::Header:
      writer.addTableHeader(text.Get(), column);
      break;
    case CellCall::Text:
      writer.addColumnText(text.Get(), column);
      break;
    case CellCall::Link:
      writer.addColumnHyperlink(text.Get(), column);
      break;
  }
}

void SetPicture(zkPDFCreatorLibrary& writer, Input& in) {
  const std::string path = PicturePath(in);
  const bool withoutPath = in.Byte() % 16 == 0;
  const int column = in.SmallInt() % 12;
  writer.addColumnJPEGImage(withoutPath ? nullptr : path.c_str(), column);
}

void SetDecoration(zkPDFCreatorLibrary& writer, Input& in, bool header) {
  const TextArgument text(in);
  const bool asLink = in.Byte() % 2 == 0;
  if (header) {
    writer.addHeader(text.Get(), asLink);
  } else {
    writer.addFooter(text.Get(), asLink);
  }
}

void Init(zkPDFCreatorLibrary& writer, Input& in) {
  const int choice = in.Byte() % 4;
  const bool overwrite = in.Byte() % 4 != 0;
  const std::string path = choice == 0 ? Path("missing/out.pdf") : Path("out.pdf");
  writer.initPDFFile(choice == 1 ? nullptr : path.c_str(), overwrite);
}

void ErrorDetails(zkPDFCreatorLibrary& writer, Input& in) {
  std::vector<char> buffer(in.Byte());
  const int code = -120 + in.Byte() % 130;
  const int shrink = in.Byte() % 8 == 0 ? 300 : 0;
  writer.getErrorDetails(code, buffer.empty() ? nullptr : buffer.data(),
                         static_cast<int>(buffer.size()) - shrink);
}

// A chart of up to 40 bars with any values, some texts null.
void BarChart(zkPDFCreatorLibrary& writer, Input& in) {
  const TextArgument caption(in);
  const int count = in.SmallInt() % 41;
  std::vector<TextArgument> labels, valueTexts;
  std::vector<const char*> labelPointers, valueTextPointers;
  std::vector<double> values;
  for (int i = 0; i < count; ++i) {
    labels.emplace_back(in);
    valueTexts.emplace_back(in);
    double value = 0;
    for (int byte = 0; byte < 8; ++byte) {
      reinterpret_cast<std::uint8_t*>(&value)[byte] = in.Byte();
    }
    values.push_back(value);
  }
  for (int i = 0; i < count; ++i) {
    labelPointers.push_back(labels[static_cast<std::size_t>(i)].Get());
    valueTextPointers.push_back(valueTexts[static_cast<std::size_t>(i)].Get());
  }
  writer.addHorizontalBarChart(caption.Get(), count, labelPointers.data(), values.data(),
                               valueTextPointers.data());
}

// An installed font with the CJK scripts, found once; empty when there is none.
std::string InstalledFont(const char* family) {
  std::string found;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcChar8* path = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    found = reinterpret_cast<const char*>(path);
  }
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return found;
}

const std::string& InstalledUnicodeFont() {
  static const std::string file = InstalledFont("WenQuanYi Micro Hei");
  return file;
}

const std::string& InstalledLatinFont() {
  static const std::string file = InstalledFont("DejaVu Sans");
  return file;
}

// The texts of the next documents become UTF-8 in a Unicode font: any bytes then reach the
// UTF-8 checks, the line fitting around wide characters, the font's cut to the characters
// named (and the move to the whole font for others) and the writing of the texts.
void UnicodeFont(zkPDFCreatorLibrary& writer, Input& in) {
  const int face = in.SmallInt() % 3;
  switch (in.Byte() % 6) {
    case 0:
    case 1:
      writer.setUnicodeFont(InstalledUnicodeFont().c_str(), face);
      break;
    case 2:
      writer.setUnicodeFont(Path("picture.jpg").c_str(), face);  // not a font, or missing
      break;
    case 3:
      writer.setUnicodeFontCharacters(TextArgument(in).Get());
      break;
    case 4: {
      // Each text in the first of several fonts that shows it, the rest of it left out.
      const char* files[] = {InstalledLatinFont().c_str(), InstalledUnicodeFont().c_str()};
      const int faces[] = {0, face};
      writer.setUnicodeFonts(in.Byte() % 3, files, faces);
      writer.setUnicodeFontRuns(in.Byte() % 2 == 0);  // or a text in runs of both
      break;
    }
    default:
      writer.setUnicodeFont(nullptr, 0);
      break;
  }
}

// Sharing of states, and the members added to the original interface.
void Addition(zkPDFCreatorLibrary& writer, zkPDFCreatorLibrary& other, Input& in) {
  switch (in.Byte() % 7) {
    case 0:
      other = writer;
      break;
    case 1:
      other = zkPDFCreatorLibrary();
      break;
    case 2:
      writer.setPageSize(static_cast<zkPageSize>(in.SmallInt() % 3));
      break;
    case 3:
      writer.setKeepHeadingsWithNext(in.Byte() % 2 == 0);
      break;
    case 4:
      writer.markTableHeadingRow();
      break;
    case 5:
      BarChart(writer, in);
      break;
    default:
      UnicodeFont(writer, in);
      break;
  }
}

void Step(zkPDFCreatorLibrary& writer, zkPDFCreatorLibrary& other, Input& in) {
  switch (in.Byte() % 18) {
    case 0:
      Init(writer, in);
      break;
    case 1:
      writer.addReportTitle(TextArgument(in).Get());
      break;
    case 2:
      writer.startReportDescriptionTable();
      break;
    case 3:
      writer.addReportDescription(TextArgument(in).Get());
      break;
    case 4:
      writer.endReportDescriptionTable();
      break;
    case 5:
      CreateTable(writer, in);
      break;
    case 6:
      SetCell(writer, in, CellCall::Header);
      break;
    case 7:
      SetCell(writer, in, CellCall::Text);
      break;
    case 8:
      SetCell(writer, in, CellCall::Link);
      break;
    case 9:
      SetPicture(writer, in);
      break;
    case 10:
    case 11:
      writer.moveToNextRow();
      break;
    case 12:
      writer.endTable();
      break;
    case 13:
      SetDecoration(writer, in, true);
      break;
    case 14:
      SetDecoration(writer, in, false);
      break;
    case 15:
      writer.saveAndClosePDFFile();
      break;
    case 16:
      ErrorDetails(writer, in);
      break;
    default:
      Addition(writer, other, in);
      break;
  }
}

// Saved reports are not flushed to the disk: a flush proves nothing here and would cost
// milliseconds per input.
class UnflushedFiles : public file_io::FileSystemCalls {
 public:
  int Sync(int) override { return 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static UnflushedFiles calls;
  static const file_io::ScopedFileSystemCalls installed(calls);
  Input in(data, size);
  zkPDFCreatorLibrary first;
  zkPDFCreatorLibrary second;
  while (!in.Empty()) {
    const bool useSecond = in.Byte() % 4 == 0;
    Step(useSecond ? second : first, useSecond ? first : second, in);
  }
  first.saveAndClosePDFFile();
  second.saveAndClosePDFFile();
  return 0;
}
