/*
 * Rethrows a captured exception to sort it into a text and an error-or-message flag, then sends it
 * to the matching Notices call.
 */
#include "common/FailureText.h"

#include "common/Errors.h"

#include <new>

namespace rv {

FailureText DescribeFailure(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const CalculationError& e) {
        return {true, e.what()};
    } catch (const Refusal& e) {
        return {false, e.what()};
    } catch (const Error& e) {
        return {true, e.what()};
    } catch (const std::bad_alloc&) {
        return {true, "The run stopped: there is not enough memory for it."};
    } catch (...) {
        return {true, "The run stopped on an internal error."};
    }
}

void ReportFailure(Notices& notices, const std::exception_ptr& failure)
{
    const FailureText failed = DescribeFailure(failure);
    if (failed.isError)
        notices.error(failed.text);
    else
        notices.message(failed.text);
}

} // namespace rv
