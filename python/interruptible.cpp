/*
 * Runs C++ work for Python callers with the GIL released and turns its exceptions into Python's.
 * One path hands the work to a worker thread and polls its future, so the calling thread can take
 * the GIL back between looks for pending signals; the other runs the work in place. Both pass a
 * caught exception to the same translation.
 */
#include "python/interruptible.h"

#include <chrono>
#include <future>
#include <thread>

#include <pybind11/pybind11.h>

#include "cli/usageerror.h"
#include "planning/layoutinputs.h"

namespace py = pybind11;

namespace vantle::python {

namespace {

constexpr auto kLook = std::chrono::milliseconds(20);

// The program's messages: a fault in the inputs is a ValueError, any other failure a RuntimeError.
[[noreturn]] void raiseAsPython(const std::exception_ptr& error)
{
    try {
        // An exception that matches none of the handlers leaves here unchanged.
        std::rethrow_exception(error);
    } catch (const cli::EUsage& e) {
        throw py::value_error(e.message());
    } catch (const planning::EInvalidInput& e) {
        throw py::value_error(e.message());
    } catch (const Exception& e) {
        throw std::runtime_error(e.message());
    }
}

} // namespace

std::string interruptible(const std::function<std::string(std::stop_token)>& work)
{
    std::stop_source stop;
    std::packaged_task<std::string()> task([&] { return work(stop.get_token()); });
    std::future<std::string> result = task.get_future();
    std::thread worker(std::move(task));
    for (;;) {
        bool ready = false;
        {
            py::gil_scoped_release released;
            ready = result.wait_for(kLook) == std::future_status::ready;
        }
        if (ready) break;
        // Needs the GIL, hence the inner scope above; nonzero means a signal handler has raised,
        // and error_already_set carries that error on.
        if (PyErr_CheckSignals() != 0) {
            stop.request_stop();
            {
                py::gil_scoped_release released;
                // The task refers to locals of this frame, and destroying a joinable thread would
                // end the program.
                worker.join();
            }
            throw py::error_already_set();
        }
    }
    worker.join();
    try {
        return result.get();
    } catch (...) {
        raiseAsPython(std::current_exception());
    }
}

std::string released(const std::function<std::string()>& work)
{
    try {
        // Unwinding destroys this before the handler runs, so the GIL is held again there.
        py::gil_scoped_release unlocked;
        return work();
    } catch (...) {
        raiseAsPython(std::current_exception());
    }
}

void interruptibleVoid(const std::function<void(std::stop_token)>& work)
{
    interruptible([&](std::stop_token stop) {
        work(stop);
        return std::string();
    });
}

} // namespace vantle::python
