/*
 * Turns a result code into a fixed English message through a single switch, with a default for
 * codes that have no case, kOutOfMemory among them.
 */
#include "reportwriter/result_code.h"

namespace report_writer {

// Each result is a string literal, so the pointer stays valid for the whole run and must not be
// freed.
const char* ResultText(int code) {
  switch (code) {
    case kSuccess:
      return "Success";
    case kNotInitialized:
      return "PDF File not initialized.\n Please call 'initPDFFile' first.";
    case kTableNotCreated:
      return "Table not created.\nPlease call 'createTable' first ";
    // Also the message for a refused page size, font face index, column count or bar count, since
    // those share this code.
    case kColumnOutOfRange:
      return "Column number out of range.";
    case kTableNotClosed:
      return "Previous table not closed.\n Please call 'endTable' first";
    case kDocumentNotClosed:
      return "Previous PDF File not closed.\n Please call 'saveAndClosePDFFile' first";
    case kInternalError:
      return "Internal library error.";
    case kNoColumnWidths:
      return "Column Width Array not provided.\nPlease specify array in 'createTable'";
    case kInvalidColumnWidths:
      return "Invalid column width array.\n The sum of column widths should be 100.";
    case kUnsupportedImageFormat:
      return "Unsupported image file format.\nOnly Jpeg format is supported";
    case kInvalidImagePath:
      return "Invalid image path";
    case kInvalidImage:
      return "Invalid image.";
    case kColumnDataNull:
      return "Column data is NULL.";
    case kDataNull:
      return "Data is NULL.";
    case kFileExists:
      return "PDF File Already Exists.\nIf you want to overwrite the old file then please set "
             "bOverWriteOld = true in 'initPDFFile' function";
    case kDataTooBig:
      return "Data size is too big.All the data could not be written.";
    // Covers any int, so a caller may pass a value that is no ResultCode and still gets a
    // printable text, not null.
    default:
      return "Unknown Error";
  }
}

}  // namespace report_writer
