/*
 * Checks DescribeFailure, which turns a captured exception into the text both front ends show and
 * a flag saying whether it counts as an error. A Refusal is the only case here marked as not an
 * error. The program's own error types keep their message. std::bad_alloc gets a fixed memory
 * text. Any other exception, standard or not (such as a thrown int), gets the same internal-error
 * text.
 */
#include "common/Errors.h"
#include "common/FailureText.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <vector>

namespace rv {
namespace {

// Each case pairs a thrown exception with the isError flag and text it should be described as.
struct FailureCase {
    std::exception_ptr failure;
    bool isError;
    std::string text;
};

// Both front ends show these texts; a type name like "std::bad_alloc" never.
TEST(DescribeFailure, GivesEveryFailureItsTextAndKind)
{
    const std::vector<FailureCase> cases = {
        {std::make_exception_ptr(Refusal("Dt is different!")), false, "Dt is different!"},
        {std::make_exception_ptr(CalculationError("Division by zero")), true, "Division by zero"},
        {std::make_exception_ptr(ConversionError("'x' is not a valid integer value")), true,
         "'x' is not a valid integer value"},
        {std::make_exception_ptr(FileError("Cannot open \"a\".")), true, "Cannot open \"a\"."},
        {std::make_exception_ptr(std::bad_alloc()), true, "The run stopped: there is not enough memory for it."},
        {std::make_exception_ptr(std::length_error("vector::_M_default_append")), true,
         "The run stopped on an internal error."},
        {std::make_exception_ptr(42), true, "The run stopped on an internal error."},
    };
    for (const FailureCase& c : cases) {
        const FailureText described = DescribeFailure(c.failure);
        // The case's text is streamed so that a failed flag check shows which case failed.
        EXPECT_EQ(described.isError, c.isError) << c.text;
        EXPECT_EQ(described.text, c.text);
    }
}

} // namespace
} // namespace rv
