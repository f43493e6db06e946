#pragma once
// Sample configuration sets and a scratch folder shared by the benchmark programs.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "calc/camera_configs.h"
#include "calc/config_data.h"
#include "calc/plan.h"
#include "report/storage_report.h"

// count varied configurations, every one in use; names "Camera group N" leave the proposed
// names ("Config001" ...) free.
std::vector<ConfigData> SampleConfigs(size_t count);

// A set holding SampleConfigs(count) in its slots, with totals calculated into capacity.
CameraConfigs SampleSet(size_t count, StorageCapacity& capacity);

// A plan of SampleSet(count) with its planning inputs, 12 TB disks in RAID 6 with a hot spare.
Plan SamplePlan(size_t count);

// The report content of the plan, version 1.0.0.0 and a fixed clock. The content points into
// plan.configs.
StorageReportContent SampleReportContent(const Plan& plan);

// Writes a configuration file of SampleConfigs(count); throws when it cannot.
void WriteSampleFile(const std::filesystem::path& path, size_t count);

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path File(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};
