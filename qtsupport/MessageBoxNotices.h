#pragma once
// The core's notices as message boxes: the system's own messages in a plain
// box, conversion and file errors in a box with a stop icon, both titled
// with the application title. A box opens over the window the user works
// in, the one that asked, not at the middle of the screen.
#include "common/FailureText.h"
#include "common/RunContext.h"

#include <QPointer>
#include <QWidget>

namespace rv::ui {

class MessageBoxNotices : public Notices {
public:
    // `mainWindow` takes the boxes while no window of the program is active.
    explicit MessageBoxNotices(QWidget* mainWindow = nullptr) : mainWindow_(mainWindow) {}
    void setMainWindow(QWidget* window) { mainWindow_ = window; }
    void message(const std::string& text) override;
    void error(const std::string& text) override;

private:
    QWidget* owner() const;

    QPointer<QWidget> mainWindow_;
};

// Runs a handler; whatever escapes it abandons it there and is reported.
template <class Handler>
void RunHandler(Notices& notices, Handler&& handler)
{
    try {
        handler();
    } catch (...) {
        ReportFailure(notices, std::current_exception());
    }
}

} // namespace rv::ui
