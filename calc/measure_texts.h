#pragma once
// Texts of a recording's measurement shared by the window and the command line.
#include <cstdint>
#include <string>
#include <vector>

// Under a minute in seconds with one decimal ("42.5 s"), else in whole seconds with the
// minutes and hours before them ("12 min 05 s", "3 h 02 min 05 s").
std::string DurationText(double seconds);

// How much of a file and of its time the figures cover, where that is less than all: "4.0 of
// the file's 2048.0 MB (0.2 %) and 20.0 s of its 20.0 s (100.0 %); the rest holds no packets".
// Empty when they cover all of both. MB of 1024 × 1024 bytes. With no file (a camera's stream,
// fileBytes 0) only the time is told.
std::string CoverageText(uint64_t fileBytes, uint64_t coveredBytes, double seconds,
                         double coveredSeconds);

// Where a recording's times jump (files joined end to end), at the seconds measured before
// each jump: "3 parts joined: times jump at 20.0 s and 40.0 s". Empty for none.
std::string JoinsText(const std::vector<double>& jumpsAtSeconds);

// A file that ends before the media its index describes: "the file ends at 2.0 MB of the 3.7 MB
// its index describes: 11.1 s of 20.0 s measured". Empty unless describedBytes passes
// fileBytes. MB of 1024 × 1024 bytes.
std::string CutText(uint64_t fileBytes, uint64_t describedBytes, double seconds,
                    double describedSeconds);
