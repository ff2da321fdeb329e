#pragma once
// The colours of atom and bond codes. Atom codes 0-15 are the 16 console
// colours in their usual order; 16-255 walk once round the hue circle at
// constant lightness and chroma in OKLCH, so no code stands out by
// brightness alone. Each bond kind (qzformat/BondCodes.h) has a hue, and t
// darkens it from 100 % (t 0) to 46 % (t 9).
#include "qzformat/BondCodes.h"

#include <array>
#include <cstdint>
#include <string>

namespace rv::view {

using rv::BondKind;  // the palette's kinds, named as the viewer names them

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// What an atom code means in a file from the Make run, for the legend. The
// file keeps no groups, so a code that counts bonds in the first group says
// what it means in either group.
std::string AtomCodeMeaning(std::uint8_t code);
std::string BondKindName(BondKind kind);

class Palette {
public:
    Palette();  // the built-in colours

    Rgb atom(std::uint8_t code) const { return atoms_[code]; }
    Rgb bond(std::uint8_t code) const { return bonds_[code]; }
    void setAtom(std::uint8_t code, Rgb c) { atoms_[code] = c; }
    void setBond(std::uint8_t code, Rgb c) { bonds_[code] = c; }

    // Reads a palette file: one `CODE #RRGGBB` (an atom code) or
    // `bond CODE #RRGGBB` per line; blank lines and lines starting with '#'
    // are skipped. The entries named replace those of this palette; the
    // others stay. Throws FileError naming the file and line of a bad entry,
    // and changes nothing then.
    void load(const std::string& path);

private:
    std::array<Rgb, 256> atoms_;
    std::array<Rgb, 256> bonds_;
};

Rgb ConsoleColor(int code);     // 0-15
Rgb PerceptualColor(int code);  // 16-255

} // namespace rv::view
