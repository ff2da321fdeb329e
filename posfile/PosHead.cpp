#include "posfile/PosHead.h"

#include "common/Errors.h"
#include "common/PrintableText.h"

#include <fmt/format.h>

#include <algorithm>
#include <sys/stat.h>

namespace rv {

std::vector<HeadValue> ReadPosHead(PosTextReader& pos, const std::vector<std::string>& layout,
                                   HeadNumber (*kindOf)(std::string_view item))
{
    pos.rewind();
    std::vector<HeadValue> values;
    values.reserve(layout.size());
    for (const std::string& item : layout) {
        HeadValue value{.item = item, .kind = kindOf(item)};
        if (value.kind == HeadNumber::Integer)
            value.read = pos.readInt(value.integer);
        else if (value.kind == HeadNumber::Real)
            value.read = pos.readReal(value.real);
        values.push_back(std::move(value));
    }
    return values;
}

void RefuseUnrereadablePosFile(const std::string& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))
        return;
    throw FileError(fmt::format("The position file {} is not a regular file: it is read twice, its head and then "
                                "its scenes, and a pipe or a device cannot be read again.",
                                QuotedPath(path)));
}

void RefuseIrregularMaskFile(const std::string& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))
        return;
    throw FileError(fmt::format("The mask file {} is not a regular file: a pipe or a device cannot be a mask file.",
                                QuotedPath(path)));
}

const HeadValue* FirstUnreadItem(const std::vector<HeadValue>& values)
{
    const auto unread = std::ranges::find_if(values, [](const HeadValue& v) { return v.kind != HeadNumber::None && !v.read; });
    return unread == values.end() ? nullptr : &*unread;
}

std::vector<std::string> ReadPreviewLines(PosTextReader& pos, int count)
{
    pos.rewind();
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(pos.readLine());
    pos.rewind();
    return lines;
}

} // namespace rv
