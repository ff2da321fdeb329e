#pragma once
// The three small interfaces through which the core talks back to whichever
// front end started a run.
#include <string>

namespace rv {

// Progress of a run that goes step by step (one step a scene, as a rule).
class Progress {
public:
    virtual ~Progress() = default;
    // Shows the caption with the bar at 0.
    virtual void begin(const std::string& caption) = 0;
    // Sets the bar, lets the user interface breathe; false once the user
    // has asked the run to stop.
    virtual bool step(int percent) = 0;
    // Called every 50 ms or so while the run waits for a step that other
    // threads make: a window lets its events through, so that it repaints
    // and a stop asked there ends the run at its next step. Nothing by
    // default.
    virtual void breathe() {}
    // Hides the progress display; also called after a stop.
    virtual void end() = 0;
    // Asks the run to stop at its next step (the bond table overflowing
    // hides the progress window, which stops the run the same way).
    virtual void requestStop() = 0;
    // After a run that was stopped: what its output kept, as a sentence.
    // The window says nothing then (the user stopped it); a terminal names
    // the signal that stopped it and adds this.
    virtual void stopped(const std::string& /*kept*/) {}
};

// Shows a progress display for as long as it lives: the display ends on
// every way out of a run, exceptions included.
class ProgressSession {
public:
    ProgressSession(Progress& progress, const std::string& caption) : progress_(progress) { progress_.begin(caption); }
    ~ProgressSession() { progress_.end(); }
    ProgressSession(const ProgressSession&) = delete;
    ProgressSession& operator=(const ProgressSession&) = delete;

private:
    Progress& progress_;
};

// Hands a finished file to the desktop's associated application.
class DesktopShell {
public:
    virtual ~DesktopShell() = default;
    virtual void open(const std::string& path) = 0;
};

// Messages that do not end a run by themselves ("Bond number exceeded the limit!").
class Notices {
public:
    virtual ~Notices() = default;
    virtual void message(const std::string& text) = 0;
    virtual void error(const std::string& text) = 0;
};

struct RunContext {
    Progress& progress;
    DesktopShell& shell;
    Notices& notices;
};

// How a run that did not throw ended.
enum class RunOutcome {
    Done,     // all steps written, output handed to the shell where that applies
    Stopped,  // the user stopped it (or an overflow did); the output is valid but shorter
    Nothing,  // a required field was empty: nothing was opened or created
};

} // namespace rv
