#pragma once
// The JSON the planner speaks with the page: its answers as text, and the values it reads from
// what the page sends (a value missing or of another type keeps what the plan holds).
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "planner/outcome.h"

namespace page_json {

using nlohmann::json;

inline std::string Dumped(const json& value) {
  // A name from a file that is not UTF-8 gets U+FFFD rather than failing the view.
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

inline json Refused(std::string_view title, std::string_view message) {
  return {{"ok", false}, {"title", title}, {"message", message}};
}

inline json Done() { return {{"ok", true}}; }

inline json QuestionJson(const planner::Question& question) {
  return {{"title", question.title},
          {"text", question.text},
          {"detail", question.detail},
          {"defaultYes", question.defaultYes}};
}

inline std::string TextOf(const json& object, const char* key, const std::string& otherwise) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : otherwise;
}

template <class Number>
Number NumberOf(const json& object, const char* key, Number otherwise) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number()) return otherwise;
  return found->get<Number>();
}

inline json ParsedObject(const std::string& text) {
  json parsed = json::parse(text, nullptr, /*allow_exceptions=*/false);
  return parsed.is_object() ? parsed : json::object();
}

}  // namespace page_json
