/*
 * Turns three Python coordinates into an atom record's stored integers through ScaleCoordinate,
 * one axis at a time. QZWriter uses it for each atom of a scene. On the first value that does not
 * fit, it throws Refusal with a sentence naming the axis, the atom and the value.
 */
#include "StorePosition.h"

#include "common/Errors.h"
#include "make/ScaleCoordinate.h"

#include <fmt/format.h>

namespace rv::py {

void StorePosition(const double* xyz, TAtomRecord& atom, std::string_view where, std::int64_t atomNumber)
{
    // Pointers to the three fields let one loop handle every axis.
    std::int32_t* const stored[3] = {&atom.X, &atom.Y, &atom.Z};
    for (int axis = 0; axis < 3; ++axis) {
        // Axes before the failing one are already stored in `atom`. For example, with where "In
        // scene 3 ", atom 7 and y = 25000000.5, the sentence begins "In scene 3 the Y coordinate
        // of atom 7 is 25000000.5".
        if (!ScaleCoordinate(xyz[axis], *stored[axis]))
            throw Refusal(fmt::format("{}the {} coordinate of atom {} is {}, outside the range of a QZ file "
                                      "(-21474836.48 to 21474836.47).",
                                      where, "XYZ"[axis], atomNumber, xyz[axis]));
    }
}

} // namespace rv::py
