/*
 * Passes a link to a replaceable opener function or, by default, to a spawned program (a new tab
 * in the browser build). The opener and the program name are shared by all callers under one
 * mutex, which `open` holds only while copying them. From the spawned program, true means that it
 * started, not that it showed the link.
 */
#include "platform/system/Links.h"

#ifdef __EMSCRIPTEN__
#include "platform/backend/web/WebPage.h"
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/core/Log.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace engine {

namespace {

std::mutex mutex;
Links::Opener custom;
std::string program = "xdg-open";

#ifdef __EMSCRIPTEN__
// The page cannot start programs: the browser opens the link in a new tab.
bool spawnOpener(const std::string&, const std::string& url) {
    if (web::openInNewTab(url)) return true;
    Log::warning("the browser did not open the link " + url);
    return false;
}
#else
bool spawnOpener(const std::string& prog, const std::string& url) {
    std::string arg0 = prog;
    std::string arg1 = url;
    // argv needs writable strings, hence the copies, and ends with a null pointer.
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number instead of setting errno.
    if (rc != 0) {
        Log::warning("could not open the link with " + prog + ": " + std::strerror(rc));
        return false;
    }
    // Reap the opener in the background so that no zombie is left behind.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
}
#endif

}  // namespace

bool Links::open(const std::string& url) {
    Opener opener;
    std::string prog;
    {
        std::lock_guard<std::mutex> lock(mutex);
        opener = custom;
        prog = program;
    }
    // Called without the mutex, so an opener may itself call setOpener without a deadlock.
    if (opener) return opener(url);
    return spawnOpener(prog, url);
}

void Links::setOpener(Opener opener) {
    std::lock_guard<std::mutex> lock(mutex);
    custom = std::move(opener);
}

void Links::setProgram(const std::string& p) {
    std::lock_guard<std::mutex> lock(mutex);
    program = p;
}

}  // namespace engine
