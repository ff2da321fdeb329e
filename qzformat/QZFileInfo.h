#pragma once
// What `qztool info` tells about a QZ file: width, header, size table and
// whether the file's length matches what its header announces.
#include "qzformat/QZRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rv {

struct QZFileInfo {
    std::string path;
    QZWidth width = QZWidth::QZ32;
    TQZHeader header;
    std::vector<double> sizes;  // empty when the file ends inside its size table
    bool sizeTableComplete = false;
    std::int64_t fileBytes = 0;
    std::int64_t expectedBytes = 0;
    std::int64_t completeScenes = 0;  // scenes wholly present, at most NScene
    std::int64_t extraBytes = 0;      // bytes after the last complete scene (a partial scene, or a trailer)

    bool complete() const { return fileBytes == expectedBytes; }
};

// Throws Refusal for a file that is not a QZ file, FileError when it ends inside its header.
QZFileInfo InspectQZFile(const std::string& path);

std::string FormatInfoText(const QZFileInfo& info);
std::string FormatInfoJson(const QZFileInfo& info);

} // namespace rv
