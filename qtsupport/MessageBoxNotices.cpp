#include "qtsupport/MessageBoxNotices.h"

#include "common/FailureText.h"
#include "qtsupport/WindowLook.h"

#include <QMessageBox>

namespace rv::ui {

namespace {

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const std::string& text)
{
    QMessageBox box(icon, QString::fromUtf8(AppTitle), QString::fromStdString(text), QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

void MessageBoxNotices::message(const std::string& text)
{
    ShowBox(parent_, QMessageBox::NoIcon, text);
}

void MessageBoxNotices::error(const std::string& text)
{
    ShowBox(parent_, QMessageBox::Critical, text);
}

void ReportException(Notices& notices, const std::exception_ptr& failure)
{
    const FailureText failed = DescribeFailure(failure);
    if (failed.isError)
        notices.error(failed.text);
    else
        notices.message(failed.text);
}

} // namespace rv::ui
