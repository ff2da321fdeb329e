#include "make/ScenePipeline.h"

#include "common/AvailableMemory.h"
#include "common/Errors.h"
#include "bonds/CalcBond.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace rv {

namespace {

// From this many molecules on, a scene's bond search is split over all the
// threads, and two workers make scenes: one parses while the other's bonds
// are searched. Smaller scenes are searched one a thread, as many at once as
// there are threads.
constexpr int SplitSearchFrom = 100'000;

// How often the calling thread lets its caller breathe while it waits for a scene.
constexpr std::chrono::milliseconds BreatheEvery{50};

bool SplitsSearch(int threads, const MoleculeGroups& groups)
{
    return threads > 1 && groups.nMol >= SplitSearchFrom;
}

// Workers beyond the number of scenes would have nothing to do.
int Workers(int threads, int scenes, const MoleculeGroups& groups)
{
    if (threads <= 1 || scenes <= 1)
        return 0;
    return std::min(SplitsSearch(threads, groups) ? 2 : threads, scenes);
}

std::size_t FirstGroupAtoms(const MoleculeGroups& groups)
{
    return static_cast<std::size_t>(groups.nMol1) * static_cast<std::size_t>(groups.atomsPerMolecule());
}

// Every buffer the run holds at once, its scenes in flight and the table
// carried from scene to scene, is refused before any of them is had when
// it is more than the process can have.
void RefuseMoreThanAvailable(int scenes, const TQZHeader& h, QZWidth width, std::size_t carriedColours,
                             std::size_t carriedBonds)
{
    // A scene's records, and their packed bytes.
    const double scene = static_cast<double>(AtomsPerScene(h)) * sizeof(TAtomRecord) +
                         static_cast<double>(h.NBond) * sizeof(TBondRecord) + static_cast<double>(SceneBytes(h, width));
    const double carried = static_cast<double>(carriedColours) +
                           static_cast<double>(carriedBonds) * (sizeof(TBondRecord) + BondRecordBytes(width));
    const double bytes = scenes * scene + carried;
    const double available = AvailableMemoryBytes();
    if (bytes <= available)
        return;
    throw Refusal(fmt::format("The run holds {} scene{} of {} atom{} (MolType {} x NMol {}) and {} bond record{} at "
                              "once{}: {:.1f} GB of memory, more than the {:.1f} GB this process can have.",
                              scenes, scenes == 1 ? "" : "s", AtomsPerScene(h), AtomsPerScene(h) == 1 ? "" : "s",
                              h.MolType, h.NMol, h.NBond, h.NBond == 1 ? "" : "s",
                              carried > 0 ? ", and the bond table carried from scene to scene" : "", bytes / 1e9,
                              available / 1e9));
}

} // namespace

ScenePipeline::ScenePipeline(int threads, int scenes, const TQZHeader& h, QZWidth width, const MoleculeGroups& groups,
                             SceneStages stages)
    : stages_(std::move(stages)), scenes_(scenes), workers_(Workers(threads, scenes, groups)),
      carried_(width, 0, 0)
{
    // One scene a worker, and one more for the scene handed over, so that no
    // worker waits while a scene is written. Only scenes made apart from the
    // scene before them inherit from it.
    const int slots = workers_ > 0 ? workers_ + 1 : 1;
    const std::size_t carriedColours = workers_ > 0 ? FirstGroupAtoms(groups) : 0;
    const std::size_t carriedBonds = workers_ > 0 ? static_cast<std::size_t>(h.NBond) : 0;
    if (scenes > 0)
        RefuseMoreThanAvailable(slots, h, width, carriedColours, carriedBonds);
    carried_ = CarriedBonds(width, carriedColours, carriedBonds);
    for (int i = 0; i < slots; ++i) {
        Slot& slot = slots_.emplace_back(scenes > 0 ? h : TQZHeader{});
        // A first-group molecule counts as bondless until a bond search
        // says otherwise: on one thread the buffers carry that over; on
        // more, a scene whose search is skipped packs it before it inherits.
        std::vector<TAtomRecord>& atoms = slot.buffers.atoms;
        for (std::size_t a = 0; a < std::min(FirstGroupAtoms(groups), atoms.size()); ++a)
            atoms[a].Color = BondCountColor(0);
        free_.push_back(&slot);
    }
    for (int i = 0; i < std::max(workers_, 1); ++i)
        workerState_.emplace_back(SplitsSearch(threads, groups) ? threads : 1);
}

ScenePipeline::~ScenePipeline()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    workersWake_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

MadeScene ScenePipeline::makeScene(int k)
{
    if (workers_ == 0)
        return makeSceneHere(k);
    if (handedOver_ != nullptr) {
        release(*handedOver_);
        handedOver_ = nullptr;
    }
    if (threads_.empty()) {
        for (Worker& worker : workerState_)
            threads_.emplace_back([this, &worker] { work(worker); });
    }
    Slot& slot = waitForScene(k);
    if (slot.error)
        std::rethrow_exception(slot.error);  // the run ends here
    handedOver_ = &slot;
    if (!slot.packError)
        carried_.inherit(slot.buffers.atoms, slot.buffers.bonds, slot.written ? &slot.packed : nullptr,
                         slot.bonds.search);
    if (slot.bonds.search == BondSearch::Overflowed)
        stages_.overflowed(k, slot.bonds.recordsNeeded);
    if (slot.packError)
        std::rethrow_exception(slot.packError);  // the run ends here
    if (!slot.written)
        return {};
    if (carried_.bondBytesUnpacked()) {
        // The table of a scene that was not written: it is packed, and
        // checked, in the first scene that writes it.
        PackedScene table;
        stages_.pack(k, {}, carried_.bonds(), table);
        carried_.setBondBytes(table.bonds);
    }
    return {slot.packed.atoms, carried_.bondBytes()};
}

// The single-thread run: the buffers carry over by themselves.
MadeScene ScenePipeline::makeSceneHere(int k)
{
    Slot& slot = slots_.front();
    stages_.read(k, slot.buffers.atoms, slot.region);
    CellListBondSearch& cells = workerState_.front().cells;
    if (const SceneBonds bonds = stages_.bond(k, slot.buffers.atoms, slot.buffers.bonds, slot.region, cells);
        bonds.search == BondSearch::Overflowed)
        stages_.overflowed(k, bonds.recordsNeeded);
    if (!stages_.pack(k, slot.buffers.atoms, slot.buffers.bonds, slot.packed))
        return {};
    return {slot.packed.atoms, slot.packed.bonds};
}

void ScenePipeline::work(Worker& worker)
{
    std::unique_lock lock(mutex_);
    for (;;) {
        workersWake_.wait(lock, [this] {
            return stopping_ || inputsSpent_ || nextToTake_ > scenes_ || (!taking_ && !free_.empty());
        });
        if (stopping_ || inputsSpent_ || nextToTake_ > scenes_)
            return;
        Slot& slot = *free_.front();
        free_.pop_front();
        slot.scene = nextToTake_++;
        taking_ = true;
        lock.unlock();

        bool whole = false;
        try {
            whole = stages_.take(slot.scene, worker.text, slot.buffers.atoms, slot.region);
        } catch (...) {
            slot.error = std::current_exception();
        }
        lock.lock();
        taking_ = false;
        inputsSpent_ = inputsSpent_ || !whole;
        const bool make = !slot.error && !stopping_;
        workersWake_.notify_all();  // the next scene may be taken
        lock.unlock();

        if (make) {
            try {
                stages_.parse(slot.scene, worker.text, slot.buffers.atoms);
                if (!whole)
                    throw std::logic_error("A scene whose inputs were spent parsed whole.");
                slot.bonds = stages_.bond(slot.scene, slot.buffers.atoms, slot.buffers.bonds, slot.region, worker.cells);
            } catch (...) {
                slot.error = std::current_exception();
            }
            if (!slot.error) {
                try {
                    // A skipped search's bonds are the table the scene inherits.
                    const bool skipped = slot.bonds.search == BondSearch::Skipped;
                    slot.written = stages_.pack(slot.scene, slot.buffers.atoms,
                                                skipped ? std::span<const TBondRecord>{} : slot.buffers.bonds,
                                                slot.packed);
                } catch (...) {
                    slot.written = true;
                    slot.packError = std::current_exception();
                }
            }
        }
        lock.lock();
        slot.ready = true;
        sceneReady_.notify_one();
    }
}

ScenePipeline::Slot& ScenePipeline::waitForScene(int k)
{
    using Clock = std::chrono::steady_clock;
    std::unique_lock lock(mutex_);
    Clock::time_point nextBreath = Clock::now() + BreatheEvery;
    for (;;) {
        const auto slot = std::find_if(slots_.begin(), slots_.end(), [k](const Slot& s) { return s.scene == k; });
        if (slot != slots_.end() && slot->ready)
            return *slot;
        if (sceneReady_.wait_until(lock, nextBreath) == std::cv_status::timeout) {
            if (stages_.waiting) {
                // Unlocked: the workers go on meanwhile, however long it takes.
                lock.unlock();
                stages_.waiting();
                lock.lock();
            }
            nextBreath = Clock::now() + BreatheEvery;
        }
    }
}

void ScenePipeline::release(Slot& slot)
{
    {
        std::lock_guard lock(mutex_);
        slot.scene = 0;
        slot.ready = false;
        slot.bonds = {};
        slot.written = false;
        slot.error = nullptr;
        slot.packError = nullptr;
        free_.push_back(&slot);
    }
    workersWake_.notify_all();
}

} // namespace rv
