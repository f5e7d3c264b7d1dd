// The platform layer's kept failure reasons, printed when KELVARIN_DEBUG asks.
#include "platform/system/diagnostics.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

std::string& last()
{
    static std::string reason;
    return reason;
}

const char*& program()
{
    static const char* name = "kelvarin";
    return name;
}

// Read on every failure, so a test or a debugger can turn it on at any time.
bool printingAsked()
{
    const char* value = std::getenv("KELVARIN_DEBUG");
    return value && *value && std::strcmp(value, "0") != 0;
}

}  // namespace

void reportFailure(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string reason(length > 0 ? size_t(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(reason.data(), reason.size() + 1, format, arguments);
    va_end(arguments);
    last() = reason;
    if (printingAsked())
        std::fprintf(stderr, "%s: %s\n", program(), reason.c_str());
}

std::string lastFailure()
{
    return last();
}

void clearFailure()
{
    last().clear();
}

void setDiagnosticsProgram(const char* name)
{
    program() = name;
}

}  // namespace platform
