// Time of one scene's bond search with one bond length of 2.0 at a number
// density of 0.1, all molecules in the first group (the pass that also
// counts bonds), through cell lists (on one thread, and at 10^6 molecules
// on 2 and on all threads) and, for scale, through all pairs. TwoGroups
// puts half the molecules in each group, so that a third of the pairs are
// searched between the groups. Flat is a 2-D run's scene: a slab thinner
// than a bond, periodic along all axes.
#include "bench/RandomScene.h"
#include "bonds/CalcBond.h"
#include "bonds/CellListBondSearch.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace {

using namespace rv;

constexpr BondLengths Lengths{2.0, 2.0, 2.0};
// A 2-D run's slab: thinner than a bond, in hundredths.
constexpr std::int64_t FlatThickness = 100;

template <class Search>
void RunBondSearch(benchmark::State& state, Search search, bool twoGroups = false, bool flat = false)
{
    const int molecules = static_cast<int>(state.range(0));
    bench::RandomScene scene = flat ? bench::MakeFlatScene(molecules, FlatThickness) : bench::MakeRandomScene(molecules);
    // About 1.7 bonds a molecule are expected at this density.
    std::vector<TBondRecord> bonds(3 * static_cast<std::size_t>(molecules));
    const MoleculeGroups groups{0, twoGroups ? molecules / 2 : molecules, molecules};
    // The first search sizes the memory that a Make run reuses for later scenes.
    search(groups, scene.region, scene.atoms, bonds);
    for (auto _ : state) {
        if (search(groups, scene.region, scene.atoms, bonds) != BondTable::Complete)
            state.SkipWithError("the bond table overflowed");
    }
    std::size_t found = 0;
    while (found < bonds.size() && bonds[found].Color != UnusedBondColor)
        ++found;
    state.counters["bonds"] = static_cast<double>(found);
}

void SearchThroughCells(benchmark::State& state, int threads, bool twoGroups = false, bool flat = false)
{
    CellListBondSearch cells(threads);  // reused from scene to scene, as in a Make run
    RunBondSearch(
        state,
        [&](const MoleculeGroups& g, const RegionSizes& r, std::span<TAtomRecord> a, std::span<TBondRecord> b) {
            return CalcBond(g, r, Lengths, a, b, cells);
        },
        twoGroups, flat);
}

void CellLists(benchmark::State& state)
{
    SearchThroughCells(state, 1);
}

void TwoGroups(benchmark::State& state)
{
    SearchThroughCells(state, 1, true);
}

// A 2-D run: molecules in a slab thinner than a bond, periodic along z too.
void Flat(benchmark::State& state)
{
    SearchThroughCells(state, 1, false, true);
}

// The second argument is the number of threads.
void SplitCellLists(benchmark::State& state)
{
    SearchThroughCells(state, static_cast<int>(state.range(1)));
}

void AllPairs(benchmark::State& state)
{
    RunBondSearch(state, [](const MoleculeGroups& g, const RegionSizes& r, std::span<TAtomRecord> a,
                            std::span<TBondRecord> b) { return CalcBondAllPairs(g, r, Lengths, a, b); });
}

BENCHMARK(CellLists)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(TwoGroups)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(Flat)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
// Split over blocks of cells on 2 threads and on one a core: wall time counts.
BENCHMARK(SplitCellLists)
    ->Apply([](benchmark::internal::Benchmark* b) {
        b->Args({1'000'000, 2});
        if (const long cores = std::thread::hardware_concurrency(); cores > 2)
            b->Args({1'000'000, cores});
    })
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(AllPairs)->Arg(10'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
