/*
 * Shortens a plan's overlong names and project texts in place and reports each cut in words.
 * Lengths are counted in UTF-16 units while the texts are held as UTF-8, so byte size serves only
 * as a quick first test. CutOverlongTexts collects the cuts, and CutTextsText turns them into one
 * message.
 */
#include "planner/text_limits.h"

#include "calc/project_details.h"

namespace planner {

namespace {

// UTF-16 code units of the character whose first byte is lead (4-byte forms need two).
size_t UnitsOf(unsigned char lead) { return lead >= 0xF0 ? 2 : 1; }

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Counts lead bytes only: "aé😀" is 7 bytes but 4 units, 1 + 1 + 2.
size_t LengthOf(std::string_view text) {
  size_t units = 0;
  for (const char byte : text) {
    const auto value = static_cast<unsigned char>(byte);
    if (!IsContinuation(value)) units += UnitsOf(value);
  }
  return units;
}

// Cuts text in place when it is longer than units; records it as what.
void CutField(std::string& text, size_t units, std::string what, std::vector<CutText>& cut) {
  // Most texts are short: no count of their characters.
  if (text.size() <= units) return;
  // More bytes than the limit does not prove the text too long, since accented letters take
  // several bytes for one unit.
  const size_t length = LengthOf(text);
  if (length <= units) return;
  text = CutToLength(text, units);
  cut.push_back({std::move(what), length, units});
}

}  // namespace

// Stops before a character that would not fit whole, so no UTF-8 sequence is split: "aé😀" cut to 3
// units gives "aé".
std::string CutToLength(std::string_view text, size_t units) {
  size_t used = 0;
  size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (used + UnitsOf(lead) > units) break;
    used += UnitsOf(lead);
    ++at;
    while (at < text.size() && IsContinuation(static_cast<unsigned char>(text[at]))) ++at;
  }
  return std::string(text.substr(0, at));
}

std::vector<CutText> CutOverlongTexts(Plan& plan) {
  std::vector<CutText> cut;
  uint32_t row = 0;
  CameraConfigs& configs = plan.configs;
  for (uint32_t slot = 0; slot < configs.UsedCount(); ++slot) {
    ConfigData& config = configs.Slot(slot);
    if (!config.InUse) continue;
    // Counted after the skip, so the message numbers configurations in use from 1, whatever slots
    // lie empty between them.
    ++row;
    CutField(config.ConfigName, kMaxConfigNameLength,
             "the name of configuration " + std::to_string(row), cut);
  }
  ProjectDetails& project = plan.project;
  CutField(project.Name, kMaxProjectLineLength, "the project's name", cut);
  CutField(project.Customer, kMaxProjectLineLength, "the customer", cut);
  CutField(project.PreparedBy, kMaxProjectLineLength, "\"prepared by\"", cut);
  CutField(project.Notes, kMaxProjectNotesLength, "the project's notes", cut);
  return cut;
}

std::string CutTextsText(const std::vector<CutText>& cut) {
  if (cut.empty()) return {};
  std::string text = "Texts longer than a plan keeps were cut:";
  for (const CutText& one : cut) {
    text += "\n" + one.what + ": " + std::to_string(one.length) + " characters, the first " +
            std::to_string(one.kept) + " kept";
  }
  return text;
}

}  // namespace planner
