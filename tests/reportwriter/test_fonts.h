#ifndef TESTS_REPORTWRITER_TEST_FONTS_H
#define TESTS_REPORTWRITER_TEST_FONTS_H

#include <string>

namespace report_writer_test {

// The file of the installed font fontconfig matches for family; empty when it matches
// another family.
std::string InstalledFontFile(const std::string& family);

}  // namespace report_writer_test

#endif
