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
