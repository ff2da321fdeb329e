// Scaling coordinates to hundredths: ScaleCoordinate against the
// extended-precision product it replaced, on coordinates with five decimals
// as bench/run's position file holds them.
#include "make/ScaleCoordinate.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

// The reference: the product in long double, truncated toward zero, so 1.23456 gives 123. Out of
// the int32 range it returns false and leaves scaled as it was; the negated test also rejects NaN.
bool ExtendedProduct(double x, std::int32_t& scaled)
{
    const long double value = std::trunc(static_cast<long double>(x) * 100);
    if (!(value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()))
        return false;
    scaled = static_cast<std::int32_t>(value);
    return true;
}

template <bool (*Scale)(double, std::int32_t&)>
void Scaling(benchmark::State& state)
{
    // A fixed seed, so both variants scale the same 65536 values.
    std::mt19937_64 random(1);
    std::uniform_int_distribution<int> position(-50'000'000, 50'000'000);
    std::vector<double> values(1 << 16);
    for (double& x : values)
        x = position(random) / 100000.0;
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (double x : values) {
            std::int32_t scaled = 0;
            if (Scale(x, scaled))
                sum += scaled;
        }
        // Keeps the sum, and so the loop, from being optimised away.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

BENCHMARK(Scaling<ExtendedProduct>)->Name("ExtendedProduct");
BENCHMARK(Scaling<rv::ScaleCoordinate>)->Name("ScaleCoordinate");

} // namespace

BENCHMARK_MAIN();
