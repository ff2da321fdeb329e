#include "tests/gui/GuiTestSupport.h"

#include <QFile>
#include <QLineEdit>
#include <QTest>

namespace rv::ui::test {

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

Folder::Folder()
{
    dir_.setAutoRemove(true);
}

std::string Folder::path(const QString& name) const
{
    return dir_.filePath(name).toStdString();
}

std::string Folder::write(const QString& name, const QByteArray& text) const
{
    QFile file(dir_.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(file.fileName()));
    file.write(text);
    return path(name);
}

QByteArray Folder::read(const QString& name) const
{
    QFile file(dir_.filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void Program::start(std::vector<std::string> arguments)
{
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

void TypeInto(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, text);
}

QStringList Lines(const QString& text)
{
    return text.split(QLatin1Char('\n'));
}

} // namespace rv::ui::test
