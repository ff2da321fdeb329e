#pragma once
// qztool's side of the core's interfaces: a progress line on stderr when it
// is a terminal, SIGINT as the stop request, messages on stderr, and the
// desktop only when asked for.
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

    // True once SIGINT arrived during a run.
    static bool interrupted();

private:
    bool draw_;
    bool stopRequested_ = false;
    bool shown_ = false;
    std::string caption_;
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

} // namespace rv::cli
