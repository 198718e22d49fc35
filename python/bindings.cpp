// The C++ side of the module `vantle`: the command line's commands run in
// this process, their output returned as bytes.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "cli/helptext.h"
#include "cli/inprocess.h"
#include "python/diearray.h"
#include "python/interruptible.h"

namespace py = pybind11;
using namespace vantle;

PYBIND11_MODULE(_vantle, m)
{
    m.def("run", [](const std::string& command, const std::vector<std::string>& args) {
        return py::bytes(python::interruptible(
            [&](std::stop_token stop) { return cli::runInProcess(command, args, std::move(stop)); }));
    });
    // On the calling thread: the map's text needs Qt's application object,
    // which belongs to the thread that makes it.
    m.def("draw", [](const std::vector<std::string>& args) {
        return py::bytes(python::released([&] { return cli::runInProcess("map", args); }));
    });
    m.def("dies", &python::dieArray);
    m.def("help", &cli::commandHelp);
}
