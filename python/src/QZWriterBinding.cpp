// revedudod.QZWriter: scenes the caller computed (coordinates, colours,
// bonds) written as a QZ file by the core's writer.
#include "Bindings.h"
#include "StorePosition.h"

#include "common/Errors.h"
#include "qzformat/QZWriter.h"

#include <fmt/format.h>
#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace rv::py {
namespace {

// With c_style and forcecast, pybind11 converts lists, other dtypes and non-contiguous arrays into
// a contiguous array of T. That is what lets the code below index data() as flat row-major memory.
template <typename T>
using Array = pybind11::array_t<T, pybind11::array::c_style | pybind11::array::forcecast>;

// The constructor writes the header and size table, each write_scene adds one scene, and finish or
// stop closes the file. The record buffers are sized once and reused for every scene.
class Writer {
public:
    Writer(const std::string& path, int width, const TQZHeader& h, const std::optional<std::vector<double>>& sizes)
    {
        // Width is checked first, so a bad width is refused before anything else happens.
        if (width != 16 && width != 32)
            throw pybind11::value_error(fmt::format("width {}: a QZ file is 16 or 32 bits wide", width));
        const QZWidth w = width == 16 ? QZWidth::QZ16 : QZWidth::QZ32;
        CheckHeaderFits(h, w);  // before the buffers and the output exist
        atoms_.resize(static_cast<std::size_t>(AtomsPerScene(h)));
        bonds_.resize(static_cast<std::size_t>(h.NBond));
        // Without a table, SizeCount(h) entries of 1.0 are used. A given table must have exactly
        // that many entries: if the header needs 2 and 3 are given, the call fails.
        const std::vector<double> table = sizes.value_or(std::vector<double>(static_cast<std::size_t>(SizeCount(h)), 1.0));
        if (std::ssize(table) != SizeCount(h))
            throw pybind11::value_error(fmt::format("{} sizes given, the header needs {}", table.size(), SizeCount(h)));
        // The output is opened only after every check has passed.
        writer_ = std::make_unique<QZWriter>(path, w);
        writer_->writeHeader(h);
        writer_->writeSizes(table);
    }

    // Coordinates in the length unit, stored as the Make run stores them.
    void writeScene(const Array<double>& positions, const Array<std::uint8_t>& colors,
                    const std::optional<Array<std::int64_t>>& bonds, const std::optional<Array<std::uint8_t>>& codes)
    {
        // Fails once finish or stop has run.
        QZWriter& out = open();
        const auto n = static_cast<pybind11::ssize_t>(atoms_.size());
        // Shapes are checked against the header's atom count: a header with 100 atoms needs
        // positions of 100 x 3 and 100 colours.
        if (positions.ndim() != 2 || positions.shape(0) != n || positions.shape(1) != 3)
            throw pybind11::value_error(fmt::format("positions must be {} x 3", n));
        if (colors.ndim() != 1 || colors.shape(0) != n)
            throw pybind11::value_error(fmt::format("colors must hold {} codes", n));
        // Scenes are numbered from 1 in messages, so the first scene's errors begin "In scene 1 ".
        const std::string where = fmt::format("In scene {} ", out.scenesWritten() + 1);
        for (std::size_t i = 0; i < atoms_.size(); ++i) {
            atoms_[i].Color = colors.data()[i];
            // StorePosition throws Refusal for a coordinate out of range. The scene is then never
            // passed to the writer, though atoms_ keeps the records already overwritten.
            StorePosition(positions.data() + 3 * i, atoms_[i], where, static_cast<std::int64_t>(i) + 1);
        }
        fillBonds(bonds, codes);
        out.writeScene(atoms_, bonds_);
    }

    // A second call, or a call after stop, does nothing.
    void finish()
    {
        if (!writer_)
            return;
        writer_->finish();
        // Dropping the writer makes later write_scene calls fail through open().
        writer_.reset();
    }

    // Keeps the complete scenes written, as a stopped run does.
    void stop() { writer_.reset(); }

private:
    QZWriter& open()
    {
        if (!writer_)
            throw pybind11::value_error("the QZ writer is closed");
        return *writer_;
    }

    // Bonds (from 0) and their codes into the first records; the rest unused.
    void fillBonds(const std::optional<Array<std::int64_t>>& bonds, const std::optional<Array<std::uint8_t>>& codes)
    {
        // With no bonds given, m stays 0 and every record is reset. Codes given without bonds are
        // not looked at.
        pybind11::ssize_t m = 0;
        if (bonds) {
            // -1 marks a wrong shape, so one check covers the shape and the presence and length of
            // the codes.
            m = bonds->ndim() == 2 && bonds->shape(1) == 2 ? bonds->shape(0) : -1;
            if (m < 0 || !codes || codes->ndim() != 1 || codes->shape(0) != m)
                throw pybind11::value_error("bonds must be M x 2 atom indices with M bond codes");
            // More bonds than the header's n_bond records are refused, for example 5 bonds with
            // n_bond 4.
            if (m > std::ssize(bonds_))
                throw pybind11::value_error(fmt::format("{} bonds given, the header has room for {}", m, bonds_.size()));
        }
        for (std::size_t b = 0; b < bonds_.size(); ++b) {
            if (static_cast<pybind11::ssize_t>(b) >= m) {
                bonds_[b] = TBondRecord{};
                continue;
            }
            // The array is C-ordered, so bond b's two atoms are at 2b and 2b + 1.
            const std::int64_t a1 = bonds->data()[2 * b], a2 = bonds->data()[2 * b + 1];
            // With 4 atoms, valid indices are 0-3, and 4 or -1 is refused. Records before the bad
            // bond stay filled, but the scene is not written.
            if (a1 < 0 || a2 < 0 || a1 >= std::ssize(atoms_) || a2 >= std::ssize(atoms_))
                throw pybind11::value_error(fmt::format("bond {} names an atom outside 0..{}", b, atoms_.size() - 1));
            // Adds 1 to store atom numbers from 1, the inverse of the -1 in Scene.bonds.
            bonds_[b] = {codes->data()[b], static_cast<std::int32_t>(a1 + 1), static_cast<std::int32_t>(a2 + 1)};
        }
    }

    std::vector<TAtomRecord> atoms_;
    std::vector<TBondRecord> bonds_;
    std::unique_ptr<QZWriter> writer_;
};

TQZHeader HeaderOf(int molType, int nMol, int nBond, int nScene, const std::array<double, 6>& region, double time0,
                   double dt)
{
    TQZHeader h;
    h.MolType = molType;
    h.NMol = nMol;
    h.NBond = nBond;
    h.NScene = nScene;
    // The region is read in the order x1, x2, y1, y2, z1, z2, the same order QZFile.region gives
    // back.
    h.Vlx1 = region[0], h.Vlx2 = region[1];
    h.Vly1 = region[2], h.Vly2 = region[3];
    h.Vlz1 = region[4], h.Vlz2 = region[5];
    h.Time0 = time0;
    h.Dt = dt;
    return h;
}

} // namespace

void BindQZWriter(pybind11::module_& m)
{
    pybind11::class_<Writer>(m, "QZWriter", "Writes scenes the caller computed as a QZ file")
        .def(pybind11::init([](const std::string& path, int nMol, int nScene, std::array<double, 6> region,
                               int molType, int nBond, double time0, double dt,
                               std::optional<std::vector<double>> sizes, int width) {
                 return std::make_unique<Writer>(path, width,
                                                 HeaderOf(molType, nMol, nBond, nScene, region, time0, dt), sizes);
             }),
             pybind11::arg("path"), pybind11::arg("n_mol"), pybind11::arg("n_scene"), pybind11::arg("region"),
             pybind11::kw_only(), pybind11::arg("mol_type") = 0, pybind11::arg("n_bond") = 0,
             pybind11::arg("time0") = 0.0, pybind11::arg("dt") = 1.0, pybind11::arg("sizes") = pybind11::none(),
             pybind11::arg("width") = 32)
        .def("write_scene", &Writer::writeScene, pybind11::arg("positions"), pybind11::arg("colors"),
             pybind11::arg("bonds") = pybind11::none(), pybind11::arg("bond_codes") = pybind11::none(),
             "Writes one scene: positions N x 3 in the length unit, colour codes, bonds M x 2 (atom indices from 0)")
        .def("finish", &Writer::finish, "Puts the file in place; fewer scenes than announced are kept as written")
        .def("__enter__", [](pybind11::object self) { return self; })
        .def("__exit__", [](Writer& w, pybind11::object type, pybind11::object, pybind11::object) {
            // With no exception the file is finished. After an exception only the complete scenes
            // are kept, through stop. Returning None lets the exception go on.
            if (type.is_none())
                w.finish();
            else
                w.stop();
        });
}

} // namespace rv::py
