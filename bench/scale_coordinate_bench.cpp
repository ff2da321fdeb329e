// Scaling coordinates to hundredths: ScaleCoordinate against the
// extended-precision product it replaced, on coordinates as a position file
// holds them (two decimals, so x times 100 often rounds to an integer in
// double) and on doubles with full significands.
#include "make/ScaleCoordinate.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

bool ExtendedProduct(double x, std::int32_t& scaled)
{
    const long double value = std::trunc(static_cast<long double>(x) * 100);
    if (!(value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()))
        return false;
    scaled = static_cast<std::int32_t>(value);
    return true;
}

std::vector<double> Coordinates(bool hundredths)
{
    std::mt19937_64 random(1);
    std::uniform_real_distribution<double> position(-500.0, 500.0);
    std::vector<double> values(1 << 16);
    for (double& x : values)
        x = hundredths ? std::round(position(random) * 100) / 100 : position(random);
    return values;
}

template <bool (*Scale)(double, std::int32_t&)>
void Scaling(benchmark::State& state)
{
    const std::vector<double> values = Coordinates(state.range(0) != 0);
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (double x : values) {
            std::int32_t scaled = 0;
            if (Scale(x, scaled))
                sum += scaled;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

// Argument 1: two decimals; 0: full significands.
BENCHMARK(Scaling<ExtendedProduct>)->Name("ExtendedProduct")->Arg(1)->Arg(0);
BENCHMARK(Scaling<rv::ScaleCoordinate>)->Name("ScaleCoordinate")->Arg(1)->Arg(0);

} // namespace

BENCHMARK_MAIN();
