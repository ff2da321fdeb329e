#pragma once
// The scenes of a Make run, made on several threads. Worker threads take the
// scenes' text from the inputs in order, one at a time, then parse it and
// run their bond searches side by side, each on buffers of its own; the
// calling thread takes the scenes back in scene order and gives each what it
// inherits from the scene before it (CarriedBonds) before it writes it, so
// the file is the one a single thread makes, byte for byte. The workers also
// pack their scenes into the bytes the file holds: the calling thread
// patches only the bytes a scene inherits, and writes. Progress and
// stopping stay with the calling thread: a scene is handed over only when
// the scene loop asks for it, and whatever the workers did beyond that
// point, errors included, is dropped.
#include "bonds/CarriedBonds.h"
#include "bonds/CellListBondSearch.h"
#include "bonds/MoleculeGroups.h"
#include "make/SceneText.h"
#include "qzformat/QZRecords.h"
#include "runframe/RunFrame.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace rv {

// What the bond search of a scene came to.
struct SceneBonds {
    BondSearch search = BondSearch::Skipped;
    std::int64_t recordsNeeded = 0;  // after an overflow: the records the scene's bonds take
};

// The stages of making one scene.
struct SceneStages {
    // Reads scene k (from 1): coordinates and second-group colours, and
    // the region its bonds are found in (a trajectory's frames each have a
    // box of their own). The run on one thread calls it for k = 1, 2, ...
    // in order.
    std::function<void(int k, std::span<TAtomRecord> atoms, RegionSizes& region)> read;
    // The same in two steps, on more threads. take: what of scene k must
    // be read in order (its words of the mask file; for inputs that hold no
    // text, the scene read whole) and its region, for k = 1, 2, ... in
    // order, never for two scenes at once; false when the inputs are spent
    // inside the scene, whose parse then throws the error. parse: the rest
    // of the scene (its position text, found and read by the thread that
    // parses it), for several scenes at once.
    std::function<bool(int k, SceneText& text, std::span<TAtomRecord> atoms, RegionSizes& region)> take;
    std::function<void(int k, SceneText& text, std::span<TAtomRecord> atoms)> parse;
    // The bond search of scene k in the region its taking gave, or Skipped
    // where the run has none. May run for several scenes at once, each with
    // buffers and cells of its own.
    std::function<SceneBonds(int k, std::span<TAtomRecord> atoms, std::span<TBondRecord> bonds,
                             const RegionSizes& region, CellListBondSearch& cells)>
        bond;
    // Packs scene k's atoms and bonds into `out`, refusing records the
    // output's width cannot hold; false, and nothing packed, when scene k
    // is not written. On the thread that made the scene; for a scene whose
    // search was skipped, the bonds are packed apart, on the calling thread
    // and only when the table they inherit is not packed yet.
    std::function<bool(int k, std::span<const TAtomRecord> atoms, std::span<const TBondRecord> bonds,
                       PackedScene& out)>
        pack;
    // On the calling thread, when scene k's bond table overflowed, before
    // scene k is handed over.
    std::function<void(int k, std::int64_t recordsNeeded)> overflowed;
    // On the calling thread, every 50 ms or so while it waits for the
    // workers to make a scene, never with the pipeline locked; may be empty.
    std::function<void()> waiting;
};

// A finished scene's bytes, ready to be written.
struct MadeScene {
    std::span<const std::uint8_t> atoms;
    std::span<const std::uint8_t> bonds;
};

class ScenePipeline {
public:
    // `threads` 1 (or less) makes every scene on the calling thread in one
    // pair of buffers that carries over from scene to scene. More threads
    // hold one scene a worker and the scene being written: `threads` + 1
    // scenes at most, or three of 100000 molecules or more, whose bond
    // searches are split over the threads; each worker also holds the text
    // of the one scene it parses. Each scene also holds its packed bytes.
    // The buffers are allocated here (none without scenes).
    ScenePipeline(int threads, int scenes, const TQZHeader& h, QZWidth width, const MoleculeGroups& groups,
                  SceneStages stages);
    // Stops the workers; a scene they are in the middle of is finished first.
    ~ScenePipeline();
    ScenePipeline(const ScenePipeline&) = delete;
    ScenePipeline& operator=(const ScenePipeline&) = delete;

    // Whether the scenes are made on threads of their own (then `take` and
    // `parse` make them, else `read`).
    bool onThreads() const { return workers_ > 0; }

    // Scene k, made; called for k = 1, 2, ... from the calling thread's
    // scene loop. It stays valid until the next call; it is empty for a
    // scene that is not written. Throws the error that reading, bonding or
    // packing scene k raised.
    MadeScene makeScene(int k);

private:
    // One scene in flight and what became of it.
    struct Slot {
        explicit Slot(const TQZHeader& h) : buffers(h) {}
        SceneBuffers buffers;
        RegionSizes region;
        int scene = 0;  // 0: free
        bool ready = false;
        SceneBonds bonds;
        PackedScene packed;
        bool written = false;  // packed: the scene goes to the file
        std::exception_ptr error;
        std::exception_ptr packError;  // thrown after the overflow notice, as on one thread
    };

    MadeScene makeSceneHere(int k);
    // What a worker keeps from scene to scene: its cells, and what it reads
    // the scene it makes with, parsed before it takes the next.
    struct Worker {
        explicit Worker(int searchThreads) : cells(searchThreads) {}
        CellListBondSearch cells;
        SceneText text;
    };

    void work(Worker& worker);
    Slot& waitForScene(int k);
    void release(Slot& slot);

    SceneStages stages_;
    int scenes_;
    int workers_;  // 0: everything on the calling thread
    std::deque<Slot> slots_;
    std::deque<Worker> workerState_;  // one a worker (one for the calling thread without workers)
    CarriedBonds carried_;

    std::mutex mutex_;
    std::condition_variable workersWake_;  // a scene may be taken: the taking is free, or a slot
    std::condition_variable sceneReady_;   // a scene is made, for the calling thread
    std::deque<Slot*> free_;
    int nextToTake_ = 1;
    bool taking_ = false;
    bool inputsSpent_ = false;  // nothing after a failed scene can be taken
    bool stopping_ = false;
    Slot* handedOver_ = nullptr;  // the scene the caller holds

    std::vector<std::thread> threads_;  // started with the first scene
};

} // namespace rv
