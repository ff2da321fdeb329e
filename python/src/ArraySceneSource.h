#pragma once
// The scenes of a Make run taken from Python: each scene is the next item of
// an iterator of N x 3 arrays of coordinates in the length unit, its atoms
// optionally put in another order (the first group first).
#include "make/SceneSource.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <optional>
#include <string>
#include <vector>

namespace rv::py {

class ArraySceneSource : public SceneSource {
public:
    // `order`: QZ atom j is row order[j] of each array; empty keeps the
    // rows. Every array has as many rows as the scene has atoms.
    ArraySceneSource(pybind11::iterator frames, std::string name, std::vector<std::int64_t> order);

    // Takes the GIL; may run on a worker thread of the run.
    void readScene(int scene, std::span<TAtomRecord> atoms) override;
    void skipScene(int scene) override;

    // A Python error the frames raised (a KeyboardInterrupt, a bad item):
    // the run ended on it, and the caller raises it again.
    std::optional<pybind11::error_already_set>& pythonError() { return pythonError_; }

private:
    void convert(int scene, const pybind11::array_t<double, pybind11::array::c_style | pybind11::array::forcecast>& xyz,
                 std::span<TAtomRecord> atoms) const;

    pybind11::iterator frames_;
    std::string name_;
    std::vector<std::int64_t> order_;
    std::optional<pybind11::error_already_set> pythonError_;
};

} // namespace rv::py
