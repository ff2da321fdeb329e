// revedudod._core.make: the Make run on coordinates that come from Python,
// with the Make page's rules deciding the inputs as they do for qztool make.
#include "ArraySceneSource.h"
#include "Bindings.h"
#include "CoreCalls.h"

#include "common/Errors.h"
#include "make/MachineThreads.h"
#include "make/MakePage.h"

#include <fmt/format.h>
#include <pybind11/stl.h>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rv::py {
namespace {

// Progress of the run for Python: a callback given the percentage, which may
// stop the run by returning False, and Ctrl-C, which stops it the same way
// and is raised once the output is in order.
class PythonProgress : public Progress {
public:
    explicit PythonProgress(pybind11::object callback) : callback_(std::move(callback)) {}

    void begin(const std::string&) override {}
    void end() override {}
    void requestStop() override { stopRequested_ = true; }

    bool step(int percent) override
    {
        if (stopRequested_)
            return false;
        pybind11::gil_scoped_acquire gil;
        try {
            if (PyErr_CheckSignals() != 0)
                throw pybind11::error_already_set();
            if (callback_.is_none())
                return true;
            const pybind11::object keepGoing = callback_(percent);
            return keepGoing.is_none() || static_cast<bool>(pybind11::bool_(keepGoing));
        } catch (pybind11::error_already_set& e) {
            pythonError_.emplace(std::move(e));
            return false;
        }
    }

    std::optional<pybind11::error_already_set>& pythonError() { return pythonError_; }

private:
    pybind11::object callback_;
    bool stopRequested_ = false;
    std::optional<pybind11::error_already_set> pythonError_;
};

// Nothing is opened for Python: the caller has the path.
class NoShell : public DesktopShell {
public:
    void open(const std::string&) override {}
};

// The run's messages, handed to Python as warnings once it has ended.
class CollectedNotices : public Notices {
public:
    void message(const std::string& text) override { texts.push_back(text); }
    void error(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

// A number typed into a field: the shortest text that reads back as the same
// double, so a field holds exactly the value given.
std::string FieldText(double value) { return fmt::format("{}", value); }

struct MakeArguments {
    std::string path;
    std::string inputName;
    int molType = 0, nMol1 = 0, nMol2 = 0, nBond = 0, nScene = 0;
    std::array<double, 6> region{};
    double time0 = 0, dt = 0;
    int color = 0;
    std::array<double, 3> bondLengths{};
    std::vector<std::pair<std::string, std::string>> sizeRows;
    bool qz16 = false;
    bool bondOnce = false;
    int threads = 1;
};

// The Make page filled as `qztool make --set ...` fills it.
MakeInputs PageInputs(const MakeArguments& a)
{
    MakePage page;
    page.setText(MakeField::MolType, std::to_string(a.molType));
    page.setText(MakeField::NMol1, std::to_string(a.nMol1));
    page.setText(MakeField::NMol2, std::to_string(a.nMol2));
    page.setText(MakeField::NBond, std::to_string(a.nBond));
    page.setText(MakeField::NScene, std::to_string(a.nScene));
    const std::array<MakeField, 6> bounds = {MakeField::Vlx1, MakeField::Vlx2, MakeField::Vly1,
                                             MakeField::Vly2, MakeField::Vlz1, MakeField::Vlz2};
    for (std::size_t i = 0; i < bounds.size(); ++i)
        page.setText(bounds[i], FieldText(a.region[i]));
    page.setText(MakeField::Time0, FieldText(a.time0));
    page.setText(MakeField::Dt, FieldText(a.dt));
    page.setText(MakeField::Color, std::to_string(a.color));
    page.setText(MakeField::BondLength11, FieldText(a.bondLengths[0]));
    page.setText(MakeField::BondLength12, FieldText(a.bondLengths[1]));
    page.setText(MakeField::BondLength22, FieldText(a.bondLengths[2]));
    if (std::ssize(a.sizeRows) > page.sizeRowCount())
        throw Refusal(fmt::format("{} size rows given, but the size window has only {} data rows.", a.sizeRows.size(),
                                  page.sizeRowCount()));
    for (std::size_t i = 0; i < a.sizeRows.size(); ++i) {
        page.setSizeCell(static_cast<int>(i) + 1, SizeColumn::AtomNumber, a.sizeRows[i].first);
        page.setSizeCell(static_cast<int>(i) + 1, SizeColumn::Size, a.sizeRows[i].second);
    }
    page.setChecked(MakeCheck::QZ32, !a.qz16);
    page.setChecked(MakeCheck::CalcBond, a.bondOnce);
    page.setChecked(MakeCheck::MaskFile, false);
    page.setText(MakeField::QZFile, a.path);
    MakeInputs inputs = page.inputs();
    inputs.posFile = a.inputName;
    inputs.threads = a.threads;
    return inputs;
}

// Returns (every scene written, the run's messages).
std::pair<bool, std::vector<std::string>> Make(const MakeArguments& a, pybind11::iterator frames,
                                               std::vector<std::int64_t> order, pybind11::object progressCallback)
{
    const MakeInputs inputs = PageInputs(a);
    ArraySceneSource source(std::move(frames), a.inputName, std::move(order));
    PythonProgress progress(std::move(progressCallback));
    NoShell shell;
    CollectedNotices notices;
    RunOutcome outcome = RunOutcome::Nothing;
    try {
        pybind11::gil_scoped_release release;
        outcome = RunMakeQZ(inputs, RunContext{progress, shell, notices}, source);
    } catch (const Error&) {
        // A Python error in the frames ended the run: it is what the caller
        // should see, now that the output keeps its complete scenes.
        if (source.pythonError())
            throw *source.pythonError();
        throw;
    }
    if (progress.pythonError())
        throw *progress.pythonError();
    return {outcome == RunOutcome::Done, notices.texts};
}

} // namespace

void BindMake(pybind11::module_& m)
{
    m.def(
        "make",
        [](const std::string& path, pybind11::iterable frames, const std::string& inputName, int molType, int nMol1,
           int nMol2, int nBond, int nScene, std::array<double, 6> region, double time0, double dt, int color,
           std::array<double, 3> bondLengths, std::vector<std::pair<std::string, std::string>> sizeRows, bool qz16,
           bool bondOnce, std::optional<int> threads, std::vector<std::int64_t> order, pybind11::object progress) {
            const MakeArguments a{path,        inputName,           molType, nMol1,    nMol2,
                                  nBond,       nScene,              region,  time0,    dt,
                                  color,       bondLengths,         std::move(sizeRows), qz16, bondOnce,
                                  threads.value_or(MachineThreads())};
            return Make(a, pybind11::iter(frames), std::move(order), std::move(progress));
        },
        pybind11::arg("path"), pybind11::arg("frames"), pybind11::arg("input_name"), pybind11::arg("mol_type"),
        pybind11::arg("n_mol1"), pybind11::arg("n_mol2"), pybind11::arg("n_bond"), pybind11::arg("n_scene"),
        pybind11::arg("region"), pybind11::arg("time0"), pybind11::arg("dt"), pybind11::arg("color"),
        pybind11::arg("bond_lengths"), pybind11::arg("size_rows"), pybind11::arg("qz16"), pybind11::arg("bond_once"),
        pybind11::arg("threads").none(true), pybind11::arg("order"), pybind11::arg("progress"),
        "The Make run on the frames (N x 3 arrays); revedudod.make_qz prepares its arguments");
}

} // namespace rv::py
