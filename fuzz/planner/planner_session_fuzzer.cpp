// Any bytes as a plan followed by the commands a user gives it. Besides not crashing: a refusal
// always says why, and undoing every step returns to the plan as it was opened.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "calc/site_planning.h"
#include "config_file/config_file_writer.h"
#include "fuzz/input_file.h"
#include "planner/plan_session.h"

namespace {

// The last bytes of the input, up to this many, are commands; the rest is the file.
constexpr size_t kMostCommands = 32;
void Check(const planner::Outcome& outcome) {
  if (outcome.Refused() && (outcome.messages.empty() || outcome.messages.front().text.empty()))
    std::abort();
}

// One command, chosen by the byte's low bits, on the row its high bits name.
void Give(planner::PlanSession& session, uint8_t command) {
  const uint32_t row = command >> 4;
  switch (command & 0x0f) {
    case 0: Check(session.Add(session.NewRecord())); break;
    case 1: {
      ConfigData record = session.NewRecord();
      record.NumberOfCamera = row * 1000;
      Check(session.Edit(row, record));
      break;
    }
    case 2: Check(session.Delete({row, row + 1})); break;
    case 3: Check(session.Rename(row, std::string(row, 'x'))); break;
    case 4: {
      ConfigData copy;
      if (!session.CopyProposal(row, copy).Refused()) Check(session.Add(copy));
      break;
    }
    case 5: {
      PlanningInputs inputs = session.Current().planning;
      inputs.ExpectedRecordDurationDays = row * 7.5;
      Check(session.SetPlanning(inputs, "days"));
      break;
    }
    case 6: {
      SitePlanning disks = session.Current().disks;
      disks.DisksPerArray = row;
      disks.Level = kRaidLevels[row % kRaidLevels.size()];
      Check(session.SetDisks(disks, "disks"));
      break;
    }
    case 7: session.Undo(); break;
    case 8: session.Redo(); break;
    case 9: (void)session.CopyRows({row}); break;
    default: (void)session.ReportWarning(); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::InputFile file("planner_session_fuzz_");
  const size_t commands = size < kMostCommands ? size / 2 : kMostCommands;
  const std::string& path = file.Write(data, size - commands);
  planner::PlanSession session;
  const planner::Outcome opened = session.Open(path, path);
  Check(opened);
  const std::string openedBytes = ComposePlanFile(session.Current());
  for (size_t i = size - commands; i < size; ++i) Give(session, data[i]);
  while (session.CanUndo()) session.Undo();
  if (opened.DidChange()) session.Redo();
  if (ComposePlanFile(session.Current()) != openedBytes) std::abort();
  return 0;
}
