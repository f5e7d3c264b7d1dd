// The include rules that keep the layers apart, checked over the source tree:
// a folder includes only from its own layer and the layers below it, the
// program's layers reach the platform only through platform/win32.h, and Qt
// is known only to the Qt backend and to the tests of that backend. Inside the
// platform, the message model, the resource reader and the GL side include
// nothing from a window system's folder or the start-up that picks one, nor a
// window-system or GL-driver header (X11, xcb, Wayland, GLX, EGL): those are
// the backends' and, one API each, the GL drawables' (platform/gl/glx/,
// platform/gl/egl/). No window system includes another's, and a backend
// reaches the model only through its seams (window_input.h, window_system.h
// and the plain records they speak in), never its window records. Links point down like includes:
// no platform library needs a symbol of the program's.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/poll_until.h"

namespace fs = std::filesystem;

namespace {

// Top-level folders from the bottom up; a file may include from its own
// folder's rank and below.
const std::map<std::string, int> kLayerRank = {
    {"platform", 0}, {"resources", 1}, {"molecules", 2}, {"view", 3},  {"render", 4},
    {"app", 5},      {"tools", 6},     {"bench", 6},     {"tests", 6},
};
// The layers of the program itself, which see the platform only as Win32.
const std::set<std::string> kProgramLayers = {"molecules", "view", "render", "app"};
const std::string kPlatformHeader = "platform/win32.h";
const std::string kQtBackend = "platform/backends/qt/";
const std::vector<std::string> kWindowSystems = {kQtBackend, "platform/backends/scripted/",
                                                 "platform/backends/web/"};
const std::string kPlatformEntry = "platform/entry/";
const std::string kScriptedSystem = "platform/backends/scripted/";
const std::string kBackends = "platform/backends/";
const std::string kModel = "platform/model/";
// What any backend may include of the model: its two seams and the plain
// helpers they speak in.
const std::set<std::string> kBackendSeesOfTheModel = {
    "platform/model/window_input.h",
    "platform/model/window_system.h",
    "platform/model/dialog_units.h",
    "platform/model/picture_description.h",
};
// The GL drawables, one folder per API, and the driver and window-system
// headers each may include.
const std::map<std::string, std::set<std::string>> kDrawableApis = {
    {"platform/gl/glx/", {"glx", "x11", "xcb"}},
    {"platform/gl/egl/", {"egl"}},
};
// What the scripted window system may include of the platform: the model's
// two seams and the plain records and helpers they speak in.
const std::set<std::string> kScriptedSystemSees = {
    "platform/model/window_input.h", "platform/model/window_system.h",
    "platform/model/dialog_units.h", "platform/api/win32_types.h",
    "platform/gl/gl_surface.h",      "platform/resources/resource_records.h",
};

struct Include {
    int line;
    bool system;       // <...> rather than "..."
    std::string name;  // as written
};

struct Violation {
    std::string where;  // file:line
    std::string header;
    std::string rule;
};

std::string topFolder(const std::string& path)
{
    return path.substr(0, path.find('/'));
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The window system folder a path is in; empty for none.
std::string windowSystemOf(const std::string& path)
{
    for (const std::string& folder : kWindowSystems) {
        if (startsWith(path, folder))
            return folder;
    }
    return "";
}

bool isQtHeader(const std::string& name)
{
    static const std::regex lowerCase(R"(q[a-z0-9_]*\.h)");
    return startsWith(name, "Q") || startsWith(name, "qpa/") || std::regex_match(name, lowerCase);
}

// The window system or GL driver a system header belongs to; empty for
// others (the C++ library, GL and GLU themselves, FreeType, fontconfig).
std::string driverOf(const std::string& name)
{
    static const std::vector<std::pair<std::string, std::string>> kPrefixes = {
        {"GL/glx", "glx"}, {"EGL/", "egl"},         {"KHR/", "egl"}, {"X11/", "x11"},
        {"xcb/", "xcb"},   {"wayland-", "wayland"}, {"GLES", "egl"}, {"gbm.h", "wayland"},
    };
    for (const auto& [prefix, driver] : kPrefixes) {
        if (startsWith(name, prefix))
            return driver;
    }
    return "";
}

// The rule for one system header of a platform file: window systems and GL
// drivers are the backends', the start-up's and, one API each, the drawables'.
std::string driverRuleBroken(const std::string& file, const std::string& name)
{
    const std::string driver = driverOf(name);
    if (driver.empty() || !startsWith(file, "platform/") || startsWith(file, kBackends) ||
        startsWith(file, kPlatformEntry))
        return "";
    for (const auto& [folder, drivers] : kDrawableApis) {
        if (startsWith(file, folder))
            return drivers.count(driver) ? "" : "a GL drawable includes another API's header";
    }
    return "the toolkit-free platform includes a window-system or GL-driver header";
}

std::vector<Include> includesOf(const fs::path& file)
{
    static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> includes;
    std::ifstream in(file);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        std::smatch match;
        if (std::regex_search(text, match, directive))
            includes.push_back({line, match[1] == "<", match[2]});
    }
    return includes;
}

// As the preprocessor looks: a quoted name is taken from the including
// file's folder when it is there, else from the source root. A name without
// a folder that is in neither place is taken as a neighbour.
std::string resolve(const fs::path& root, const std::string& file, const Include& include)
{
    const size_t slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : file.substr(0, slash + 1);
    const std::string neighbour =
        fs::path(folder + include.name).lexically_normal().generic_string();
    if (fs::exists(root / neighbour))
        return neighbour;
    return include.name.find('/') != std::string::npos ? include.name : neighbour;
}

// The platform's inner rule for one quoted include of a platform file.
std::string platformRuleBroken(const std::string& file, const std::string& target)
{
    if (!startsWith(file, "platform/") || startsWith(file, kPlatformEntry))
        return "";
    const std::string ownSystem = windowSystemOf(file);
    const std::string targetSystem = windowSystemOf(target);
    if (ownSystem.empty() && (!targetSystem.empty() || startsWith(target, kPlatformEntry)))
        return "the toolkit-free platform includes a window system or the start-up";
    if (!ownSystem.empty() && !targetSystem.empty() && targetSystem != ownSystem)
        return "a window system includes another";
    if (ownSystem == kScriptedSystem && startsWith(target, "platform/") &&
        targetSystem != kScriptedSystem && !kScriptedSystemSees.count(target))
        return "the scripted window system reaches past window_input.h and window_system.h";
    if (!ownSystem.empty() && startsWith(target, kModel) && !kBackendSeesOfTheModel.count(target))
        return "a window system reaches past the model's seams";
    return "";
}

std::vector<Violation> violationsIn(const fs::path& root, const std::string& file,
                                    const std::vector<Include>& includes)
{
    const std::string folder = topFolder(file);
    const int rank = kLayerRank.at(folder);
    bool testsTheQtBackend = false;
    for (const Include& include : includes) {
        if (folder == "tests" && !include.system &&
            startsWith(resolve(root, file, include), kQtBackend))
            testsTheQtBackend = true;
    }

    std::vector<Violation> found;
    for (const Include& include : includes) {
        const std::string where = file + ":" + std::to_string(include.line);
        if (include.system) {
            if (isQtHeader(include.name) && !startsWith(file, kQtBackend) && !testsTheQtBackend)
                found.push_back({where, include.name, "Qt outside the Qt backend"});
            const std::string driverRule = driverRuleBroken(file, include.name);
            if (!driverRule.empty())
                found.push_back({where, include.name, driverRule});
            continue;
        }
        const std::string target = resolve(root, file, include);
        const std::string platformRule = platformRuleBroken(file, target);
        if (!platformRule.empty())
            found.push_back({where, include.name, platformRule});
        const auto targetLayer = kLayerRank.find(topFolder(target));
        if (targetLayer == kLayerRank.end())
            continue;
        if (targetLayer->second > rank)
            found.push_back({where, include.name, "includes from a layer above"});
        else if (kProgramLayers.count(folder) && topFolder(target) == "platform" &&
                 target != kPlatformHeader)
            found.push_back({where, include.name, "reaches past " + kPlatformHeader});
    }
    return found;
}

std::vector<Violation> layeringViolations(const fs::path& root)
{
    static const std::set<std::string> kSources = {".h", ".hpp", ".c", ".cc", ".cpp", ".rc"};
    std::vector<Violation> found;
    for (const auto& [folder, rank] : kLayerRank) {
        if (!fs::is_directory(root / folder))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (!entry.is_regular_file() || !kSources.count(entry.path().extension().string()))
                continue;
            const std::string file = entry.path().lexically_relative(root).generic_string();
            for (Violation& v : violationsIn(root, file, includesOf(entry.path())))
                found.push_back(std::move(v));
        }
    }
    return found;
}

std::string describe(const std::vector<Violation>& violations)
{
    std::string text;
    for (const Violation& v : violations)
        text += v.where + ": " + v.header + " (" + v.rule + ")\n";
    return text;
}

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    return parts;
}

// The global symbols that the archives need (`defined` false) or define with
// a strong definition (true), as nm lists them.
std::set<std::string> symbolsOf(const std::string& archives, bool defined)
{
    std::set<std::string> symbols;
    for (const std::string& archive : split(archives, '|')) {
        child::Process nm({KELVARIN_NM, "--format=posix",
                           defined ? "--defined-only" : "--undefined-only", archive},
                          child::environmentWith({}), "");
        const child::Outcome listed = nm.wait(poll::kPatience);
        EXPECT_TRUE(listed.ended && listed.exitCode == 0) << "nm " << archive << ": " << listed.err;
        std::istringstream lines(listed.out);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            std::string name, type;
            if (!(fields >> name >> type) || name.back() == ':')
                continue;  // an archive member's heading
            const bool strong = type.size() == 1 && type[0] >= 'A' && type[0] <= 'Z' &&
                                type != "U" && type != "W" && type != "V";
            if (defined ? strong : type == "U")
                symbols.insert(name);
        }
    }
    return symbols;
}

// What `users` need that `providers` define.
std::set<std::string> neededFrom(const std::string& users, const std::string& providers)
{
    const std::set<std::string> needed = symbolsOf(users, false);
    std::set<std::string> found;
    for (const std::string& name : symbolsOf(providers, true)) {
        if (needed.count(name))
            found.insert(name);
    }
    return found;
}

TEST(Layering, NoPlatformLibraryNeedsASymbolOfTheProgram)
{
    const std::set<std::string> upward =
        neededFrom(KELVARIN_PLATFORM_LIBRARIES, KELVARIN_PROGRAM_LIBRARIES);
    std::string names;
    for (const std::string& name : upward)
        names += name + "\n";
    EXPECT_TRUE(upward.empty()) << names;
    // The same look the other way finds the calls the program makes (C++
    // names, as nm lists them).
    const std::set<std::string> downward =
        neededFrom(KELVARIN_PROGRAM_LIBRARIES, KELVARIN_PLATFORM_LIBRARIES);
    EXPECT_TRUE(downward.count("_Z14DefWindowProcAP6HWND__jml")) << downward.size();
    EXPECT_TRUE(downward.count("_Z11GetMessageAP3MSGP6HWND__jj")) << downward.size();
}

TEST(Layering, TheSourceTreeKeepsTheRules)
{
    ASSERT_TRUE(fs::is_directory(fs::path(KELVARIN_SOURCE_DIR) / "app"));
    const std::vector<Violation> violations = layeringViolations(KELVARIN_SOURCE_DIR);
    EXPECT_TRUE(violations.empty()) << describe(violations);
}

// A small tree with one file per rule, planted in a temporary folder.
class PlantedTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::path(testing::TempDir()) / "kelvarin-layers-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }

    void plant(const std::string& file, const std::vector<std::string>& includes)
    {
        fs::create_directories((root / file).parent_path());
        std::ofstream out(root / file);
        out << "// planted\n";
        for (const std::string& include : includes)
            out << "#include " << include << "\n";
    }

    fs::path root;
};

TEST_F(PlantedTree, EachWrongIncludeIsFoundAndNothingElse)
{
    plant("molecules/table.cpp", {"\"molecules/molecule.h\"", "\"view/view_state.h\""});
    plant("view/steps.cpp", {"\"molecules/molecule.h\"", "\"platform/win32.h\"", "\"steps.h\"",
                             "<cstdint>", "<queue>"});
    plant("render/frame.cpp", {"\"view/view_state.h\"", "\"resources/resource_ids.h\"",
                               "\"platform/gl/gl_surface.h\"", "\"app/resize_rule.h\""});
    plant("app/window.cpp", {"\"render/frame.h\"", "<QWidget>"});
    plant("resources/program.rc", {"\"rc_constants.h\""});
    plant("platform/backends/qt/backend.cpp", {"<QWidget>", "<qpa/qplatformnativeinterface.h>"});
    plant("platform/model/model.cpp", {"\"platform/api/win32_types.h\"", "<QtCore/QObject>",
                                       "<qglobal.h>", "\"render/frame.h\""});
    plant("tests/platform/qt_key_map_test.cpp", {"\"platform/backends/qt/qt_key_map.h\"", "<Qt>"});
    plant("tests/app/window_test.cpp",
          {"\"app/win_main.h\"", "\"platform/gl/gl_surface.h\"", "<QString>"});
    plant("tools/snapshot.cpp", {"\"app/resize_rule.h\"", "\"platform/gl/gl_surface.h\""});

    std::set<std::pair<std::string, std::string>> found;
    for (const Violation& v : layeringViolations(root))
        found.insert({v.where, v.header});
    const std::set<std::pair<std::string, std::string>> expected = {
        {"molecules/table.cpp:3", "view/view_state.h"},
        {"render/frame.cpp:4", "platform/gl/gl_surface.h"},
        {"render/frame.cpp:5", "app/resize_rule.h"},
        {"app/window.cpp:3", "QWidget"},
        {"platform/model/model.cpp:3", "QtCore/QObject"},
        {"platform/model/model.cpp:4", "qglobal.h"},
        {"platform/model/model.cpp:5", "render/frame.h"},
        {"tests/app/window_test.cpp:4", "QString"},
    };
    EXPECT_EQ(found, expected) << describe(layeringViolations(root));
}

TEST_F(PlantedTree, ThePlatformsModelKnowsNoWindowSystemAndNoneKnowsAnother)
{
    plant("platform/backends/qt/qt_key_map.h", {});
    plant("platform/backends/scripted/scripted_window_system.h", {});
    plant("platform/entry/window_systems.h", {});
    plant("platform/model/message_queue.cpp",
          {"\"platform/model/window_input.h\"", "\"platform/backends/qt/qt_key_map.h\"",
           "\"../backends/qt/qt_key_map.h\"", "<deque>"});
    plant("platform/gl/wgl_context.cpp",
          {"\"platform/gl/gl_device_context.h\"",
           "\"platform/backends/scripted/scripted_window_system.h\""});
    plant("platform/system/diagnostics.cpp", {"\"platform/entry/window_systems.h\""});
    plant("platform/resources/strings.cpp", {"\"platform/resources/res_file.h\"", "<QString>"});
    plant("platform/backends/scripted/scripted_window_system.cpp",
          {"\"scripted_window_system.h\"", "\"platform/model/window_input.h\"",
           "\"platform/backends/qt/qt_key_map.h\"", "<QObject>",
           "\"platform/model/message_queue.h\"", "\"platform/api/win32_types.h\""});
    plant("platform/backends/qt/qt_key_map.cpp",
          {"<QKeyEvent>", "\"qt_key_map.h\"", "\"platform/model/window_input.h\""});
    plant("platform/entry/window_systems.cpp",
          {"\"window_systems.h\"", "\"platform/backends/qt/qt_window_system.h\"",
           "\"platform/backends/scripted/scripted_window_system.h\""});
    plant("tests/platform/model/message_model_test.cpp",
          {"\"platform/backends/scripted/scripted_window_system.h\""});

    std::set<std::pair<std::string, std::string>> found;
    for (const Violation& v : layeringViolations(root))
        found.insert({v.where, v.header});
    const std::set<std::pair<std::string, std::string>> expected = {
        {"platform/model/message_queue.cpp:3", "platform/backends/qt/qt_key_map.h"},
        {"platform/model/message_queue.cpp:4", "../backends/qt/qt_key_map.h"},
        {"platform/gl/wgl_context.cpp:3", "platform/backends/scripted/scripted_window_system.h"},
        {"platform/system/diagnostics.cpp:2", "platform/entry/window_systems.h"},
        {"platform/resources/strings.cpp:3", "QString"},
        {"platform/backends/scripted/scripted_window_system.cpp:4",
         "platform/backends/qt/qt_key_map.h"},
        {"platform/backends/scripted/scripted_window_system.cpp:5", "QObject"},
        {"platform/backends/scripted/scripted_window_system.cpp:6",
         "platform/model/message_queue.h"},
    };
    EXPECT_EQ(found, expected) << describe(layeringViolations(root));
}

TEST_F(PlantedTree, WindowSystemAndDriverHeadersStayWithTheBackendsAndTheirDrawables)
{
    plant("platform/gl/glx/glx_window.h", {});
    plant("platform/model/window_registry.cpp",
          {"<X11/Xlib.h>", "<xcb/xcb.h>", "<wayland-client.h>", "<vector>"});
    plant("platform/resources/res_file.cpp", {"<EGL/egl.h>", "<cstdint>"});
    plant("platform/system/clock.cpp", {"<GL/glx.h>", "<time.h>"});
    plant("platform/gl/wgl_context.cpp",
          {"<GL/gl.h>", "<GL/glx.h>", "<ft2build.h>", "\"platform/gl/glx/glx_window.h\""});
    plant("platform/gl/glx/glx_window.cpp", {"\"glx_window.h\"", "<GL/glx.h>", "<xcb/xcb.h>",
                                             "<X11/Xlib.h>", "<EGL/egl.h>", "<QWindow>"});
    plant("platform/gl/egl/egl_offscreen.cpp",
          {"<EGL/egl.h>", "<EGL/eglext.h>", "<GL/glx.h>", "<wayland-client.h>"});
    plant("platform/backends/qt/qt_x11_drawable.cpp",
          {"<xcb/xcb.h>", "<QWindow>", "\"platform/gl/glx/glx_window.h\"",
           "\"platform/model/window_input.h\"", "\"platform/model/window_records.h\"",
           "\"platform/model/message_queue.h\""});
    plant("platform/backends/scripted/scripted_window_system.cpp",
          {"\"platform/model/window_system.h\"", "\"platform/model/window_records.h\""});
    plant("platform/entry/window_systems.cpp", {"<X11/Xlib.h>", "<wayland-client.h>"});

    std::set<std::pair<std::string, std::string>> found;
    for (const Violation& v : layeringViolations(root))
        found.insert({v.where, v.header});
    const std::set<std::pair<std::string, std::string>> expected = {
        {"platform/model/window_registry.cpp:2", "X11/Xlib.h"},
        {"platform/model/window_registry.cpp:3", "xcb/xcb.h"},
        {"platform/model/window_registry.cpp:4", "wayland-client.h"},
        {"platform/resources/res_file.cpp:2", "EGL/egl.h"},
        {"platform/system/clock.cpp:2", "GL/glx.h"},
        {"platform/gl/wgl_context.cpp:3", "GL/glx.h"},
        {"platform/gl/glx/glx_window.cpp:6", "EGL/egl.h"},
        {"platform/gl/glx/glx_window.cpp:7", "QWindow"},
        {"platform/gl/egl/egl_offscreen.cpp:4", "GL/glx.h"},
        {"platform/gl/egl/egl_offscreen.cpp:5", "wayland-client.h"},
        {"platform/backends/qt/qt_x11_drawable.cpp:6", "platform/model/window_records.h"},
        {"platform/backends/qt/qt_x11_drawable.cpp:7", "platform/model/message_queue.h"},
        {"platform/backends/scripted/scripted_window_system.cpp:3",
         "platform/model/window_records.h"},
    };
    EXPECT_EQ(found, expected) << describe(layeringViolations(root));
}

}  // namespace
