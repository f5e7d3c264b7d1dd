// The zip that ships the Windows build: what is in it, and that its program
// is a stripped 64-bit GUI executable that needs only Windows' own libraries.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/child_process.h"

namespace {

const std::string kFolder = KELVARIN_WINDOWS_PACKAGE_NAME;

std::string output(const std::string& command, int* status = nullptr)
{
    const child::Outcome outcome = child::runScript(command, "");
    std::cerr << outcome.err;
    if (status)
        *status = outcome.ended && outcome.signal == 0 ? outcome.exitCode : -1;
    return outcome.out;
}

bool exists(const std::string& path)
{
    struct stat s;
    return stat(path.c_str(), &s) == 0;
}

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class WindowsPackage : public testing::Test {
protected:
    // A failure here is reported by every test's SetUp: none is skipped.
    static void SetUpTestSuite()
    {
        if (!exists(KELVARIN_WINDOWS_PACKAGE)) {
            problem =
                KELVARIN_WINDOWS_PACKAGE " is missing: scripts/test.sh cross-builds and packs it";
            return;
        }
        unpacked = child::newFolder("package");
        if (unpacked.empty()) {
            problem = "no temporary folder to unpack into";
            return;
        }
        int status = -1;
        const std::string out =
            output("cd '" + unpacked +
                       "' && '" KELVARIN_CMAKE "' -E tar xf '" KELVARIN_WINDOWS_PACKAGE "' 2>&1",
                   &status);
        if (status != 0)
            problem = "the package did not unpack: " + out;
    }
    void SetUp() override { ASSERT_TRUE(problem.empty()) << problem; }
    static void TearDownTestSuite() { child::removeFolder(unpacked); }

    static std::string unpackedPath(const std::string& name)
    {
        return unpacked + "/" + kFolder + "/" + name;
    }

    static std::string objdump(const std::string& option)
    {
        const std::string tool = KELVARIN_MINGW_OBJDUMP;
        EXPECT_TRUE(tool.find("NOTFOUND") == std::string::npos && exists(tool))
            << "x86_64-w64-mingw32-objdump is missing (binutils-mingw-w64-x86-64)";
        return output("'" + tool + "' " + option + " '" + unpackedPath("kelvarin.exe") + "' 2>&1");
    }

    // One resource of the program, as its bytes.
    static std::string resource(const std::string& type)
    {
        const std::string tool = KELVARIN_WRESTOOL;
        EXPECT_TRUE(tool.find("NOTFOUND") == std::string::npos && exists(tool))
            << "wrestool is missing (icoutils)";
        return output("'" + tool + "' -x --raw --type=" + type + " --name=1 '" +
                      unpackedPath("kelvarin.exe") + "'");
    }

    static std::string unpacked;
    static std::string problem;
};

std::string utf16(const std::string& text)
{
    std::string wide;
    for (char c : text)
        wide += std::string{c, '\0'};
    return wide;
}

// The value a version resource gives for key: a UTF-16 string after the key's
// terminator and the padding to the next 32-bit boundary.
std::string versionValue(const std::string& resource, const std::string& key)
{
    const size_t at = resource.find(utf16(key) + std::string(2, '\0'));
    if (at == std::string::npos)
        return "(no " + key + ")";
    size_t start = at + 2 * key.size() + 2;
    start = (start + 3) & ~size_t(3);
    std::string value;
    for (size_t i = start; i + 1 < resource.size() && (resource[i] || resource[i + 1]); i += 2)
        value += resource[i];
    return value;
}

std::string WindowsPackage::unpacked;
std::string WindowsPackage::problem;

TEST_F(WindowsPackage, HoldsTheProgramAndItsReadmeInOneFolder)
{
    int status = -1;
    const std::string listing =
        output("'" KELVARIN_CMAKE "' -E tar tf '" KELVARIN_WINDOWS_PACKAGE "'", &status);
    ASSERT_EQ(status, 0);
    std::set<std::string> files;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() != '/')
            files.insert(line);
    }
    EXPECT_EQ(files, (std::set<std::string>{kFolder + "/kelvarin.exe", kFolder + "/README.txt"}));
}

TEST_F(WindowsPackage, ProgramIsAStripped64BitGuiProgram)
{
    const std::string headers = objdump("-x");
    EXPECT_NE(headers.find("file format pei-x86-64"), std::string::npos) << headers.substr(0, 400);
    EXPECT_NE(headers.find("(Windows GUI)"), std::string::npos);
    const std::string sections = objdump("-h");
    EXPECT_EQ(sections.find(".debug"), std::string::npos) << sections;
    EXPECT_NE(sections.find(".rsrc"), std::string::npos) << sections;
    EXPECT_NE(objdump("-t").find("no symbols"), std::string::npos);
}

TEST_F(WindowsPackage, ProgramNeedsOnlyWindowsOwnLibraries)
{
    const std::string headers = objdump("-p");
    std::set<std::string> imported;
    const std::string key = "DLL Name: ";
    for (size_t at = headers.find(key); at != std::string::npos; at = headers.find(key, at + 1)) {
        const size_t start = at + key.size();
        imported.insert(lower(headers.substr(start, headers.find_first_of("\r\n", start) - start)));
    }
    // Static C++ runtime: no libstdc++ or libgcc DLL to ship beside it.
    EXPECT_EQ(imported,
              (std::set<std::string>{"gdi32.dll", "kernel32.dll", "msvcrt.dll", "opengl32.dll",
                                     "user32.dll", "winmm.dll", "glu32.dll"}));
}

TEST_F(WindowsPackage, ProgramCarriesTheVersionWindowsShowsInItsProperties)
{
    const std::string version = resource("16");
    ASSERT_FALSE(version.empty());
    const struct {
        const char* key;
        std::string value;
    } cases[] = {
        {"FileDescription", "Kelvarin molecule viewer"},
        {"ProductName", "Kelvarin"},
        {"FileVersion", KELVARIN_VERSION},
        {"ProductVersion", KELVARIN_VERSION},
        {"OriginalFilename", "kelvarin.exe"},
        {"CompanyName", "The Kelvarin developers"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(versionValue(version, c.key), c.value) << c.key;
    // The fixed part: its signature, then the file version's high word pair.
    const size_t fixed = version.find("\xbd\x04\xef\xfe");
    ASSERT_NE(fixed, std::string::npos);
    const std::string major(KELVARIN_VERSION, std::string(KELVARIN_VERSION).find('.'));
    const int minor = std::atoi(std::string(KELVARIN_VERSION).substr(major.size() + 1).c_str());
    const auto word = [&](size_t at) {
        return int((unsigned char)version[at]) | int((unsigned char)version[at + 1]) << 8;
    };
    EXPECT_EQ(word(fixed + 10), std::atoi(major.c_str())) << "FILEVERSION major";
    EXPECT_EQ(word(fixed + 8), minor) << "FILEVERSION minor";
}

TEST_F(WindowsPackage, ManifestAsksForSystemDpiAwarenessVisualStylesAndTheSupportedSystems)
{
    const std::string manifest = resource("24");
    ASSERT_FALSE(manifest.empty());
    // Windows refuses to start a program whose manifest is not well-formed XML.
    std::ofstream(unpacked + "/manifest.xml") << manifest;
    int status = -1;
    const std::string lint =
        output("xmllint --noout '" + unpacked + "/manifest.xml' 2>&1", &status);
    EXPECT_EQ(status, 0) << lint;
    for (const std::string& part : {
             std::string(">true</dpiAware>"),
             std::string(">system</dpiAwareness>"),
             std::string("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
             std::string("requestedExecutionLevel level=\"asInvoker\""),
             // Windows 7, 8, 8.1, and 10 and 11.
             std::string("{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"),
             std::string("{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"),
             std::string("{1f676c76-80e1-4239-95bb-83d0f6d0da78}"),
             std::string("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"),
             std::string("name=\"Kelvarin.Viewer\" version=\"" KELVARIN_VERSION ".0.0\""),
         })
        EXPECT_NE(manifest.find(part), std::string::npos) << part << "\n" << manifest;
}

TEST_F(WindowsPackage, ReadmeNamesTheVersionWithWindowsLineEnds)
{
    const std::string readme = readFile(unpackedPath("README.txt"));
    EXPECT_NE(readme.find("Kelvarin " KELVARIN_VERSION " for 64-bit Windows"), std::string::npos);
    EXPECT_NE(readme.find("wine kelvarin.exe"), std::string::npos);
    int lineEnds = 0;
    int bare = 0;
    for (size_t i = 0; i < readme.size(); ++i) {
        if (readme[i] == '\n') {
            ++lineEnds;
            bare += i == 0 || readme[i - 1] != '\r';
        }
    }
    EXPECT_GT(lineEnds, 10);
    EXPECT_EQ(bare, 0);
}

}  // namespace
