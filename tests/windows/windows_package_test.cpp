// The zip that ships the Windows build: what is in it, and that its program
// is a stripped 64-bit GUI executable that needs only Windows' own libraries.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

const std::string kFolder = KELVARIN_WINDOWS_PACKAGE_NAME;

std::string output(const std::string& command, int* status = nullptr)
{
    std::string result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.append(buffer, n);
    const int s = pclose(pipe);
    if (status)
        *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    return result;
}

bool exists(const std::string& path)
{
    struct stat s;
    return stat(path.c_str(), &s) == 0;
}

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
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
            problem = KELVARIN_WINDOWS_PACKAGE " is missing: scripts/test.sh cross-builds and packs it";
            return;
        }
        char folder[4096];
        std::snprintf(folder, sizeof folder, "%skelvarin-package-XXXXXX", testing::TempDir().c_str());
        if (!mkdtemp(folder)) {
            problem = "no temporary folder to unpack into";
            return;
        }
        unpacked = folder;
        int status = -1;
        const std::string out = output(
            "cd '" + unpacked + "' && '" KELVARIN_CMAKE "' -E tar xf '" KELVARIN_WINDOWS_PACKAGE "' 2>&1", &status);
        if (status != 0)
            problem = "the package did not unpack: " + out;
    }
    void SetUp() override { ASSERT_TRUE(problem.empty()) << problem; }
    static void TearDownTestSuite()
    {
        if (!unpacked.empty())
            std::system(("rm -rf '" + unpacked + "'").c_str());
    }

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

    static std::string unpacked;
    static std::string problem;
};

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
    EXPECT_EQ(imported, (std::set<std::string>{"gdi32.dll", "kernel32.dll", "msvcrt.dll",
                                               "opengl32.dll", "user32.dll", "winmm.dll",
                                               "glu32.dll"}));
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
