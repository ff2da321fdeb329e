#include "qtsupport/MessageBoxNotices.h"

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

} // namespace rv::ui
