// revedudod.QZFile and revedudod.Scene: a QZ file's header as attributes and
// its scenes, by number, as numpy arrays.
#include "Bindings.h"
#include "CoreCalls.h"

#include "qzformat/QZSceneFile.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

namespace py = pybind11;

namespace rv::py {
namespace {

// One scene's records as the core reads them. The arrays of `hundredths`
// and `colors` look into `atoms` without a copy.
struct Scene {
    // Set to the requested number after a negative index has been turned into a count from the
    // start, so it always lies in 0..len-1 of the file it came from.
    int index = 0;  // from 0
    double time = 0;
    // Sized from the header's atom count before reading. The arrays of `hundredths` and `colors`
    // point into this vector's storage, so it must not be resized once a Scene has been handed to
    // Python.
    std::vector<TAtomRecord> atoms;
    // Holds every bond record the header announces (n_bond), used or not. A record counts as
    // unused when its Color equals UnusedBondColor.
    std::vector<TBondRecord> bonds;

    // Gives the row count that Bonds, BondCodes, BondKinds and __repr__ use. It counts the same
    // records their loops keep, so those loops fill exactly the arrays they allocate. For example,
    // 5 records of which 2 carry UnusedBondColor give 3.
    std::size_t usedBonds() const
    {
        std::size_t n = 0;
        for (const TBondRecord& b : bonds)
            n += b.Color != UnusedBondColor;
        return n;
    }
};

// A read-only array over memory that `owner` keeps alive.
template <typename T>
pybind11::array_t<T> ViewOf(std::vector<pybind11::ssize_t> shape, std::vector<pybind11::ssize_t> strides,
                            const T* data, pybind11::handle owner)
{
    // Because `owner` is given as the array's base, numpy points at `data` without owning it, and
    // keeps `owner` referenced for as long as the array lives.
    pybind11::array_t<T> view(std::move(shape), std::move(strides), data, owner);
    // Clears numpy's writeable flag on the new array. A Python assignment into the view then
    // raises an error instead of changing the Scene's records.
    pybind11::detail::array_proxy(view.ptr())->flags &= ~pybind11::detail::npy_api::NPY_ARRAY_WRITEABLE_;
    return view;
}

// Takes the Python object rather than a Scene& so that it can pass `self` as the view's owner. An
// array kept after the Scene goes out of scope still keeps the Scene alive.
pybind11::array_t<std::int32_t> Hundredths(pybind11::object self)
{
    const Scene& s = self.cast<const Scene&>();
    const auto n = static_cast<pybind11::ssize_t>(s.atoms.size());
    const TAtomRecord* first = s.atoms.data();
    // Row i starts one record further on and columns step 4 bytes from X, so this relies on X, Y
    // and Z sitting next to each other as int32 in TAtomRecord. An empty vector may give a null
    // data pointer, which yields a 0 x 3 view.
    return ViewOf<std::int32_t>({n, 3}, {sizeof(TAtomRecord), sizeof(std::int32_t)}, first ? &first->X : nullptr,
                                self);
}

pybind11::array_t<std::uint8_t> Colors(pybind11::object self)
{
    const Scene& s = self.cast<const Scene&>();
    const auto n = static_cast<pybind11::ssize_t>(s.atoms.size());
    const TAtomRecord* first = s.atoms.data();
    // One byte per atom, with a stride of a whole record, so element i is the Color field of
    // record i.
    return ViewOf<std::uint8_t>({n}, {sizeof(TAtomRecord)}, first ? &first->Color : nullptr, self);
}

// Unlike the views, this returns a fresh, writable array. Each stored integer is converted back to
// the length unit by StoredToLength.
pybind11::array_t<double> Positions(const Scene& s)
{
    // The array is C-ordered N x 3, so writing three values per atom in turn fills one row at a
    // time.
    pybind11::array_t<double> positions({static_cast<pybind11::ssize_t>(s.atoms.size()), pybind11::ssize_t{3}});
    double* out = positions.mutable_data();
    for (const TAtomRecord& a : s.atoms) {
        *out++ = StoredToLength(a.X);
        *out++ = StoredToLength(a.Y);
        *out++ = StoredToLength(a.Z);
    }
    return positions;
}

// The used records' atom numbers, from 0.
pybind11::array_t<std::int32_t> Bonds(const Scene& s)
{
    // Rows come from usedBonds, and the loop below skips the same unused records, so `out` ends
    // exactly at the end of the buffer.
    pybind11::array_t<std::int32_t> bonds({static_cast<pybind11::ssize_t>(s.usedBonds()), pybind11::ssize_t{2}});
    std::int32_t* out = bonds.mutable_data();
    for (const TBondRecord& b : s.bonds) {
        if (b.Color == UnusedBondColor)
            continue;
        *out++ = b.Atom1 - 1;
        *out++ = b.Atom2 - 1;
    }
    return bonds;
}

pybind11::array_t<std::uint8_t> BondCodes(const Scene& s)
{
    // The codes are copied unchanged, one per used record, in record order, matching the rows of
    // `bonds`.
    pybind11::array_t<std::uint8_t> codes(static_cast<pybind11::ssize_t>(s.usedBonds()));
    std::uint8_t* out = codes.mutable_data();
    for (const TBondRecord& b : s.bonds) {
        if (b.Color != UnusedBondColor)
            *out++ = b.Color;
    }
    return codes;
}

// '1-1', '1-2', '2-2' or 'other' for each used record.
pybind11::array BondKinds(const Scene& s)
{
    // First builds a small integer array of kind indices, which the label array is indexed with
    // below.
    pybind11::array_t<std::uint8_t> kinds(static_cast<pybind11::ssize_t>(s.usedBonds()));
    std::uint8_t* out = kinds.mutable_data();
    for (const TBondRecord& b : s.bonds) {
        if (b.Color != UnusedBondColor)
            *out++ = static_cast<std::uint8_t>(BondKindIndex(b.Color));
    }
    std::vector<std::string> labels;
    // The four labels line up with indices 0-3, so every value BondKindIndex gives picks a label.
    for (int i = 0; i < 4; ++i)
        labels.push_back(BondKindLabel(i));
    const pybind11::module_ np = pybind11::module_::import("numpy");
    // numpy's fancy indexing returns a string array with one label per used bond. A scene with no
    // used bonds gives an empty array.
    return np.attr("array")(labels)[kinds];
}

class QZFile {
public:
    explicit QZFile(const std::filesystem::path& path) : file_(std::make_unique<QZSceneFile>(path.string())) {}

    const QZSceneFile& file() const { return *file_; }
    QZSceneFile& file() { return *file_; }

    // Counts only the scenes completely on disk, which can be fewer than the header's n_scene
    // while a file grows. It changes after `refresh`.
    int length() const { return file_->completeScenes(); }

    // Index k from 0, negative counting from the end.
    Scene scene(int k)
    {
        // Python's index rule: with n = 10, k = -1 becomes 9, while k = -11 becomes -1 and is
        // refused. Raising IndexError also ends Python's fallback iteration over `__getitem__`.
        const int n = length();
        if (k < 0)
            k += n;
        if (k < 0 || k >= n)
            throw pybind11::index_error(OutOfRange(k, n));
        Scene s;
        s.index = k;
        // The time comes from the header and the scene number alone, not from the scene's own
        // records.
        s.time = SceneTimeOf(file_->header(), k);
        s.atoms.resize(static_cast<std::size_t>(AtomsPerScene(file_->header())));
        s.bonds.resize(static_cast<std::size_t>(file_->header().NBond));
        // The buffers are sized from the header so that they hold one scene's records. readScene
        // counts scenes from 1, hence k + 1.
        file_->readScene(k + 1, s.atoms, s.bonds);
        return s;
    }

private:
    // The message reads, for example, "scene index 12 out of range: run.qz holds 10 complete
    // scenes".
    std::string OutOfRange(int k, int n) const
    {
        return "scene index " + std::to_string(k) + " out of range: " + file_->path() + " holds " +
               std::to_string(n) + " complete scenes";
    }

    std::unique_ptr<QZSceneFile> file_;
};

} // namespace

void BindQZFile(pybind11::module_& m)
{
    // Each `__getitem__` returns a new Scene by value, which Python then owns. Views taken from it
    // are tied to that Python object, not to the file.
    pybind11::class_<Scene>(m, "Scene", "One scene of a QZ file")
        .def_readonly("index", &Scene::index, "Number of the scene in its file, from 0")
        .def_readonly("time", &Scene::time, "Time of the scene: time0 + index x dt")
        .def_property_readonly("hundredths", &Hundredths,
                               "Stored coordinates, int32 N x 3, in hundredths of the length unit (a view)")
        .def_property_readonly("positions", &Positions, "Coordinates, float64 N x 3, in the file's length unit")
        .def_property_readonly("colors", &Colors, "Colour code of each atom, uint8 N (a view)")
        .def_property_readonly("bonds", &Bonds, "Bonded atoms of the used bond records, int32 M x 2, from 0")
        .def_property_readonly("bond_codes", &BondCodes, "Colour codes of the used bond records, uint8 M")
        .def_property_readonly("bond_kinds", &BondKinds, "'1-1', '1-2', '2-2' or 'other' for each used bond")
        .def("__repr__", [](const Scene& s) {
            // The bond count shown is the number of used records, not n_bond.
            return "<revedudod.Scene " + std::to_string(s.index) + ": " + std::to_string(s.atoms.size()) +
                   " atoms, " + std::to_string(s.usedBonds()) + " bonds>";
        });

    pybind11::class_<QZFile>(m, "QZFile", "A QZ16 or QZ32 file, its scenes read by number")
        .def(pybind11::init<const std::filesystem::path&>(), pybind11::arg("path"))
        .def_property_readonly("path", [](const QZFile& f) { return f.file().path(); })
        .def_property_readonly("width", [](const QZFile& f) { return f.file().width() == QZWidth::QZ16 ? 16 : 32; },
                               "16 or 32")
        .def_property_readonly("mol_type", [](const QZFile& f) { return f.file().header().MolType; })
        .def_property_readonly("n_mol", [](const QZFile& f) { return f.file().header().NMol; })
        .def_property_readonly("n_bond", [](const QZFile& f) { return f.file().header().NBond; },
                               "Bond records in every scene, used or not")
        .def_property_readonly("n_scene", [](const QZFile& f) { return f.file().header().NScene; },
                               "Scenes the header announces")
        .def_property_readonly("n_atoms", [](const QZFile& f) { return AtomsPerScene(f.file().header()); },
                               "Atom records in every scene")
        .def_property_readonly("region",
                               [](const QZFile& f) {
                                   const TQZHeader& h = f.file().header();
                                   pybind11::array_t<double> region({3, 2});
                                   double* out = region.mutable_data();
                                   // The six bounds are written in order into a C-ordered 3 x 2
                                   // array, so each row holds one axis's two bounds.
                                   for (double v : {h.Vlx1, h.Vlx2, h.Vly1, h.Vly2, h.Vlz1, h.Vlz2})
                                       *out++ = v;
                                   return region;
                               },
                               "Region bounds, 3 x 2: (x1, x2), (y1, y2), (z1, z2)")
        .def_property_readonly("time0", [](const QZFile& f) { return f.file().header().Time0; })
        .def_property_readonly("dt", [](const QZFile& f) { return f.file().header().Dt; })
        .def_property_readonly("sizes",
                               [](const QZFile& f) {
                                   // With no owner given, pybind11 copies the table into the
                                   // array, so the result does not change with the file.
                                   const std::vector<double>& sizes = f.file().sizes();
                                   return pybind11::array_t<double>(static_cast<pybind11::ssize_t>(sizes.size()),
                                                                    sizes.data());
                               },
                               "The size table")
        .def_property_readonly("complete", [](const QZFile& f) { return f.file().complete(); },
                               "True when every announced scene is on disk")
        .def("refresh", [](QZFile& f) { f.file().refresh(); }, "Looks at the length of a growing file again")
        .def("__len__", &QZFile::length, "Complete scenes on disk")
        .def("__getitem__", &QZFile::scene, pybind11::arg("index"))
        .def("__getitem__",
             [](QZFile& f, const pybind11::slice& slice) {
                 // `compute` resolves start, stop, step and count against the number of complete
                 // scenes. On failure a Python error is already set, and it is raised as is.
                 pybind11::ssize_t start = 0, stop = 0, step = 0, count = 0;
                 if (!slice.compute(f.length(), &start, &stop, &step, &count))
                     throw pybind11::error_already_set();
                 std::vector<Scene> scenes;
                 // With 10 scenes, `[::3]` gives start 0, step 3 and count 4, so scenes 0, 3, 6
                 // and 9 are read. Each scene is read from disk through `scene`.
                 for (pybind11::ssize_t i = 0; i < count; ++i, start += step)
                     scenes.push_back(f.scene(static_cast<int>(start)));
                 return scenes;
             },
             pybind11::arg("slice"))
        .def("__repr__", [](const QZFile& f) {
            // Shows complete scenes against announced ones, for example "QZ32, 7 of 10 scenes" for
            // a file still being written.
            return "<revedudod.QZFile '" + f.file().path() + "': QZ" +
                   std::string(f.file().width() == QZWidth::QZ16 ? "16" : "32") + ", " +
                   std::to_string(f.file().completeScenes()) + " of " + std::to_string(f.file().header().NScene) +
                   " scenes>";
        });
}

} // namespace rv::py
