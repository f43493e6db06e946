#pragma once
// Where the report's fonts come from in a program that has no installed fonts: files given to
// it. A report then draws each text in the given font that shows it, preferring those that show
// the most of the report's characters.
#include <string>

// Offers the TrueType file at path to later reports; the last one given is tried first on a
// tie.
void GiveReportFontFile(const std::string& path);
