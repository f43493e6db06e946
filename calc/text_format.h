#pragma once
// Number texts for display and files: always "." as the decimal point, whatever the locale.
#include <cstdint>
#include <string>
#include <string_view>

// printf "%.<decimals>f" in the C locale.
std::string FormatFixed(double value, int decimals);

// A storage amount given in TB as "%.3f MB", "%.3f GB" or "%.3f TB": MB below 1/1024 TB, GB
// below 1 TB, TB from there on (both thresholds strict).
std::string FormatStorageTB(double terabytes);

// A count of a record as the file writes it and the list shows it, printf "%d" of its 32 bits:
// a file's -5 reads as 4294967291 and is shown as -5 again.
std::string FormatCount(uint32_t value);

// printf "%.<precision>g" in the C locale (30.0 gives "30", 0.5 gives "0.5").
std::string FormatGeneral(double value, int precision);

// A text read from a file (a configuration's name above all) as it is shown: on one line,
// each line break (CR LF, CR, LF, NEL, U+2028, U+2029) and each tab shown as a space.
std::string OnOneLine(std::string text);
