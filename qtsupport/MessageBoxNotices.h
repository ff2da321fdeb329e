#pragma once
// The core's notices as message boxes: the system's own messages in a plain
// box, conversion and file errors in a box with a stop icon, both titled
// with the application title.
#include "common/FailureText.h"
#include "common/RunContext.h"

class QWidget;

namespace rv::ui {

class MessageBoxNotices : public Notices {
public:
    explicit MessageBoxNotices(QWidget* parent = nullptr) : parent_(parent) {}
    void message(const std::string& text) override;
    void error(const std::string& text) override;

private:
    QWidget* parent_;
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
