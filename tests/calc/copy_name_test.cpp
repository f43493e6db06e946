/*
 * Checks the name proposed for a copied configuration: the source's base name with the lowest free
 * number from 2 upwards.
 */
#include "calc/copy_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a set through the same steps as a new entry: reserve a slot, fill in the name, then
// commit that slot.
CameraConfigs SetOf(const std::vector<std::string>& names) {
  CameraConfigs configs;
  for (const std::string& name : names) {
    uint32_t slot = 0;
    EXPECT_EQ(configs.ReserveSlotForNew(slot), ConfigSetOutcome::Done);
    configs.Slot(slot).ConfigName = name;
    EXPECT_EQ(configs.CommitNewConfig(slot), ConfigSetOutcome::Done);
  }
  return configs;
}

TEST(ProposeCopyName, NextFreeNumberAfterTheSourcesName) {
  struct Case {
    const char* name;
    std::vector<std::string> set;
    std::string source;
    std::string proposed;
  };
  // Only a suffix like " (2)" after a name is taken off before counting. "Cam (02)" and "(7)"
  // therefore stay whole and get a second suffix, and names differing in case do not collide.
  const Case cases[] = {
      {"First copy", {"Lobby"}, "Lobby", "Lobby (2)"},
      {"Taken number is skipped", {"Lobby", "Lobby (2)"}, "Lobby", "Lobby (3)"},
      {"Copy of a copy counts from the base", {"Lobby", "Lobby (2)"}, "Lobby (2)", "Lobby (3)"},
      {"Gap is filled", {"Lobby", "Lobby (3)"}, "Lobby (3)", "Lobby (2)"},
      {"Same name in other case is free", {"lobby (2)", "Lobby"}, "Lobby", "Lobby (2)"},
      {"Parentheses without a number stay", {"Gate (north)"}, "Gate (north)", "Gate (north) (2)"},
      {"Leading zero is part of the name", {"Cam (02)"}, "Cam (02)", "Cam (02) (2)"},
      {"Name that is only a number", {"(7)"}, "(7)", "(7) (2)"},
      {"Empty name", {""}, "", " (2)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProposeCopyName(SetOf(c.set), c.source), c.proposed) << c.name;
  }
}

}  // namespace
