/*
 * Shows the core's notices as modal message boxes titled with AppTitle. The box is parented to the
 * active window, or else to the main window. `message` uses no icon and `error` the critical icon.
 */
#include "qtsupport/MessageBoxNotices.h"

#include "qtsupport/WindowLook.h"

#include <QApplication>
#include <QMessageBox>

namespace rv::ui {

namespace {

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const std::string& text)
{
    // exec blocks until the user presses OK.
    QMessageBox box(icon, QString::fromUtf8(AppTitle), QString::fromStdString(text), QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

QWidget* MessageBoxNotices::owner() const
{
    // The active window is preferred. Otherwise the main window is used, which is a QPointer and
    // so becomes null once that window is destroyed, leaving the box without a parent.
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return mainWindow_;
}

void MessageBoxNotices::message(const std::string& text)
{
    ShowBox(owner(), QMessageBox::NoIcon, text);
}

void MessageBoxNotices::error(const std::string& text)
{
    ShowBox(owner(), QMessageBox::Critical, text);
}

} // namespace rv::ui
