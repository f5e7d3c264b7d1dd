#include "tests/support/child_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace child {

using namespace std::chrono_literals;

std::string newFolder(const std::string& name)
{
    std::error_code failed;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(failed);
    if (failed)
        return "";
    std::string pattern = (temporary / ("kelvarin-" + name + "-XXXXXX")).string();
    return mkdtemp(pattern.data()) ? pattern : "";
}

void removeFolder(const std::string& path)
{
    if (path.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

Scratch::Scratch() : folder_(newFolder("test")) {}

Scratch::~Scratch()
{
    removeFolder(folder_);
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

Process::Process(const Start& start)
    : outPath_(start.log.empty() ? logs_.path("stdout") : start.log),
      errPath_(start.log.empty() ? logs_.path("stderr") : start.log), ownGroup_(start.ownGroup)
{
    // Everything the child needs is made before the fork: between fork and
    // exec a child of a threaded test may only make async-signal-safe calls.
    std::vector<char*> args, env;
    for (const std::string& a : start.argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : start.environment)
        env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (start.log.empty() ? O_TRUNC : O_APPEND);
    const int out = open(outPath_.c_str(), flags, 0600);
    const int err = start.log.empty() ? open(errPath_.c_str(), flags, 0600) : out;
    const char* folder = start.folder.empty() ? nullptr : start.folder.c_str();
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // Its own process group, so that ending it ends what it started.
        if (start.ownGroup)
            setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, start.onTestEnd);
        if (getppid() != parent || out < 0 || err < 0 || (folder && chdir(folder) != 0))
            _exit(127);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        execvpe(args[0], args.data(), env.data());
        _exit(127);
    }
    if (pid_ > 0) {
        if (ownGroup_)
            setpgid(pid_, pid_);
        exits_ = int(syscall(SYS_pidfd_open, pid_, 0));
        if (exits_ < 0) {
            // Every wait of the tests ends on the child's exit through its
            // pidfd (Linux 5.3 and later); without one no wait could.
            std::fprintf(stderr, "pidfd_open for %s failed: %s\n", args[0], std::strerror(errno));
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            std::abort();
        }
    }
    if (out >= 0)
        close(out);
    if (err >= 0 && err != out)
        close(err);
}

namespace {

Start startOf(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
              const std::string& folder)
{
    Start start;
    start.argv = argv;
    start.environment = environment;
    start.folder = folder;
    return start;
}

}  // namespace

Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 const std::string& folder)
    : Process(startOf(argv, environment, folder))
{}

Process::~Process()
{
    end();
    if (exits_ >= 0)
        close(exits_);
}

bool Process::running()
{
    if (pid_ <= 0 || outcome_.ended)
        return false;
    // Seen without being reaped: its pid, and so its process group, stay
    // ours until end() has signalled what is left of the group.
    siginfo_t info{};
    if (waitid(P_PID, id_t(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != pid_)
        return true;
    outcome_.ended = true;
    if (info.si_code == CLD_EXITED)
        outcome_.exitCode = info.si_status;
    else
        outcome_.signal = info.si_status;
    return false;
}

void Process::signal(int signal)
{
    if (running())
        kill(pid_, signal);
}

void Process::stop()
{
    signal(SIGTERM);
}

bool Process::waitFor(const std::function<bool()>& ready, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (!running())
            return false;
        if (ready())
            return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        awaitExit(std::min(left, std::chrono::milliseconds(20)));
    }
}

void Process::awaitExit(std::chrono::milliseconds limit)
{
    pollfd exits{exits_, POLLIN, 0};
    poll(&exits, 1, int(limit.count()) + 1);
}

Outcome Process::wait(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (running()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        awaitExit(left);
    }
    Outcome outcome = outcome_;
    outcome.out = readFile(outPath_);
    outcome.err = readFile(errPath_);
    return outcome;
}

Outcome Process::end(std::chrono::milliseconds grace)
{
    if (pid_ > 0 && !reaped_) {
        // Not reaped yet, its pid cannot name another process or group.
        const pid_t ended = ownGroup_ ? -pid_ : pid_;
        if (running()) {
            kill(ended, SIGTERM);
            // A stopped process takes SIGTERM only once it runs again.
            kill(ended, SIGCONT);
            if (!wait(grace).ended)
                kill(ended, SIGKILL);
        }
        while (running())
            awaitExit(std::chrono::seconds(1));
        // What it started and left behind.
        if (ownGroup_)
            kill(ended, SIGKILL);
        waitpid(pid_, nullptr, 0);
        reaped_ = true;
    }
    return wait(std::chrono::milliseconds(0));
}

std::string Process::outSoFar() const
{
    return readFile(outPath_);
}

std::string Process::errSoFar() const
{
    return readFile(errPath_);
}

Outcome runScript(const std::string& script, const std::string& folder,
                  const std::vector<std::string>& extra)
{
    Process process({"bash", "-c", script}, environmentWith(extra), folder);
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

std::string linesOf(const std::string& program, const std::string& output)
{
    const std::string prefix = program + ": ";
    std::string own;
    for (size_t at = 0; at < output.size();) {
        const size_t end = output.find('\n', at);
        const size_t next = end == std::string::npos ? output.size() : end + 1;
        if (output.compare(at, prefix.size(), prefix) == 0)
            own += output.substr(at, next - at);
        at = next;
    }
    return own;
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
