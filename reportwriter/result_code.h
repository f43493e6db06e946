#ifndef REPORTWRITER_RESULT_CODE_H
#define REPORTWRITER_RESULT_CODE_H

namespace report_writer {

// Result codes of the exported members; callers rely on these values.
enum ResultCode : long {
  kSuccess = 1,
  kOutOfMemory = -1,
  kNotInitialized = -100,
  kTableNotCreated = -101,
  kColumnOutOfRange = -104,
  kTableNotClosed = -105,
  kDocumentNotClosed = -106,
  kInternalError = -107,
  kNoColumnWidths = -108,
  kInvalidColumnWidths = -109,
  kUnsupportedImageFormat = -110,
  kInvalidImagePath = -111,
  kInvalidImage = -112,
  kColumnDataNull = -113,
  kDataNull = -114,
  kFileExists = -115,
  kDataTooBig = -116,
};

// The text a caller shows for code; "Unknown Error" for any code without its own text.
const char* ResultText(int code);

}  // namespace report_writer

#endif
