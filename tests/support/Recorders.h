#pragma once
// Recording versions of the front-end interfaces: what a run showed, opened
// and said, for the tests to compare.
#include "common/RunContext.h"

#include <string>
#include <vector>

namespace rv::test {

// Progress that records the bar and stops before step `stopAt` (0: never).
class RecordingProgress : public Progress {
public:
    explicit RecordingProgress(int stopAt = 0) : stopAt_(stopAt) {}
    void begin(const std::string& caption) override;
    bool step(int percent) override;
    void end() override { ++ends; }
    void requestStop() override { stopRequested = true; }
    void stopped(const std::string& kept) override { keptAfterStop = kept; }

    std::vector<std::string> captions;
    std::vector<int> positions;
    int ends = 0;
    bool stopRequested = false;
    std::string keptAfterStop;

private:
    int stopAt_;
};

class RecordingShell : public DesktopShell {
public:
    void open(const std::string& path) override { opened.push_back(path); }
    std::vector<std::string> opened;
};

class RecordingNotices : public Notices {
public:
    void message(const std::string& text) override { messages.push_back(text); }
    void error(const std::string& text) override { errors.push_back(text); }
    std::vector<std::string> messages;
    std::vector<std::string> errors;
};

// The three recorders with a context over them.
struct RecordingContext {
    explicit RecordingContext(int stopAt = 0) : progress(stopAt) {}
    RecordingProgress progress;
    RecordingShell shell;
    RecordingNotices notices;
    RunContext ctx{progress, shell, notices};
};

} // namespace rv::test
