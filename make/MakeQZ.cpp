#include "make/MakeQZ.h"

namespace rv {

RunOutcome MakeQZ(const MakeInputs&, int&, const RunContext&)
{
    return RunOutcome::Nothing;
}

} // namespace rv
