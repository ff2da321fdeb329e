/*
 * Turns a drop's URLs into local file paths with Qt's toLocalFile, converted to std::string as
 * UTF-8.
 */
#include "qtsupport/DroppedFiles.h"

#include <QMimeData>
#include <QUrl>

namespace rv::ui {

std::vector<std::string> DroppedFiles(const QMimeData& data)
{
    std::vector<std::string> paths;
    for (const QUrl& url : data.urls()) {
        // Only file URLs pass, so a dropped web link is skipped.
        if (url.isLocalFile())
            paths.push_back(url.toLocalFile().toStdString());
    }
    return paths;
}

} // namespace rv::ui
