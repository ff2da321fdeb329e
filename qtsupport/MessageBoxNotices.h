#pragma once
// The core's notices as message boxes: the system's own messages in a plain
// box, conversion and file errors in a box with a stop icon, both titled
// with the application title.
#include "common/RunContext.h"

#include <exception>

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

// Shows what a handler threw the way the user is meant to see it: a refusal
// as a message, anything else as an error.
void ReportException(Notices& notices, const std::exception_ptr& failure);

// Runs a handler; whatever escapes it abandons it there and is reported.
template <class Handler>
void RunHandler(Notices& notices, Handler&& handler)
{
    try {
        handler();
    } catch (...) {
        ReportException(notices, std::current_exception());
    }
}

} // namespace rv::ui
