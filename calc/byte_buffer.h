#pragma once
// A buffer of bytes that are written before they are read, so they need not be zeroed first
// (a standard library without make_unique_for_overwrite, the WebAssembly build's, zeroes them).
#include <cstddef>
#include <memory>

inline std::unique_ptr<char[]> UninitializedBytes(std::size_t count) {
#if defined(__cpp_lib_smart_ptr_for_overwrite)
  return std::make_unique_for_overwrite<char[]>(count);
#else
  return std::make_unique<char[]>(count);
#endif
}
