/*
 * Gathers what `qztool info` reports about a QZ file and renders it as text or as a single line of
 * JSON. InspectQZFile opens the file for its header only. It then reads the size table, tolerating
 * a file that ends inside it. Finally it compares the file's real length with the length the
 * header implies, splitting the bytes after the size table into whole scenes and a remainder. The
 * two formatters only read the QZFileInfo this produces.
 */
#include "qzformat/QZFileInfo.h"

#include "common/Errors.h"
#include "common/PrintableText.h"
#include "qzformat/QZReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace rv {
namespace {

const char* WidthName(QZWidth width) { return width == QZWidth::QZ32 ? "QZ32" : "QZ16"; }

// Sizes shown in the text form; the JSON form has them all.
constexpr std::size_t SizesShown = 20;

std::string JsonNumber(double value)
{
    // JSON has no form for NaN or infinity, so they become null. Finite values use fmt's shortest
    // round-trip form.
    return std::isfinite(value) ? fmt::format("{}", value) : "null";
}

// Bytes of the path that are no UTF-8 are shown as \xNN escapes first, so
// the document stays valid UTF-8.
std::string JsonString(const std::string& path)
{
    const std::string text = PrintableText(path);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += fmt::format("\\{}", c);
        else if (static_cast<unsigned char>(c) < 0x20)
            out += fmt::format("\\u{:04x}", static_cast<unsigned char>(c));
        else
            out += c;
    }
    return out + "\"";
}

} // namespace

QZFileInfo InspectQZFile(const std::string& path)
{
    // HeaderOnly skips the large buffer and the length checks made on opening, so a truncated file
    // still yields its header. ReadQZFront's Refusal and FileError pass through to the caller.
    QZReader reader(path, QZReader::Reading::HeaderOnly);
    QZFileInfo info;
    info.path = path;
    info.width = reader.width();
    info.header = reader.header();
    // A FileError here means the file ends inside its size table. info.sizes then stays empty
    // while the length is still measured.
    try {
        info.sizes = reader.readSizes();
        info.sizeTableComplete = true;
    } catch (const FileError&) {
        info.sizeTableComplete = false;
    }
    std::error_code ec;
    info.fileBytes = static_cast<std::int64_t>(std::filesystem::file_size(path, ec));
    // bytesRead() already counts the signature, the header and a complete size table; readToEnd()
    // adds whatever is left.
    if (ec)  // a pipe: its length is what it gives
        info.fileBytes = reader.bytesRead() + reader.readToEnd();
    const TQZHeader& h = info.header;
    info.expectedBytes = CompleteFileBytes(h, info.width);
    const std::int64_t before = FileBytesBeforeScenes(h, info.width);
    const std::int64_t scene = SceneBytes(h, info.width);
    // Scenes are counted only once the file reaches past its size table; otherwise completeScenes
    // and extraBytes stay 0.
    if (info.fileBytes >= before) {
        // Example: QZ16 with MolType 0, NMol 10, NBond 0 gives before = 32 + 72 + 80 = 184 and
        // scene = 70. A 330-byte file then holds (330 - 184) / 70 = 2 scenes, with 6 extra bytes.
        // A zero-byte scene counts every announced scene as present.
        const std::int64_t onDisk = scene > 0 ? (info.fileBytes - before) / scene : h.NScene;
        // A file longer than announced still counts only NScene scenes; its trailer goes into
        // extraBytes.
        info.completeScenes = std::min<std::int64_t>(onDisk, h.NScene);
        info.extraBytes = info.fileBytes - before - info.completeScenes * scene;
    }
    return info;
}

std::string FormatInfoText(const QZFileInfo& info)
{
    const TQZHeader& h = info.header;
    std::string out = fmt::format("File:     {}\nWidth:    {}\n", PrintableText(info.path), WidthName(info.width));
    out += fmt::format("MolType:  {}\nNMol:     {}\nNBond:    {}\nNScene:   {}\n", h.MolType, h.NMol, h.NBond, h.NScene);
    out += fmt::format("Region:   x {} .. {}, y {} .. {}, z {} .. {}\n", h.Vlx1, h.Vlx2, h.Vly1, h.Vly2, h.Vlz1, h.Vlz2);
    out += fmt::format("Time0:    {}\nDt:       {}\n", h.Time0, h.Dt);
    if (info.sizeTableComplete) {
        out += fmt::format("Sizes:    {} entries:", info.sizes.size());
        for (std::size_t i = 0; i < std::min(info.sizes.size(), SizesShown); ++i)
            out += fmt::format(" {}", info.sizes[i]);
        out += info.sizes.size() > SizesShown ? " ...\n" : "\n";
    } else {
        out += fmt::format("Sizes:    the file ends inside its size table of {} entries\n", SizeCount(h));
    }
    // A saturated expected length is no true length, only a bound, so it is worded as "more than".
    if (IsSaturated(info.expectedBytes))
        out += fmt::format("Length:   {} bytes, more than {} expected: ", info.fileBytes, info.expectedBytes);
    else
        out += fmt::format("Length:   {} bytes, {} expected: ", info.fileBytes, info.expectedBytes);
    // Three outcomes: the exact length, a shorter file (whole scenes plus a partial one), or a
    // longer file (a trailer after the last scene).
    if (info.complete())
        out += "complete\n";
    else if (info.fileBytes < info.expectedBytes)
        out += fmt::format("incomplete, {} of {} scenes complete, {} bytes of a partial scene\n", info.completeScenes,
                           h.NScene, info.extraBytes);
    else
        out += fmt::format("complete, with {} extra bytes after the last scene\n", info.extraBytes);
    return out;
}

std::string FormatInfoJson(const QZFileInfo& info)
{
    const TQZHeader& h = info.header;
    std::string sizes;
    for (std::size_t i = 0; i < info.sizes.size(); ++i) {
        if (i > 0)
            sizes += ',';
        sizes += JsonNumber(info.sizes[i]);
    }
    // fmt writes the bools as true and false, which are valid JSON literals. The sizes are joined
    // with commas into the array.
    return fmt::format(
        "{{\"path\":{},\"width\":\"{}\",\"header\":{{\"MolType\":{},\"NMol\":{},\"NBond\":{},\"NScene\":{},"
        "\"Vlx1\":{},\"Vlx2\":{},\"Vly1\":{},\"Vly2\":{},\"Vlz1\":{},\"Vlz2\":{},\"Time0\":{},\"Dt\":{}}},"
        "\"sizeTableComplete\":{},\"sizes\":[{}],\"fileBytes\":{},\"expectedBytes\":{},\"complete\":{},"
        "\"completeScenes\":{},\"extraBytes\":{}}}\n",
        JsonString(info.path), WidthName(info.width), h.MolType, h.NMol, h.NBond, h.NScene, JsonNumber(h.Vlx1),
        JsonNumber(h.Vlx2), JsonNumber(h.Vly1), JsonNumber(h.Vly2), JsonNumber(h.Vlz1), JsonNumber(h.Vlz2),
        JsonNumber(h.Time0), JsonNumber(h.Dt), info.sizeTableComplete, sizes, info.fileBytes, info.expectedBytes,
        info.complete(), info.completeScenes, info.extraBytes);
}

} // namespace rv
