/*
 * Opens a finished file by giving HandToViewer the program folder, the notices and a launcher
 * built for each call. The launcher runs the commands it is given through QProcess. A command is a
 * vector whose first entry is the program and the rest its arguments. `ask` runs a command and
 * returns its output, and `start` leaves a program running on its own.
 */
#include "qtsupport/DesktopServicesShell.h"

#include "common/ViewerHandOff.h"

#include <QProcess>
#include <QStringList>

namespace rv::ui {
namespace {

// QProcess reaps what it started, so the program that stays open leaves no
// finished children behind.
class QtLauncher : public Launcher {
public:
    std::optional<std::string> ask(const std::vector<std::string>& command) override
    {
        // The desktop's answers come at once; a query that hangs is no answer.
        constexpr int Patience = 5000;
        QProcess process;
        // Null input keeps a program from waiting on input. Errors go to this program's own error
        // stream, and only standard output is returned.
        process.setStandardInputFile(QProcess::nullDevice());
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program(command), arguments(command));
        if (!process.waitForFinished(Patience)) {
            // After the timeout the process is killed and awaited, so no child is left behind, and
            // the query counts as no answer.
            process.kill();
            process.waitForFinished();
            return std::nullopt;
        }
        // A crash or a non-zero exit code also counts as no answer, so only a successful run's
        // output is returned.
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return std::nullopt;
        return process.readAllStandardOutput().toStdString();
    }

    bool start(const std::vector<std::string>& command) override
    {
        // Returns whether the program started. It is not waited for.
        return QProcess::startDetached(program(command), arguments(command));
    }

private:
    static QString program(const std::vector<std::string>& command)
    {
        // Reads the first entry, so `command` must not be empty.
        return QString::fromStdString(command.front());
    }
    static QStringList arguments(const std::vector<std::string>& command)
    {
        QStringList texts;
        // Starts after the program's name, so only the arguments are passed on.
        for (auto it = command.begin() + 1; it != command.end(); ++it)
            texts << QString::fromStdString(*it);
        return texts;
    }
};

} // namespace

// Keeps a reference to `notices`, so the notices must outlive the shell.
DesktopServicesShell::DesktopServicesShell(Notices& notices, std::string programFolder)
    : notices_(notices), programFolder_(std::move(programFolder))
{
}

void DesktopServicesShell::open(const std::string& path)
{
    QtLauncher launcher;
    HandToViewer(path, programFolder_, launcher, notices_);
}

} // namespace rv::ui
