/*
 * Feeds a Make run from a Python iterator, one frame per scene. readScene converts the next item
 * to a contiguous double array and stores each atom's row, while skipScene only advances. Both
 * take the GIL because worker threads call them. A Python error is kept in pythonError_ and
 * reaches the run as a FileError.
 */
#include "ArraySceneSource.h"
#include "StorePosition.h"

#include "common/Errors.h"

#include <fmt/format.h>

namespace rv::py {

using Coordinates = pybind11::array_t<double, pybind11::array::c_style | pybind11::array::forcecast>;

ArraySceneSource::ArraySceneSource(pybind11::iterator frames, std::string name, std::vector<std::int64_t> order)
    : frames_(std::move(frames)), name_(std::move(name)), order_(std::move(order))
{
}

void ArraySceneSource::readScene(int scene, std::span<TAtomRecord> atoms)
{
    pybind11::gil_scoped_acquire gil;
    try {
        // An exhausted iterator means there are fewer frames than scenes.
        if (frames_ == pybind11::iterator::sentinel())
            throw FileError(fmt::format("{} holds no frame for scene {}.", name_, scene));
        const Coordinates xyz = Coordinates::ensure(*frames_);
        // The iterator advances before the array is checked, so a bad item still uses up its
        // scene's frame.
        ++frames_;
        // A null array means the item could not be converted.
        if (!xyz)
            throw pybind11::error_already_set();
        convert(scene, xyz, atoms);
    } catch (pybind11::error_already_set& e) {
        const std::string text = fmt::format("{}, scene {}: {}", name_, scene, e.what());
        // Kept so the binding can raise the Python error again after the run, which itself sees
        // only FileError.
        pythonError_.emplace(std::move(e));
        throw FileError(text);
    }
}

void ArraySceneSource::skipScene(int scene)
{
    pybind11::gil_scoped_acquire gil;
    if (frames_ == pybind11::iterator::sentinel())
        throw FileError(fmt::format("{} holds no frame for scene {}.", name_, scene));
    ++frames_;
}

void ArraySceneSource::convert(int scene, const Coordinates& xyz, std::span<TAtomRecord> atoms) const
{
    const auto n = static_cast<std::int64_t>(atoms.size());
    if (xyz.ndim() != 2 || xyz.shape(0) != n || xyz.shape(1) != 3)
        throw Refusal(fmt::format("{}, scene {}: the frame is not an array of {} x 3 coordinates.", name_, scene, n));
    const double* rows = xyz.data();
    const std::string where = fmt::format("In scene {} ", scene);
    for (std::int64_t j = 0; j < n; ++j) {
        // With order [2, 0, 1], atom 0 takes row 2, and its messages name row 3, counted from 1.
        const std::int64_t row = order_.empty() ? j : order_[static_cast<std::size_t>(j)];
        StorePosition(rows + row * 3, atoms[static_cast<std::size_t>(j)], where, row + 1);
    }
}

} // namespace rv::py
