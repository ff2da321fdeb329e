/*
 * Builds the built-in colour tables for the 256 atom codes and the 256 bond codes, and reads
 * palette files that overwrite entries of them. Atom codes below 16 take the console colours, and
 * higher codes take an OKLab colour whose hue comes from the code. Bond colours take their kind's
 * hue and are darkened by BondT. load parses into copies and stores both tables only after every
 * line has parsed.
 */
#include "viewer/core/Palette.h"

#include "common/Errors.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <charconv>
#include <fstream>
#include <numbers>
#include <sstream>

namespace rv::view {
namespace {

constexpr std::array<Rgb, 16> Console = {{
    {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},   // black, blue, green, cyan
    {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170}, // red, magenta, brown, light grey
    {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},  // dark grey, light blue, light green, light cyan
    {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255}, // light red, light magenta, yellow, white
}};

constexpr std::array<const char*, 16> ConsoleNames = {
    "black", "blue", "green", "cyan", "red", "magenta", "brown", "light grey",
    "dark grey", "light blue", "light green", "light cyan", "light red", "light magenta", "yellow", "white"};

// Converts a linear channel to an sRGB byte by the sRGB transfer curve. Values that OKLab
// conversion puts outside 0..1 are clamped first, so an out-of-gamut colour is clipped channel by
// channel.
std::uint8_t ToByte(double linear)
{
    const double c = std::clamp(linear, 0.0, 1.0);
    const double srgb = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::lround(srgb * 255));
}

// OKLab to sRGB (Björn Ottosson's matrices).
Rgb FromOklab(double L, double a, double b)
{
    // Cubing gives the linear LMS cone responses from OKLab's cube-root ones.
    const double l = std::pow(L + 0.3963377774 * a + 0.2158037573 * b, 3);
    const double m = std::pow(L - 0.1055613458 * a - 0.0638541728 * b, 3);
    const double s = std::pow(L - 0.0894841775 * a - 1.2914855480 * b, 3);
    return {ToByte(4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s),
            ToByte(-1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s),
            ToByte(-0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s)};
}

Rgb Scaled(Rgb c, double f)
{
    // Each channel is rounded to the nearest byte: 255 x 0.46 = 117.3 gives 117.
    const auto s = [f](std::uint8_t v) { return static_cast<std::uint8_t>(std::lround(v * f)); };
    return {s(c.r), s(c.g), s(c.b)};
}

Rgb BondHue(BondKind kind)
{
    switch (kind) {
    case BondKind::Group11: return {255, 170, 40};   // amber
    case BondKind::Group12: return {200, 110, 255};  // violet
    case BondKind::Group22: return {40, 220, 200};   // teal
    case BondKind::Other: break;
    }
    return {150, 150, 150};
}

Rgb ParseColour(const std::string& text, bool& ok)
{
    // Only "#" followed by exactly six characters is accepted. On failure `value` stays 0, so
    // black is returned with ok false.
    ok = text.size() == 7 && text[0] == '#';
    unsigned value = 0;
    if (ok) {
        const auto [end, ec] = std::from_chars(text.data() + 1, text.data() + 7, value, 16);
        // Checking the end rejects an entry such as "#12zz56", whose parse stops early.
        ok = ec == std::errc() && end == text.data() + 7;
    }
    // The shifts and the truncation to uint8 pick out the bytes. For example, "#00ff80" gives r 0,
    // g 255, b 128.
    return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

} // namespace

// No range check is made, so the caller must keep code within 0-15.
Rgb ConsoleColor(int code) { return Console[static_cast<std::size_t>(code)]; }

Rgb PerceptualColor(int code)
{
    // Code 16 gives hue 0, and each further code adds 1.5 degrees (360 / 240), so code 255 sits at
    // 358.5 degrees, just short of a full turn.
    const double hue = 2 * std::numbers::pi * (code - 16) / 240.0;
    constexpr double Lightness = 0.72, Chroma = 0.12;
    return FromOklab(Lightness, Chroma * std::cos(hue), Chroma * std::sin(hue));
}

std::string BondKindName(BondKind kind)
{
    switch (kind) {
    case BondKind::Group11: return "1-1 bond";
    case BondKind::Group12: return "1-2 bond";
    case BondKind::Group22: return "2-2 bond";
    case BondKind::Other: break;
    }
    return "other bond code";
}

std::string AtomCodeMeaning(std::uint8_t code)
{
    static constexpr std::array<const char*, BondCountCodes.size()> BondCounts = {"0 bonds", "1 bond", "2 bonds",
                                                                                   "3 bonds", "4+ bonds"};
    // Codes of 16 and above have no console name.
    if (code >= 16)
        return fmt::format("code {} (mask value)", code);
    std::string text = fmt::format("{} {}", code, ConsoleNames[code]);
    // When the code is also one of BondCountCodes, the legend gives both meanings.
    for (std::size_t bonds = 0; bonds < BondCountCodes.size(); ++bonds)
        if (BondCountCodes[bonds] == code)
            return fmt::format("{}: {} (first group) / colour {} (second group)", text, BondCounts[bonds], code);
    return text;
}

Palette::Palette()
{
    for (int c = 0; c < 256; ++c) {
        atoms_[static_cast<std::size_t>(c)] = c < 16 ? ConsoleColor(c) : PerceptualColor(c);
        const auto code = static_cast<std::uint8_t>(c);
        // The factor is 1 - 0.06 t: t 0 keeps the full hue, and t 9 gives 0.46.
        bonds_[static_cast<std::size_t>(c)] = Scaled(BondHue(BondKindOf(code)), 1.0 - 0.06 * BondT(code));
    }
}

void Palette::load(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw FileError(fmt::format("The palette file {} cannot be opened.", path));
    // The loop works on copies, so a throw part-way leaves this palette unchanged.
    auto atoms = atoms_;
    auto bonds = bonds_;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line);
        std::string first;
        // The extraction fails on blank or whitespace-only lines. Otherwise `first` is non-empty,
        // so reading first[0] is in range.
        if (!(words >> first) || first[0] == '#')
            continue;
        const bool bond = first == "bond";
        // An atom line's code is its first word, and a bond line's code is its second.
        std::string codeText = first, colourText, rest;
        if (bond)
            words >> codeText;
        words >> colourText;
        int code = -1;
        const auto [end, ec] = std::from_chars(codeText.data(), codeText.data() + codeText.size(), code);
        bool ok = false;
        const Rgb colour = ParseColour(colourText, ok);
        // The check rejects a missing or non-integer code, a code outside 0-255, a bad colour, and
        // any extra word, including trailing comment text. A missing word leaves its string empty,
        // so it fails these tests as well.
        if (ec != std::errc() || end != codeText.data() + codeText.size() || code < 0 || code > 255 || !ok ||
            (words >> rest))
            throw FileError(fmt::format("The palette file {}, line {}: \"{}\" is not CODE #RRGGBB.", path, number, line));
        (bond ? bonds : atoms)[static_cast<std::size_t>(code)] = colour;
    }
    // The tables are replaced only after the whole file has parsed.
    atoms_ = atoms;
    bonds_ = bonds;
}

} // namespace rv::view
