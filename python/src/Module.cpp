// The extension module revedudod._core: QZ files read and written from
// numpy arrays, over the same core as the programs.
#include "Bindings.h"

#include "common/Errors.h"

namespace py = pybind11;

PYBIND11_MODULE(_core, m)
{
    m.doc() = "QZ trajectory files: reading scenes into numpy arrays, making and writing QZ files";
    // Every failure the core reports arrives with the programs' own sentence
    // ("run.qz is not QZ file!").
    py::register_exception<rv::Error>(m, "Error");
    rv::py::BindQZFile(m);
    rv::py::BindQZWriter(m);
    rv::py::BindMake(m);
}
