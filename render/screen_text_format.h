// Formatting of on-screen text into its fixed buffer.
#pragma once

#include <cstdarg>
#include <cstddef>

constexpr size_t kScreenTextBufferSize = 256;

// printf into buffer, cut to size - 1 characters and always terminated;
// returns the number of characters kept (0 for a format that cannot be formatted).
int formatScreenText(char* buffer, size_t size, const char* format, va_list arguments);
