#pragma once
// Files a Load refuses, one per reason, with the reason it gives: shared by the reader's, the
// window's and the command line's tests, so that all three say the same.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "config_file/config_file_commands.h"
#include "config_file/xml_wrappers.h"

struct RefusedFile {
  const char* name;
  std::string bytes;  // the file's content; see Place for the two that are no plain file
  LoadOutcome outcome;
  std::string reason;
};

inline std::vector<RefusedFile> RefusedFiles() {
  const std::string declaration = "<?xml version=\"1.0\"?>\r\n";
  const std::string root = "ostrelStorageSpaceCalculatorConfig";
  const std::string plan = declaration + "<" + root + ">\r\n<CameraConfigs>\r\n";
  return {
      {"NotUtf8", declaration + "<" + root + ">caf\xE9</" + root + ">", LoadOutcome::ReadingError,
       "not UTF-8 at byte 62"},
      {"Truncated", plan + "<ConfigData>\r\n<Camera", LoadOutcome::ReadingError,
       "not well-formed XML at line 5, column 1: unterminated tag"},
      {"MismatchedTags", plan + "</ConfigData>\r\n</CameraConfigs>\r\n</" + root + ">\r\n",
       LoadOutcome::ReadingError,
       "not well-formed XML at line 6, column 1: end tag without a start tag"},
      {"WrongEndTag",
       declaration + "<" + root + ">\r\n  <CameraConfigs></Camera>\r\n</" + root + ">",
       LoadOutcome::ReadingError,
       "not well-formed XML at line 3, column 20: Start-end tags mismatch"},
      // Files of another encoding or kind say what they are rather than where the XML breaks.
      {"Utf16", std::string("\xFF\xFE<\0?\0x\0m\0l\0", 10), LoadOutcome::ReadingError,
       "UTF-16 text; save it as UTF-8"},
      {"Utf16WithoutMark", std::string("<\0?\0x\0m\0l\0", 8), LoadOutcome::ReadingError,
       "UTF-16 text; save it as UTF-8"},
      {"Pdf", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n", LoadOutcome::ReadingError,
       "not a configuration file: it is a PDF document"},
      {"Doctype", "<!DOCTYPE a>\r\n<a/>", LoadOutcome::ReadingError,
       "has a document type declaration (DOCTYPE), which a plan never has"},
      {"WrongRoot", declaration + "<notes><CameraConfigs/></notes>", LoadOutcome::ReadingError,
       "the root element is <notes>, not <" + root + ">"},
      {"NoConfigurations", plan + "</CameraConfigs>\r\n</" + root + ">\r\n",
       LoadOutcome::ReadingError, "no configurations"},
      {"TooLarge", {}, LoadOutcome::ReadingError, "too large: a plan file holds at most 256 MiB"},
      {"NotRegular", {}, LoadOutcome::ReadingError, "not a regular file or pipe"},
      {"Missing", {}, LoadOutcome::ReadingError, "No such file or directory"},
      {"Incomplete",
       plan +
           "<ConfigData>\r\n<CameraProperties>\r\n</CameraProperties>\r\n</ConfigData>\r\n"
           "</CameraConfigs>\r\n</" +
           root + ">\r\n",
       LoadOutcome::LoadingError,
       "incomplete configuration file: a configuration or the planning inputs lack a value"},
  };
}

// The path of the case's file in folder: its bytes written there, a sparse file past the limit,
// a device, or a name with no file.
inline std::string Place(const RefusedFile& file, const std::filesystem::path& folder) {
  const std::string name = file.name;
  if (name == "NotRegular") return "/dev/null";
  const std::filesystem::path path = folder / (name + ".xml");
  if (name == "Missing") return path.string();
  std::FILE* out = std::fopen(path.string().c_str(), "wb");
  std::fwrite(file.bytes.data(), 1, file.bytes.size(), out);
  std::fclose(out);
  if (name == "TooLarge") std::filesystem::resize_file(path, kMaxPlanFileBytes + 1);
  return path.string();
}
