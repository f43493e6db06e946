#pragma once
// What a command did, as both front ends show it: a change (one step of undo), nothing, or a
// refusal; with the messages to show in order and a note beside the input that was changed.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace planner {

// A message box: a caption and its text. A warning is shown with the warning icon.
struct Message {
  std::string title;
  std::string text;
  bool warning = false;
  bool operator==(const Message&) const = default;
};

// A Yes/No question with the answer that Enter gives; detail is shown below the text (the names
// of what a Delete removes).
struct Question {
  std::string title;
  std::string text;
  bool defaultYes = false;
  std::string detail = {};
  bool operator==(const Question&) const = default;
};

struct Outcome {
  enum class Kind { Unchanged, Changed, Refused };
  Kind kind = Kind::Unchanged;
  std::vector<Message> messages;  // shown in order, after the change when there is one
  std::string tip;                // a note beside the input, e.g. the disks per array proposed
  std::optional<uint32_t> row;    // the row to show selected after it

  static Outcome Unchanged() { return {}; }
  static Outcome Changed(std::optional<uint32_t> row = std::nullopt) {
    Outcome done;
    done.kind = Kind::Changed;
    done.row = row;
    return done;
  }
  static Outcome Refusal(std::string title, std::string text, bool warning = false) {
    Outcome refused;
    refused.kind = Kind::Refused;
    refused.messages.push_back({std::move(title), std::move(text), warning});
    return refused;
  }
  bool Refused() const { return kind == Kind::Refused; }
  bool DidChange() const { return kind == Kind::Changed; }
  // Another message after those already there.
  Outcome&& With(std::string title, std::string text) && {
    messages.push_back({std::move(title), std::move(text), false});
    return std::move(*this);
  }
};

}  // namespace planner
