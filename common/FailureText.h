#pragma once
// What both front ends show for a failure that ends an operation: the text,
// and whether it is a plain message (a condition the program tests) or an
// error (a failed conversion, computation, file access or allocation). No
// C++ type name ever reaches the user.
#include <exception>
#include <string>

namespace rv {

struct FailureText {
    bool isError = true;  // an error box / "error" notice, else a plain message
    std::string text;
};

FailureText DescribeFailure(const std::exception_ptr& failure);

} // namespace rv
