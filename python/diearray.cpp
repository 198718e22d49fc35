#include "python/diearray.h"

#include <cstddef>
#include <memory>

#include "cli/commands.h"
#include "planning/dielist.h"
#include "planning/piecerunner.h"
#include "python/interruptible.h"

namespace py = pybind11;

namespace vantle::python {

namespace {

constexpr size_t kStatusLength = 7;  // "partial"

struct DieRow {
    int32_t column, row;
    char32_t status[kStatusLength];
    double centerXMm, centerYMm, leftMm, bottomMm, rightMm, topMm;
};

double millimetres(int64_t halves) { return double(halves) / 2000.0; }

DieRow rowOf(const planning::Die& d)
{
    DieRow r{d.column, d.row, {}, millimetres(d.centreX()), millimetres(d.centreY()), millimetres(d.left),
             millimetres(d.bottom), millimetres(d.right), millimetres(d.top)};
    const std::u32string_view status = d.whole ? U"whole" : U"partial";
    status.copy(r.status, kStatusLength);
    return r;
}

py::dtype dieType()
{
    py::dict recordLayout;
    recordLayout["names"] = py::make_tuple("column", "row", "status", "centerXMm", "centerYMm", "leftMm", "bottomMm",
                                           "rightMm", "topMm");
    recordLayout["formats"] = py::make_tuple("<i4", "<i4", "<U7", "<f8", "<f8", "<f8", "<f8", "<f8", "<f8");
    recordLayout["offsets"] = py::make_tuple(offsetof(DieRow, column), offsetof(DieRow, row), offsetof(DieRow, status),
                                             offsetof(DieRow, centerXMm), offsetof(DieRow, centerYMm),
                                             offsetof(DieRow, leftMm), offsetof(DieRow, bottomMm), offsetof(DieRow, rightMm),
                                             offsetof(DieRow, topMm));
    recordLayout["itemsize"] = sizeof(DieRow);
    return py::dtype::from_args(recordLayout);
}

} // namespace

py::array dieArray(const std::vector<std::string>& args)
{
    auto rows = std::make_unique<std::vector<DieRow>>();
    interruptibleVoid([&](std::stop_token stop) {
        const planning::Layout layout = cli::diesLayout(args);
        planning::forEachDie(layout, [&](const planning::Die& d) {
            if (stop.stop_requested()) throw planning::SearchCancelled();
            rows->push_back(rowOf(d));
        });
    });
    std::vector<DieRow>* held = rows.release();
    const py::capsule owner(held, [](void* p) { delete static_cast<std::vector<DieRow>*>(p); });
    return py::array(dieType(), {py::ssize_t(held->size())}, {py::ssize_t(sizeof(DieRow))}, held->data(), owner);
}

} // namespace vantle::python
