#pragma once
// Reading a configuration file: a counting pass, then a reading pass into the caller's slots.
#include <cstdint>
#include <string>

#include "calc/config_data.h"
#include "calc/plan_validation.h"
#include "config_file/xml_wrappers.h"

inline constexpr int kReadSucceeded = 1;
inline constexpr int kReadLeafMissing = -100;    // a present group lacks a required leaf
inline constexpr int kReadCountMismatch = -101;  // no slots, or not the expected number of
                                                 // configurations (the file changed), or no memory

// Number of ConfigData elements under the root's CameraConfigs; 0 when the file cannot be
// parsed or holds none.
int32_t CountConfigsInFile(const std::string& utf8Path);

// Fills slots[0 .. expectedCount) in place, flagging each in use; fields of an absent group
// keep what the slot holds. The three planning values are written only when the file has
// StorageCapacity. Values are stored as they are read, so on failure the slots and values
// hold a partial read: callers that must not lose anything read into a copy. The plan's
// optional parts are read by LoadConfiguration.
int ReadConfigFile(ConfigData* slots, uint32_t expectedCount, double& expectedRecordDurationDays,
                   uint32_t& availableStorageSpace, std::string& unit, const std::string& utf8Path);

// The two passes over a document parsed once, for a caller that counts and then reads the same
// file: CountConfigsInFile and ReadConfigFile without their parse. written, when given, keeps
// what the file held for the strict reading (PlanValueProblems): the text of every number
// leaf and StorageCapacity value read, and why a Measurement element was left out. The
// document cannot change between the passes, so it is counted once: an expectedCount other
// than CountConfigsInDocument's gives kReadCountMismatch before anything is read. Thousands of
// configurations are read in parts at once, one thread a part: on a failure every part's
// slots are read, so that a caller reads into a copy (as ReadConfigFile's callers must too).
int32_t CountConfigsInDocument(const CXmlDocumentWrapper& document);
int ReadConfigDocument(const CXmlDocumentWrapper& document, ConfigData* slots,
                       uint32_t expectedCount, double& expectedRecordDurationDays,
                       uint32_t& availableStorageSpace, std::string& unit,
                       WrittenPlan* written = nullptr);
