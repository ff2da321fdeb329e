/*
 * Answers file questions from a queued script and writes and reads files in a temporary folder. It
 * starts the program's windows with that folder's executable path and the desktop's recording
 * services. It wraps the progress window to count steps and breaths and to click Cancel on a
 * chosen step. It also drives widgets by key clicks and by drag-and-drop events sent through the
 * top-level window. Program::start must run before main(), make() or the other accessors, which
 * dereference the windows it creates.
 */
#include "tests/gui/GuiTestSupport.h"

#include "dialogs/ProgressUnit.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QWindow>
#include <QUrl>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace rv::ui::test {

// Each question is recorded before it is answered, so asked also counts questions that got a
// cancel; answers go front first, e.g. answers {"a", QString()} gives "a", then nullopt, then
// nullopt for every later call.
std::optional<QString> ScriptedFileDialogs::ask(QWidget*, const FileQuestion& question)
{
    asked.push_back(question);
    if (answers.empty())
        return std::nullopt;
    const QString answer = answers.front();
    answers.pop_front();
    if (answer.isNull())
        return std::nullopt;
    return answer;
}

std::string Folder::path(const QString& name) const
{
    // The name passes through toStdString for dir_.file; an empty name returns the folder path
    // itself, not a file in it.
    return name.isEmpty() ? dir_.path() : dir_.file(name.toStdString());
}

std::string Folder::write(const QString& name, const QByteArray& text) const
{
    QFile file(QString::fromStdString(path(name)));
    // A folder that cannot take the file stops the whole test run through qFatal instead of
    // failing one test.
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(file.fileName()));
    // The bytes go out unchanged, so CR LF from SetupText stays CR LF; the QFile destructor closes
    // and flushes the file when the function returns.
    file.write(text);
    return path(name);
}

QByteArray Folder::read(const QString& name) const
{
    QFile file(QString::fromStdString(path(name)));
    // A missing or unreadable file reads as an empty array, which the test's comparison then
    // reports as a mismatch.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void Program::start(std::vector<std::string> arguments)
{
    // The user's own setup file stays out of the tests.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(folder.path(QStringLiteral("config"))));
    // The variable is set before the windows are built, so whatever they read from the config home
    // during construction comes from the test folder; assigning the unique_ptr destroys any
    // windows from an earlier start.
    windows = std::make_unique<AppWindows>(std::move(arguments), folder.executable(), desktop.services());
    windows->MainForm->show();
}

TMainForm& Program::main()
{
    return *windows->MainForm;
}

TMakeQZTabSheet& Program::make()
{
    return *windows->MainForm->MakeQZTabSheet;
}

TFileProcessTabSheet& Program::fileProcess()
{
    return *windows->MainForm->FileProcessTabSheet;
}

THeaderForm& Program::header()
{
    return *windows->HeaderForm;
}

TEditSizeForm& Program::editSize()
{
    return *windows->EditSizeForm;
}

// form_ is kept only to reach its Cancel button; window_ wraps the same form, so the real progress
// behaviour runs underneath.
WatchedProgress::WatchedProgress(TProgressForm& form, int cancelDuring)
    : form_(form), window_(form), cancelDuring_(cancelDuring)
{
}

void WatchedProgress::begin(const std::string& caption)
{
    captions.push_back(caption);
    window_.begin(caption);
}

bool WatchedProgress::step(int percent)
{
    // The real step runs first and its flag is returned. The Cancel click is queued, so it lands
    // when the event loop next runs, not inside this call.
    const bool goOn = window_.step(percent);
    ++steps;
    // Steps count from 1, so cancelDuring_ 0 never matches.
    if (steps == cancelDuring_)
        QMetaObject::invokeMethod(form_.CancelButton, "click", Qt::QueuedConnection);
    // The hook sees the count after the increment, so the first step passes 1.
    if (duringStep)
        duringStep(steps);
    return goOn;
}

void WatchedProgress::breathe()
{
    window_.breathe();
    ++breaths;
    if (duringBreath)
        duringBreath();
}

void TypeInto(QLineEdit* field, const QString& text)
{
    // selectAll makes the typed keys replace the old text; an empty text needs Delete, since
    // keyClicks with no keys would leave the old text in place.
    field->setFocus();
    field->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, text);
}

QStringList Entries(const QListWidget& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

QByteArray SetupText(const QStringList& lines)
{
    QByteArray text;
    for (const QString& line : lines)
        text += line.toUtf8() + "\r\n";
    return text;
}

bool DeliverDrop(QWidget* window, QPoint point, const QMimeData* data)
{
    // The window system hands drags to the top-level window, which passes
    // them to the widget under the point that takes drops.
    QWindow* handle = window->window()->windowHandle();
    // The events go to the QWindow in window coordinates, so the point is mapped from the widget
    // to its top-level widget first.
    const QPoint inWindow = window->mapTo(window->window(), point);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    // Enter, then move, then drop, in this order, as a real drag sends them; a widget only
    // receives the drop after it has accepted the drag on entering.
    QDragEnterEvent enter(inWindow, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &enter);
    QDragMoveEvent move(inWindow, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QDropEvent drop(QPointF(inWindow), actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &drop);
    // The result is whether the drop event came back accepted, not what the receiver did with the
    // data.
    return drop.isAccepted();
}

QMimeData* FileDropData(const QStringList& paths)
{
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    // The caller owns the returned object; the tests keep it in a unique_ptr.
    auto* data = new QMimeData;
    data->setUrls(urls);
    // File managers send the names as text too, which a text field would paste.
    data->setText(paths.join(QLatin1Char('\n')));
    return data;
}

} // namespace rv::ui::test
