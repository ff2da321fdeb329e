#pragma once
// A run context that shows nothing and never stops a run, for the fuzz bodies.
#include "common/RunContext.h"

namespace rv::fuzz {

class SilentProgress : public Progress {
public:
    void begin(const std::string&) override {}
    bool step(int) override { return true; }
    void end() override {}
    void requestStop() override {}
};

class SilentShell : public DesktopShell {
public:
    void open(const std::string&) override {}
};

class SilentNotices : public Notices {
public:
    void message(const std::string&) override {}
    void error(const std::string&) override {}
};

struct SilentContext {
    SilentProgress progress;
    SilentShell shell;
    SilentNotices notices;
    RunContext ctx{progress, shell, notices};
};

} // namespace rv::fuzz
