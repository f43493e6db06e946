#pragma once
// The cores this process may run on: fewer than the machine has where its affinity is narrowed
// (taskset, a container's cpuset), so that work in parts never outnumbers them.
#include <cstddef>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

inline size_t UsableCores() {
#if defined(__linux__)
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    const int count = CPU_COUNT(&allowed);
    if (count > 0) return static_cast<size_t>(count);
  }
#endif
  return std::thread::hardware_concurrency();
}
