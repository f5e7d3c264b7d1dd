#include "tests/support/wayland_log.h"

#include <cerrno>
#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>

namespace wayland_log {
namespace {

// Arguments the reader does not use may be wider than an int (a dma-buf
// modifier is a whole uint32) or too long for any integer; they read as 0.
long long numberIn(const std::string& digits)
{
    errno = 0;
    const long long value = std::strtoll(digits.c_str(), nullptr, 10);
    return errno == ERANGE ? 0 : value;
}

}  // namespace

std::vector<Toplevel> toplevels(const std::string& log)
{
    // Requests are the lines with "->"; object ids are reused once destroyed,
    // so every name means what it was last made as.
    static const std::regex request(R"(->\s+(\w+@\d+)\.(\w+)\((.*)\)\s*$)");
    static const std::regex decorationMode(
        R"(\]\s+(zxdg_toplevel_decoration_v1@\d+)\.configure\((\d+)\))");
    static const std::regex newId(R"(new id (\w+@\d+|\[unknown\]@\d+))");
    static const std::regex number(R"(-?\d+)");
    std::vector<Toplevel> result;
    std::map<std::string, Size> buffers;
    std::map<std::string, std::string> surfaceOfXdg;  // xdg_surface -> wl_surface
    std::map<std::string, size_t> toplevelOfSurface;  // wl_surface -> index
    std::map<std::string, size_t> toplevelNamed;      // xdg_toplevel -> index
    std::map<std::string, size_t> toplevelOfXdg;      // xdg_surface -> index
    std::map<std::string, int> scaleOf;               // wl_surface -> buffer scale
    std::map<std::string, size_t> toplevelOfDecoration;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch m;
        if (std::regex_search(line, m, decorationMode) && toplevelOfDecoration.count(m[1])) {
            // 1 client_side, 2 server_side
            result[toplevelOfDecoration[m[1]]].decoration =
                m[2] == "2" ? Decoration::serverSide : Decoration::clientSide;
            continue;
        }
        if (!std::regex_search(line, m, request))
            continue;
        const std::string object = m[1];
        const std::string verb = m[2];
        const std::string args = m[3];
        std::vector<long long> numbers;
        std::smatch made;
        const bool makes = std::regex_search(args, made, newId);
        const std::string tail = makes ? std::string(made.suffix()) : args;
        for (auto i = std::sregex_iterator(tail.begin(), tail.end(), number);
             i != std::sregex_iterator(); ++i)
            numbers.push_back(numberIn((*i)[0]));
        const auto after = [&](const char* prefix) {
            const size_t at = args.find(prefix);
            if (at == std::string::npos)
                return std::string();
            size_t end = at;
            while (end < args.size() && args[end] != ',' && args[end] != ')')
                ++end;
            return args.substr(at, end - at);
        };
        if (verb == "create_buffer" && makes && numbers.size() >= 3) {
            buffers[made[1]] =
                Size{int(numbers[1]), int(numbers[2])};  // offset, width, height, ...
        } else if (verb == "create_immed" && makes && numbers.size() >= 2) {
            buffers[made[1]] = Size{int(numbers[0]), int(numbers[1])};
        } else if (verb == "get_xdg_surface" && makes) {
            surfaceOfXdg[made[1]] = after("wl_surface@");
        } else if (verb == "get_toplevel" && makes) {
            Toplevel t;
            t.name = made[1];
            const std::string surface = surfaceOfXdg[object];
            if (scaleOf.count(surface))
                t.scale = scaleOf[surface];
            result.push_back(t);
            toplevelOfSurface[surface] = result.size() - 1;
            toplevelNamed[t.name] = result.size() - 1;
            toplevelOfXdg[object] = result.size() - 1;
        } else if (verb == "get_toplevel_decoration" && makes &&
                   toplevelNamed.count(after("xdg_toplevel@"))) {
            toplevelOfDecoration[made[1]] = toplevelNamed[after("xdg_toplevel@")];
        } else if (verb == "set_parent" && toplevelNamed.count(object)) {
            result[toplevelNamed[object]].parent = after("xdg_toplevel@");
        } else if (verb == "set_window_geometry" && toplevelOfXdg.count(object) &&
                   numbers.size() == 4) {
            result[toplevelOfXdg[object]].geometry = Size{int(numbers[2]), int(numbers[3])};
        } else if (verb == "set_buffer_scale" && numbers.size() == 1) {
            scaleOf[object] = int(numbers[0]);
            if (toplevelOfSurface.count(object))
                result[toplevelOfSurface[object]].scale = int(numbers[0]);
        } else if (verb == "attach" && toplevelOfSurface.count(object)) {
            const std::string buffer = after("wl_buffer@");
            if (buffer.empty() || !buffers.count(buffer))
                continue;
            Toplevel& t = result[toplevelOfSurface[object]];
            if (t.firstBuffer == Size{})
                t.firstBuffer = buffers[buffer];
            t.lastBuffer = buffers[buffer];
        } else if (verb == "destroy") {
            buffers.erase(object);
        }
    }
    return result;
}

}  // namespace wayland_log
