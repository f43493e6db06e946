// Prints what the loader says of its private folder and of a library in it, as a program that
// found the loader where it was started sees it.
#include <cstdio>

#include "loader/private_library.h"

int main() {
  const auto table =
      loader::PrivateLibraryTable("libostrel_loader_test_this.so", "ostrel_loader_test_table");
  const auto* reason = std::get_if<std::string>(&table);
  std::printf("folder=%s\nreason=%s\n", loader::PrivateLibraryFolder().c_str(),
              reason != nullptr ? reason->c_str() : "");
  return reason != nullptr ? 1 : 0;
}
