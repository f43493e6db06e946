/*
 * Passes a list and a path to WithRecentFile or WithoutFile and compares the returned list, order
 * included.
 */
#include "calc/recent_file_list.h"

#include <gtest/gtest.h>

namespace {

using Files = std::vector<std::string>;

TEST(RecentFileList, MostRecentFirstOnceAndAtMostEight) {
  struct Case {
    const char* name;
    Files before;
    const char* added;
    Files after;
  };
  // Adding "9" to eight entries puts it first and drops the last, "8". Letter case counts, so
  // "A.xml" leaves "a.xml" in place.
  const Case cases[] = {
      {"IntoEmpty", {}, "a.xml", {"a.xml"}},
      {"NewGoesFirst", {"a.xml", "b.xml"}, "c.xml", {"c.xml", "a.xml", "b.xml"}},
      {"KnownMovesFirst", {"a.xml", "b.xml", "c.xml"}, "c.xml", {"c.xml", "a.xml", "b.xml"}},
      {"OldestDropsOut",
       {"1", "2", "3", "4", "5", "6", "7", "8"},
       "9",
       {"9", "1", "2", "3", "4", "5", "6", "7"}},
      {"CaseMatters", {"a.xml"}, "A.xml", {"A.xml", "a.xml"}},
  };
  for (const Case& c : cases) EXPECT_EQ(WithRecentFile(c.before, c.added), c.after) << c.name;
}

TEST(RecentFileList, RemovesOnlyThatFile) {
  EXPECT_EQ(WithoutFile({"a.xml", "b.xml", "c.xml"}, "b.xml"), (Files{"a.xml", "c.xml"}));
  // Removing an absent path changes nothing.
  EXPECT_EQ(WithoutFile({"a.xml"}, "x.xml"), (Files{"a.xml"}));
}

}  // namespace
