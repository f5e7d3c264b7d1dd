// Resource texts are UTF-16; the program uses the ANSI forms of the API.
#pragma once

#include <string>

namespace platform::res {

// Windows-1252, the ANSI code page of the program's language; characters
// without a 1252 form become '?'.
std::string ansiFromUtf16(const std::u16string& text);

}  // namespace platform::res
