/*
 * Encodes a synthetic greyscale picture with libjpeg into a file of the requested pixel size,
 * feeding the encoder one computed scanline at a time.
 */
#include "tests/reportwriter/jpeg_fixture.h"

#include <jpeglib.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace report_writer_test {

void WriteJpeg(const std::filesystem::path& file, int width, int height) {
  std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(file.c_str(), "wb"), std::fclose);
  if (!out) {
    throw std::runtime_error("cannot write " + file.string());
  }
  jpeg_compress_struct compressor{};
  jpeg_error_mgr errors{};
  // The error handler has to be in place before jpeg_create_compress, which may already report
  // through it.
  compressor.err = jpeg_std_error(&errors);
  jpeg_create_compress(&compressor);
  jpeg_stdio_dest(&compressor, out.get());
  compressor.image_width = static_cast<JDIMENSION>(width);
  compressor.image_height = static_cast<JDIMENSION>(height);
  compressor.input_components = 1;
  compressor.in_color_space = JCS_GRAYSCALE;
  // Picks its defaults from in_color_space, so the input fields are set first.
  jpeg_set_defaults(&compressor);
  jpeg_set_quality(&compressor, 50, TRUE);
  jpeg_start_compress(&compressor, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width));
  while (compressor.next_scanline < compressor.image_height) {
    for (int x = 0; x < width; ++x) {
      // Samples wrap at 256: x = 250 on scanline 10 gives 4.
      row[static_cast<std::size_t>(x)] =
          static_cast<JSAMPLE>((x + static_cast<int>(compressor.next_scanline)) % 256);
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&compressor, rows, 1);
  }
  jpeg_finish_compress(&compressor);
  jpeg_destroy_compress(&compressor);
}

}  // namespace report_writer_test
