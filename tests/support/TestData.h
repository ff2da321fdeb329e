#pragma once
// Where the files the tests read lie, wherever the tests run.
#include <string>

namespace rv::test {

// A trajectory of tests/data/import.
std::string ImportFixture(const std::string& name);

// A file of the bundled example in examples/.
std::string ExampleFile(const std::string& name);

// What the bundled example's Make run gives (tests/data/example-golden.txt).
std::string ExampleGoldenFile();

} // namespace rv::test
