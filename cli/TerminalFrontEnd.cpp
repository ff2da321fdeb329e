#include "cli/TerminalFrontEnd.h"

#include "cli/Commands.h"
#include "common/OutputFile.h"
#include "common/PrintableText.h"
#include "common/SpawnLauncher.h"

#include <fmt/format.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unistd.h>

namespace rv::cli {
namespace {

volatile std::sig_atomic_t gStopSignal = 0;
volatile std::sig_atomic_t gRunBegun = 0;  // a run's first step was taken

// A signal that comes before the run began and before any output is open
// has nothing to keep: it ends the program as by default, also where a
// wait cannot end by itself (opening a FIFO that no one writes to).
void OnStopSignal(int signal)
{
    if (gRunBegun == 0 && !OutputsOpen()) {
        // A handler may only write: StopMessage's sentence, spelled out.
        const std::string_view said = signal == SIGINT    ? "Stopped by SIGINT.\n"
                                      : signal == SIGTERM ? "Stopped by SIGTERM.\n"
                                                          : "Stopped by SIGHUP.\n";
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, said.data(), said.size());
        raise(signal);  // the handler was reset by this signal
        return;
    }
    gStopSignal = signal;
}

constexpr std::array<int, 3> StopSignals = {SIGINT, SIGTERM, SIGHUP};

bool StderrIsTerminal()
{
    const char* term = std::getenv("TERM");
    return isatty(STDERR_FILENO) && !(term && std::strcmp(term, "dumb") == 0);
}

// stderr may refuse writes (a full disk, `ulimit -f`); a message lost then
// must not end the program.
void Print(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

// The progress line on the terminal: drawn in place, redrawn only when its
// text changes, and ended before anything else is printed.
class ProgressLine {
public:
    void show(const std::string& text)
    {
        if (open_ && text == shown_)
            return;
        // Back to the start of the line, the text, the rest of the line cleared.
        Print(fmt::format("\r{}\x1b[K", text));
        shown_ = text;
        open_ = true;
    }
    void finish()
    {
        if (open_)
            Print("\n");
        open_ = false;
        shown_.clear();
    }

private:
    bool open_ = false;
    std::string shown_;
};

ProgressLine gLine;

} // namespace

TerminalProgress::TerminalProgress(bool quiet) : draw_(!quiet && StderrIsTerminal())
{
    // The run stops at its next scene; a read that waits goes on (SA_RESTART)
    // so that the scene under way is still whole. The handler is reset by
    // the first signal, so a second one ends the program at once.
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : StopSignals)
        sigaction(signal, &action, nullptr);
}

TerminalProgress::~TerminalProgress()
{
    for (int signal : StopSignals)
        std::signal(signal, SIG_DFL);
}

int TerminalProgress::stopSignal() { return gStopSignal; }

void TerminalProgress::draw(int percent)
{
    if (draw_)
        gLine.show(fmt::format("{} {:3}%", caption_, percent));
}

void TerminalProgress::begin(const std::string& caption)
{
    gRunBegun = 1;
    caption_ = caption;
    stopRequested_ = false;
    draw(0);
}

bool TerminalProgress::step(int percent)
{
    // A run that stops here draws no more: a line drawn again after a
    // message (the bond table overflowing) would stay as a dead line
    // between it and the next.
    if (stopRequested_ || stopSignal() != 0)
        return false;
    draw(percent);
    return true;
}

void TerminalProgress::end()
{
    gLine.finish();
}

void TerminalProgress::requestStop() { stopRequested_ = true; }

void TerminalShell::open(const std::string& path)
{
    if (!openOutput_)
        return;
    SpawnLauncher launcher;
    TerminalNotices notices;
    HandToViewer(path, RunningProgramFolder(), launcher, notices);
}

void PrintMessage(const std::string& text)
{
    gLine.finish();
    Print(PrintableText(text) + "\n");
}

int FinishStandardOutput(int status, int earlierError)
{
    // A failed write leaves the stream's error flag; fflush and fclose set
    // errno for what they themselves fail to write.
    errno = 0;
    const bool failedBefore = std::ferror(stdout) != 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int flushError = errno;
    const bool closed = std::fclose(stdout) == 0;
    if (!failedBefore && flushed && closed)
        return status;
    const int error = !flushed ? flushError : !closed ? errno : earlierError;
    PrintMessage(fmt::format("Cannot write the standard output: {}.",
                             error != 0 ? std::strerror(error) : "the output was cut short"));
    return ExitFailed;
}

void TerminalNotices::message(const std::string& text) { PrintMessage(text); }

void TerminalNotices::error(const std::string& text) { PrintMessage(text); }

} // namespace rv::cli
