/*
 * Tells a QZ16 file from a QZ32 one by the signature it begins with, and gives the signature a
 * writer puts first for each width.
 */
#include "qzformat/QZSignature.h"

#include <array>
#include <fstream>

namespace rv {

static_assert(QZ16Signature.size() == SignatureBytes && QZ32Signature.size() == SignatureBytes);

std::string_view SignatureOf(QZWidth width)
{
    return width == QZWidth::QZ32 ? QZ32Signature : QZ16Signature;
}

std::optional<QZWidth> DetectQZWidth(std::istream& in)
{
    std::array<char, SignatureBytes> bytes{};
    // A stream shorter than SignatureBytes fails this read, so it gets no width instead of a
    // comparison on partial bytes.
    if (!in.read(bytes.data(), bytes.size()))
        return std::nullopt;
    const std::string_view read(bytes.data(), bytes.size());
    if (read == QZ16Signature)
        return QZWidth::QZ16;
    if (read == QZ32Signature)
        return QZWidth::QZ32;
    return std::nullopt;
}

std::optional<QZWidth> DetectQZWidth(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return DetectQZWidth(in);
}

} // namespace rv
