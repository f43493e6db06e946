#pragma once
// The report writer draws Windows-1252 text; the program holds UTF-8.
#include <string>
#include <string_view>

// Characters without a Windows-1252 equivalent, and bytes that are not UTF-8, become "?".
std::string Utf8ToWindows1252(std::string_view utf8);

// Windows-1252 bytes back to UTF-8, for texts the report writer gives back (error texts).
std::string Windows1252ToUtf8(std::string_view text);

// Whether every character of the UTF-8 text has a Windows-1252 equivalent (malformed bytes
// have none).
bool FitsWindows1252(std::string_view utf8);

// The code points of a UTF-8 text; U+FFFD for each malformed sequence.
std::u32string Utf8CodePoints(std::string_view utf8);

// Code points to UTF-8; U+FFFD for a value beyond Unicode.
std::string Utf8FromCodePoints(std::u32string_view codes);
