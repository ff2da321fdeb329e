#pragma once
// qztool's side of the core's interfaces: a progress line on stderr when it
// is a terminal, SIGINT, SIGTERM and SIGHUP as stop requests, messages on
// stderr (each first ends the progress line), and the desktop only when
// asked for.
#include "common/RunContext.h"

#include <string>

namespace rv::cli {

class TerminalProgress : public Progress {
public:
    explicit TerminalProgress(bool quiet);
    ~TerminalProgress() override;
    void begin(const std::string& caption) override;
    bool step(int percent) override;
    void end() override;
    void requestStop() override;
    void stopped(const std::string& kept) override { kept_ = kept; }

    // The stop signal that arrived during a run, or 0.
    static int stopSignal();
    // What the output of a stopped run kept, as a sentence; empty when the
    // run wrote no output or was not stopped.
    const std::string& kept() const { return kept_; }

private:
    void draw(int percent);

    bool draw_;
    bool stopRequested_ = false;
    std::string caption_;
    std::string kept_;
};

class TerminalShell : public DesktopShell {
public:
    explicit TerminalShell(bool openOutput) : openOutput_(openOutput) {}
    void open(const std::string& path) override;

private:
    bool openOutput_;
};

class TerminalNotices : public Notices {
public:
    void message(const std::string& text) override;
    void error(const std::string& text) override;
};

// Writes out what is left of standard output and closes it. A command whose
// output did not all reach it has failed, whatever it had done: then the
// system's reason is printed and the status is 1; else `status` is kept.
// `earlierError` is the reason of a write that failed before, when known.
int FinishStandardOutput(int status, int earlierError = 0);

// Prints one message line on stderr, ending a progress line first. Bytes
// that would garble the terminal show as escapes.
void PrintMessage(const std::string& text);

} // namespace rv::cli
