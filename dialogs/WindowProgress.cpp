#include "dialogs/WindowProgress.h"

#include "dialogs/ProgressUnit.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QString>

namespace rv::ui {

void WindowProgress::begin(const std::string& caption)
{
    form_.setWindowTitle(QString::fromStdString(caption));
    form_.ProgressBar->setValue(0);
    form_.show();
}

bool WindowProgress::step(int percent)
{
    form_.ProgressBar->setValue(percent);
    // This is where a click on "Cancel" arrives.
    QCoreApplication::processEvents();
    return form_.isVisible();
}

void WindowProgress::breathe()
{
    // Repaints, and takes a click on "Cancel", during a long scene.
    QCoreApplication::processEvents();
}

void WindowProgress::end()
{
    form_.hide();
}

void WindowProgress::requestStop()
{
    form_.hide();
}

} // namespace rv::ui
