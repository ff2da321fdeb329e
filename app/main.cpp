// revedudod: the desktop program. Arguments are files: a QZ file opens the
// File Processing page, a setup file (".ini") is loaded at start, anything
// else becomes the position file of the Make QZ page.
#include "app/AppIcon.h"
#include "app/AppWindows.h"
#include "app/MainUnit.h"
#include "common/FailureText.h"
#include "qtsupport/DesktopServicesShell.h"
#include "qtsupport/FileDialogs.h"
#include "qtsupport/MessageBoxNotices.h"

#include <QApplication>

#include <exception>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("revedudod"));
    QApplication::setWindowIcon(rv::ui::AppIcon());

    std::vector<std::string> arguments;
    const QStringList given = QApplication::arguments();
    for (qsizetype i = 1; i < given.size(); ++i)
        arguments.push_back(given[i].toStdString());

    rv::ui::MessageBoxNotices notices;
    rv::ui::DesktopServicesShell shell(notices, QApplication::applicationDirPath().toStdString());
    rv::ui::QtFileDialogs dialogs;
    try {
        rv::ui::AppWindows windows(arguments, QApplication::applicationFilePath().toStdString(),
                                   {notices, shell, dialogs});
        notices.setMainWindow(windows.MainForm.get());
        windows.MainForm->show();
        return QApplication::exec();
    } catch (...) {
        // A window that cannot be created ends the program.
        rv::ReportFailure(notices, std::current_exception());
        return 1;
    }
}
