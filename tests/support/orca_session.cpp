#include "tests/support/orca_session.h"

#include <sys/stat.h>

#include "tests/support/poll_until.h"

namespace orca {
namespace {

using namespace std::chrono_literals;

constexpr const char* kSpeechLog = "speech/speech-dispatcher.log";
constexpr const char* kOrcaLog = "orca.log";

std::vector<std::string> environment(const child::Scratch& home)
{
    // GSettings in memory: Orca turns the desktop's accessibility switch on
    // through it, which would otherwise reach the user's own settings.
    return child::environmentWith(
        {"HOME=" + home.path(), "XDG_CONFIG_HOME=" + home.path("config"),
         "XDG_DATA_HOME=" + home.path("data"), "XDG_CACHE_HOME=" + home.path("cache"),
         "XDG_RUNTIME_DIR=" + home.path("run"), "GSETTINGS_BACKEND=memory"},
        {"SESSION_MANAGER", "WAYLAND_DISPLAY"});
}

// Whether Orca has its keystroke listener on the accessibility bus, the last
// thing it registers before it presents anything.
bool listening(const child::Scratch& home)
{
    const child::Outcome outcome = child::runScript(
        "bus=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus "
        "--method org.a11y.Bus.GetAddress) || exit 1\n"
        "bus=${bus#(\\'}; bus=${bus%\\',)}\n"
        "gdbus call --address \"$bus\" --dest org.a11y.atspi.Registry "
        "--object-path /org/a11y/atspi/registry/deviceeventcontroller "
        "--method org.a11y.atspi.DeviceEventController.GetKeystrokeListeners\n",
        home.path());
    return outcome.exitCode == 0 && outcome.out.find("(':") != std::string::npos;
}

// Orca sends SSML: marks between the words, the markup's entities.
std::string plainText(const std::string& ssml)
{
    static const std::pair<const char*, char> entities[] = {
        {"&quot;", '"'}, {"&apos;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}};
    std::string out;
    for (size_t i = 0; i < ssml.size(); ++i) {
        if (ssml[i] == '<') {
            const size_t close = ssml.find('>', i);
            if (close == std::string::npos)
                break;
            i = close;
            continue;
        }
        bool replaced = false;
        for (const auto& [entity, c] : entities) {
            if (ssml.compare(i, std::char_traits<char>::length(entity), entity) == 0) {
                out += c;
                i += std::char_traits<char>::length(entity) - 1;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += ssml[i];
    }
    return out;
}

}  // namespace

bool start(Session* session)
{
    // Orca will not start while another Orca of the same user runs; one
    // that another test started ends with that test.
    if (!poll::until(
            [] { return child::runScript("pgrep -u \"$(id -u)\" -x orca", "").exitCode == 1; },
            poll::kPatience, 250ms)) {
        session->problem = "another Orca of this user runs, and Orca starts only once";
        return false;
    }
    session->home = std::make_unique<child::Scratch>();
    const child::Scratch& home = *session->home;
    for (const char* folder :
         {"config", "config/speech-dispatcher", "data", "cache", "run", "speech"})
        mkdir(home.path(folder).c_str(), 0700);
    // The dummy module speaks nothing, and opens its sound device all the
    // same: ALSA's null device is there on every machine.
    child::writeFile(home.path("config/speech-dispatcher/speechd.conf"),
                     "AddModule \"dummy\" \"sd_dummy\" \"\"\n"
                     "DefaultModule dummy\n"
                     "AudioOutputMethod \"alsa\"\n"
                     "AudioALSADevice \"null\"\n");
    const std::vector<std::string> env = environment(home);
    // In the foreground, started before Orca, so that Orca's client finds it
    // and never spawns one of its own outside the test's reach; its log at
    // the level that shows each phrase.
    session->speech = std::make_unique<child::Process>(
        std::vector<std::string>{"speech-dispatcher", "--run-single", "--timeout", "0",
                                 "--log-level", "5", "--log-dir", home.path("speech")},
        env, home.path());
    const std::string socket = home.path("run/speech-dispatcher/speechd.sock");
    if (!session->speech->waitFor(
            [&] {
                struct stat s {};
                return stat(socket.c_str(), &s) == 0;
            },
            poll::kPatience)) {
        const child::Outcome outcome = session->speech->wait(0ms);
        session->problem = "speech-dispatcher did not start:\n" + outcome.out + outcome.err;
        return false;
    }
    child::Start reader;
    reader.argv = {"orca", "--debug-file=" + home.path(kOrcaLog)};
    reader.environment = env;
    reader.folder = home.path();
    reader.onTestEnd = SIGTERM;
    session->reader = std::make_unique<child::Process>(reader);
    if (!session->reader->waitFor([&] { return listening(home); }, poll::kPatience)) {
        const child::Outcome outcome = session->reader->wait(0ms);
        session->problem =
            "Orca did not come to listen to the keyboard:\n" + outcome.out + outcome.err;
        return false;
    }
    return true;
}

std::string heardSoFar(const Session& session)
{
    // "Queueing message |text| with priority n", one for each phrase.
    const std::string log = child::readFile(session.home->path(kSpeechLog));
    const std::string mark = "Queueing message |";
    std::string out;
    for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at)) {
        at += mark.size();
        const size_t end = log.find("| with priority", at);
        if (end == std::string::npos)
            break;
        out += plainText(log.substr(at, end - at)) + "\n";
        at = end;
    }
    return out;
}

bool stop(Session* session, const std::function<void()>& poke)
{
    if (!session->reader)
        return false;
    session->reader->stop();
    const bool ended = poll::until(
        [&] {
            if (!session->reader->running())
                return true;
            poke();
            return false;
        },
        poll::kPatience, 250ms);
    if (!ended) {
        session->problem = "Orca did not end on SIGTERM";
        return false;
    }
    session->spoken = spokenIn(child::readFile(session->home->path(kOrcaLog)));
    session->reader.reset();
    session->speech.reset();
    return true;
}

std::vector<std::string> spokenIn(const std::string& log)
{
    // "SPEECH OUTPUT: 'text'" and then the voice, after a space or not; a
    // phrase may run over several lines.
    const std::string mark = "SPEECH OUTPUT: '";
    std::vector<std::string> phrases;
    for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at)) {
        at += mark.size();
        size_t end = at;
        for (;;) {
            end = log.find('\'', end);
            if (end == std::string::npos || end + 1 >= log.size())
                break;
            const char next = log[end + 1];
            if (next == '{' || next == '\n' ||
                (next == ' ' && end + 2 < log.size() &&
                 (log[end + 2] == '{' || log[end + 2] == '\n')))
                break;
            ++end;
        }
        if (end == std::string::npos)
            break;
        phrases.push_back(log.substr(at, end - at));
        at = end;
    }
    return phrases;
}

bool inOrder(const std::vector<std::string>& phrases, const std::vector<std::string>& wanted)
{
    size_t next = 0;
    for (const std::string& phrase : phrases) {
        size_t from = 0;
        while (next < wanted.size()) {
            const size_t at = phrase.find(wanted[next], from);
            if (at == std::string::npos)
                break;
            from = at + wanted[next].size();
            ++next;
        }
    }
    return next == wanted.size();
}

std::string show(const std::vector<std::string>& phrases)
{
    std::string out;
    for (const std::string& phrase : phrases)
        out += "  \"" + phrase + "\"\n";
    return out;
}

}  // namespace orca
