#pragma once
// The dies of `dies` as a numpy structured array, with the fields and units
// of its JSON, built from the die list itself.
#include <string>
#include <vector>

#include <pybind11/numpy.h>

namespace vantle::python {

pybind11::array dieArray(const std::vector<std::string>& args);

} // namespace vantle::python
