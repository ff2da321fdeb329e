#pragma once
// The parts of the extension module, each defined in a file of its own.
#include <pybind11/pybind11.h>

namespace rv::py {

void BindQZFile(pybind11::module_& m);
void BindQZWriter(pybind11::module_& m);
void BindMake(pybind11::module_& m);

} // namespace rv::py
