// kindred-crash-driver WRITER FAST_KILLS FRAME_KILLS [SEED]: starts the crash
// writer over one scratch folder again and again, kills it with SIGKILL at a
// random moment 0-20 ms after it has read its files, and after every kill
// reads both files back.
//
// After each kill both files must read as one whole save each, and only as
// the saves the writer can have reached: with D the last round it reported
// done (or the save it started from), the preferences hold D or D + 1 and
// the progress holds its previous save or D + 1, never ahead of the
// preferences, which are written first. Nothing ever goes backwards, a file
// that once existed never disappears, and the writer's own start-up read
// agrees with this reader. The temporary files a kill leaves are gone once
// the next writer has reported its start. Exit 0 when every kill passed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SavedState.h"
#include "platform/store/Files.h"

namespace {

namespace fs = std::filesystem;

struct Writer {
    pid_t pid = -1;
    int out = -1;
    std::string received;
};

Writer startWriter(const std::string& exe, const std::string& dir, const char* mode) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::execl(exe.c_str(), exe.c_str(), dir.c_str(), mode, static_cast<char*>(nullptr));
        std::perror("exec");
        ::_exit(127);
    }
    ::close(fds[1]);
    return Writer{pid, fds[0], {}};
}

// Reads what is there, waiting up to `timeoutMs` for more; false at the end
// of the output.
bool readSome(Writer& w, int timeoutMs) {
    pollfd p{w.out, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return true;
    char buffer[4096];
    ssize_t n = ::read(w.out, buffer, sizeof buffer);
    if (n <= 0) return false;
    w.received.append(buffer, static_cast<std::size_t>(n));
    return true;
}

struct Report {
    bool started = false;
    int startPrefs = 0, startProgress = 0;
    bool anyDone = false;
    int lastDone = 0;
};

Report parse(const std::string& text) {
    Report r;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // A line cut by the kill has no new line after it and was never whole.
        if (lines.eof()) break;
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "start") {
            r.started = static_cast<bool>(words >> r.startPrefs >> r.startProgress);
        } else if (word == "done" && words >> r.lastDone) {
            r.anyDone = true;
        }
    }
    return r;
}

// The temporary files interrupted writes left. They stay where they are: the
// next writer's start-up must remove them, as the game's does.
std::vector<fs::path> leftoverTemporaries(const std::string& dir) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().filename().string().find(engine::files::kTempMarker) != std::string::npos)
            found.push_back(entry.path());
    return found;
}

// The save number a file holds, -1 when there is none.
int saveOf(const crash::FileState& f) { return f.exists ? f.save : -1; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: kindred-crash-driver WRITER FAST_KILLS FRAME_KILLS [SEED]\n");
        return 2;
    }
    std::string writer = argv[1];
    int fastKills = std::atoi(argv[2]);
    int frameKills = std::atoi(argv[3]);
    unsigned seed = argc == 5 ? static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)) : std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 20000);

    char scratchTemplate[] = "/tmp/kindred-crash.XXXXXX";
    if (!::mkdtemp(scratchTemplate)) {
        std::perror("mkdtemp");
        return 1;
    }
    std::string dir = scratchTemplate;
    std::printf("crash test in %s, seed %u\n", dir.c_str(), seed);
    std::fflush(stdout);

    int prevPrefs = -1, prevProgress = -1;
    std::vector<fs::path> leftovers;
    int ran = 0, failures = 0, interruptedWrites = 0, aheadOfReport = 0, killsBeforeFirstRound = 0;
    const int kills = fastKills + frameKills;
    std::vector<const char*> modes(static_cast<std::size_t>(fastKills), "fast");
    modes.insert(modes.end(), static_cast<std::size_t>(frameKills), "frame");
    std::shuffle(modes.begin(), modes.end(), random);
    // A few failures tell the story; the rest would repeat it.
    for (int k = 0; k < kills && failures < 5; ++k) {
        const char* mode = modes[static_cast<std::size_t>(k)];
        ++ran;
        std::string label = "kill " + std::to_string(k + 1) + " (" + mode + ")";
        Writer w = startWriter(writer, dir, mode);
        if (w.pid < 0) {
            std::perror("fork");
            return 1;
        }
        // The writer's clock starts once it has read its files.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        bool open = true;
        while (open && w.received.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline)
            open = readSome(w, 100);
        if (w.received.find('\n') != std::string::npos)
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(w.pid, SIGKILL);
        int status = 0;
        ::waitpid(w.pid, &status, 0);
        while (readSome(w, 0) && w.received.size() < (1u << 26)) {}
        ::close(w.out);

        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
            std::fprintf(stderr, "%s: the writer stopped by itself (status %d)\n", label.c_str(), status);
            ++failures;
            continue;
        }
        Report report = parse(w.received);
        if (!report.started) {
            std::fprintf(stderr, "%s: the writer never reported its start\n", label.c_str());
            ++failures;
            continue;
        }
        if (report.startPrefs != prevPrefs || report.startProgress != prevProgress) {
            std::fprintf(stderr, "%s: the writer read saves %d and %d at start, the checker %d and %d\n", label.c_str(),
                         report.startPrefs, report.startProgress, prevPrefs, prevProgress);
            ++failures;
        }
        crash::SavedState state = crash::readSavedState(dir);
        std::string problem;
        for (const fs::path& old : leftovers)
            if (problem.empty() && fs::exists(old))
                problem = "the start-up left the temporary file " + old.filename().string() + " of an earlier kill";
        leftovers = leftoverTemporaries(dir);
        interruptedWrites += static_cast<int>(leftovers.size());
        if (problem.empty()) {
            if (!state.prefs.problem.empty())
                problem = "preferences " + state.prefs.problem;
            else if (!state.progress.problem.empty())
                problem = "progress file " + state.progress.problem;
            else if (!state.strayProblem.empty())
                problem = state.strayProblem;
        }

        // The last save known to be finished, and the one that may have been under way.
        int done = report.anyDone ? report.lastDone : report.startPrefs;
        int next = done + 1;
        int prefs = saveOf(state.prefs), progress = saveOf(state.progress);
        int progressBefore = report.anyDone ? done : prevProgress;
        if (problem.empty()) {
            if (prevPrefs >= 0 && !state.prefs.exists)
                problem = "the preferences file is gone";
            else if (prevProgress >= 0 && !state.progress.exists)
                problem = "the progress file is gone";
            else if (prefs != done && prefs != next)
                problem = "the preferences hold save " + std::to_string(prefs) + ", not " + std::to_string(done) +
                          " or " + std::to_string(next);
            else if (progress != progressBefore && progress != next)
                problem = "the progress file holds save " + std::to_string(progress) + ", not " +
                          std::to_string(progressBefore) + " or " + std::to_string(next);
            else if (progress == next && prefs != next)
                problem = "the progress file is ahead of the preferences";
        }
        if (!problem.empty()) {
            std::fprintf(stderr, "%s: %s (last reported save %d)\n", label.c_str(), problem.c_str(), done);
            ++failures;
            // Carry on from what is on disk so that later kills are judged on their own.
        }
        if (!report.anyDone) ++killsBeforeFirstRound;
        if (prefs == next || progress == next) ++aheadOfReport;
        prevPrefs = prefs;
        prevProgress = progress;
    }

    std::printf(
        "%d kills: %d interrupted a write (temporary file left), %d came after a write but before its report, "
        "%d came before the first round; last save %d\n",
        ran, interruptedWrites, aheadOfReport, killsBeforeFirstRound, prevPrefs);
    if (failures > 0) {
        std::fprintf(stderr, "FAILED: %d kill(s) left bad files; the folder %s is kept\n", failures, dir.c_str());
        return 1;
    }
    fs::remove_all(dir);
    return 0;
}
