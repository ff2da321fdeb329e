// Reads every number of a position file as a double with the position-file
// reader and does nothing else: what a Make run would cost if reading the
// text were all it did. (The Make run itself reads plain decimals straight
// into hundredths, which costs less than a double.)
// Usage: parse_numbers FILE
#include "posfile/PosTextReader.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    rv::PosTextReader reader;
    if (!reader.open(argv[1])) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    long long count = 0;
    double sum = 0, x = 0;
    while (reader.readReal(x)) {
        sum += x;
        ++count;
    }
    if (reader.failure() != rv::PosTextReader::Failure::End) {
        std::fprintf(stderr, "%s\n", reader.describeFailure("number " + std::to_string(count + 1)).c_str());
        return 1;
    }
    std::printf("%lld numbers, sum %.6g\n", count, sum);
    return 0;
}
