#pragma once
// How many terminal columns a UTF-8 text takes.
#include <cstddef>
#include <string_view>

// The C library's wcwidth under the C.UTF-8 locale, whatever the program's own locale: wide
// East Asian characters take two columns, combining marks none. A malformed byte and a
// character wcwidth does not know (a control) count one, as a terminal shows something there.
size_t DisplayWidth(std::string_view utf8);
