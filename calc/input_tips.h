#pragma once
// The short tips that a number-only input shows when it refuses a character.
#include <string>
#include <string_view>

inline constexpr std::string_view kDigitsOnlyTip = "Only digits are accepted here.";
inline constexpr std::string_view kDecimalNumberTip =
    "Only digits and one decimal point are accepted here.";

// A decimal point or comma: the user meant a fraction that a whole-number input cannot hold.
bool IsDecimalSeparator(char32_t character);

// The tip of the available-storage input when a fraction was typed: whole and fraction are the
// digits before and after the refused separator, unit the selected "GB" or "TB". For TB it
// gives the whole number of GB ("Whole numbers only: 7.5 TB is 7680 GB").
std::string StorageFractionTip(std::string_view whole, std::string_view fraction,
                               std::string_view unit);
