#pragma once
// What both front ends show for a failure that ends an operation: the text,
// and whether it is a plain message (a condition the program tests) or an
// error (a failed conversion, computation, file access or allocation). No
// C++ type name ever reaches the user.
#include "common/RunContext.h"

#include <exception>
#include <string>

namespace rv {

struct FailureText {
    bool isError = true;  // an error box / "error" notice, else a plain message
    std::string text;
};

// Any exception, of the core or not (out of memory, a fault of the program).
FailureText DescribeFailure(const std::exception_ptr& failure);

// Shows the failure through `notices`: a plain message or an error.
void ReportFailure(Notices& notices, const std::exception_ptr& failure);

} // namespace rv
