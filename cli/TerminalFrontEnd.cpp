#include "cli/TerminalFrontEnd.h"

#include <fmt/format.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace rv::cli {
namespace {

volatile std::sig_atomic_t gInterrupted = 0;

void OnInterrupt(int) { gInterrupted = 1; }

bool StderrIsTerminal()
{
    const char* term = std::getenv("TERM");
    return isatty(STDERR_FILENO) && !(term && std::strcmp(term, "dumb") == 0);
}

} // namespace

TerminalProgress::TerminalProgress(bool quiet) : draw_(!quiet && StderrIsTerminal())
{
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
}

TerminalProgress::~TerminalProgress()
{
    std::signal(SIGINT, SIG_DFL);
}

bool TerminalProgress::interrupted() { return gInterrupted != 0; }

void TerminalProgress::begin(const std::string& caption)
{
    caption_ = caption;
    stopRequested_ = false;
    shown_ = true;
    if (draw_)
        fmt::print(stderr, "\r{} {:3}%", caption_, 0);
}

bool TerminalProgress::step(int percent)
{
    if (draw_)
        fmt::print(stderr, "\r{} {:3}%", caption_, percent);
    return !stopRequested_ && !interrupted();
}

void TerminalProgress::end()
{
    if (draw_ && shown_)
        fmt::print(stderr, "\n");
    shown_ = false;
}

void TerminalProgress::requestStop() { stopRequested_ = true; }

void TerminalShell::open(const std::string& path)
{
    if (!openOutput_)
        return;
    // Started directly, without a shell, so the path is never interpreted.
    char program[] = "xdg-open";
    std::string argument = path;
    char* argv[] = {program, argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0)
        fmt::print(stderr, "Cannot hand {} to the desktop: xdg-open did not start.\n", path);
}

void TerminalNotices::message(const std::string& text) { fmt::print(stderr, "{}\n", text); }

void TerminalNotices::error(const std::string& text) { fmt::print(stderr, "{}\n", text); }

} // namespace rv::cli
