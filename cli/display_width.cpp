/*
 * Adds up the columns of the characters in a text. Pure ASCII returns its byte count at once;
 * otherwise the thread's locale is switched for the length of the call, so that mbrtowc and
 * wcwidth understand UTF-8, and put back on return.
 */
#include "cli/display_width.h"

#include <locale.h>

#include <algorithm>
#include <clocale>
#include <cwchar>

namespace {

// Sets the UTF-8 locale for this thread while it lives; the program's locale is left alone.
class Utf8Locale {
 public:
  Utf8Locale() : previous_(Locale() != nullptr ? uselocale(Locale()) : nullptr) {}
  ~Utf8Locale() {
    if (previous_ != nullptr) uselocale(previous_);
  }
  Utf8Locale(const Utf8Locale&) = delete;
  Utf8Locale& operator=(const Utf8Locale&) = delete;
  bool Active() const { return previous_ != nullptr; }

 private:
  static locale_t Locale() {
    // Created once and kept for the whole run, as later calls share it.
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    return utf8;
  }
  locale_t previous_;
};

size_t CodePoints(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    // Skips continuation bytes: é, bytes C3 A9, counts only C3.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace

size_t DisplayWidth(std::string_view utf8) {
  if (std::all_of(utf8.begin(), utf8.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return utf8.size();
  }
  const Utf8Locale locale;
  if (!locale.Active()) return CodePoints(utf8);  // no UTF-8 locale: one column a character
  size_t columns = 0;
  std::mbstate_t state{};
  for (size_t at = 0; at < utf8.size();) {
    wchar_t c = 0;
    const size_t length = std::mbrtowc(&c, utf8.data() + at, utf8.size() - at, &state);
    if (length == static_cast<size_t>(-2)) return columns + 1;  // cut short at the end
    if (length == static_cast<size_t>(-1) || length == 0) {
      // After an error the state is unspecified, so it starts afresh, and one byte is stepped
      // over; length 0, a NUL, would otherwise hold the loop in place.
      state = {};
      ++columns;
      ++at;
      continue;
    }
    const int width = wcwidth(c);
    columns += width < 0 ? 1 : static_cast<size_t>(width);
    at += length;
  }
  return columns;
}
