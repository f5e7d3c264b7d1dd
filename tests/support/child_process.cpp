#include "tests/support/child_process.h"

#include "tests/support/process_exit.h"
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace child {

using namespace std::chrono_literals;

Scratch::Scratch()
{
    std::string pattern = std::filesystem::temp_directory_path().string() + "/kelvarin-test-XXXXXX";
    if (mkdtemp(pattern.data()))
        folder_ = pattern;
}

Scratch::~Scratch()
{
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

std::string Scratch::path(const std::string& name) const
{
    return name.empty() ? folder_ : folder_ + "/" + name;
}

std::vector<std::string> Scratch::entries() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 const std::string& folder)
{
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ != 0)
        return;
    // Goes when the test does, however the test ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent || chdir(folder.c_str()) != 0)
        _exit(127);
    const int out = open(logs_.path("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(logs_.path("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    std::vector<char*> args, env;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : environment)
        env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    execvpe(args[0], args.data(), env.data());
    _exit(127);
}

Process::~Process()
{
    if (running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

void Process::stop()
{
    if (running())
        kill(pid_, SIGTERM);
}

bool Process::running()
{
    if (pid_ <= 0 || outcome_.ended)
        return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_)
        return true;
    record(status);
    return false;
}

void Process::record(int status)
{
    outcome_.ended = true;
    if (WIFEXITED(status))
        outcome_.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        outcome_.signal = WTERMSIG(status);
}

Outcome Process::wait(std::chrono::milliseconds limit)
{
    int status = 0;
    if (running() && process::waitForExit(pid_, limit, &status))
        record(status);
    Outcome outcome = outcome_;
    outcome.out = readFile(logs_.path("stdout"));
    outcome.err = readFile(logs_.path("stderr"));
    return outcome;
}

std::string Process::errSoFar() const
{
    return readFile(logs_.path("stderr"));
}

Outcome runScript(const std::string& script, const std::string& folder,
                  const std::vector<std::string>& extra)
{
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e)
        environment.push_back(*e);
    environment.insert(environment.end(), extra.begin(), extra.end());
    Process process({"bash", "-c", script}, environment, folder);
    return process.wait(120s);
}

std::vector<std::string> environmentWith(const std::vector<std::string>& changes,
                                         const std::vector<std::string>& removed)
{
    const auto named = [](const std::string& entry, const std::string& name) {
        return entry.compare(0, name.size() + 1, name + "=") == 0;
    };
    std::vector<std::string> result;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const auto in = [&](const std::vector<std::string>& names, bool assignments) {
            return std::any_of(names.begin(), names.end(), [&](const std::string& n) {
                return named(entry, assignments ? n.substr(0, n.find('=')) : n);
            });
        };
        if (!in(removed, false) && !in(changes, true))
            result.push_back(entry);
    }
    result.insert(result.end(), changes.begin(), changes.end());
    return result;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace child
