#pragma once
// The core's progress interface on the progress window: the run shows the
// window, moves its bar, lets pending events through once per step and
// while the run waits for its threads, and goes on while the window stays
// visible.
#include "common/RunContext.h"

namespace rv::ui {

class TProgressForm;

class WindowProgress : public Progress {
public:
    explicit WindowProgress(TProgressForm& form) : form_(form) {}
    void begin(const std::string& caption) override;
    bool step(int percent) override;
    void breathe() override;
    void end() override;
    void requestStop() override;

private:
    TProgressForm& form_;
};

} // namespace rv::ui
