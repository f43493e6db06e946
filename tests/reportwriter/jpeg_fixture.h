#ifndef TESTS_REPORTWRITER_JPEG_FIXTURE_H
#define TESTS_REPORTWRITER_JPEG_FIXTURE_H

#include <filesystem>

namespace report_writer_test {

// Writes a grey-gradient baseline JPEG of the given pixel size.
void WriteJpeg(const std::filesystem::path& file, int width, int height);

}  // namespace report_writer_test

#endif
