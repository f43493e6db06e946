#pragma once
// Where the report's font comes from in a program that has no installed fonts: files given to
// it. A report then uses the given font that shows the most of its characters.
#include <string>

// Offers the TrueType file at path to later reports; the last one given is tried first.
void GiveReportFontFile(const std::string& path);
