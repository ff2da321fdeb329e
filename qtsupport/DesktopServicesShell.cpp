#include "qtsupport/DesktopServicesShell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace rv::ui {

void DesktopServicesShell::open(const std::string& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(QString::fromStdString(path)).absoluteFilePath()));
}

} // namespace rv::ui
