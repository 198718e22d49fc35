/*
 * Lists every die of a layout and hands the records to Python as a NumPy structured array without
 * copying them. dieArray gathers DieRow values in plain C++ first, then describes their memory
 * with dieType and ties its lifetime to the array. NumPy reads the struct's bytes directly, so
 * DieRow, rowOf and dieType must change together.
 */
#include "python/diearray.h"

#include <cstddef>
#include <memory>
#include <optional>

#include "cli/commands.h"
#include "planning/dielist.h"
#include "planning/fields.h"
#include "planning/piecerunner.h"
#include "python/interruptible.h"

namespace py = pybind11;

namespace vantle::python {

namespace {

// Must match the "<U7" in dieType: NumPy stores four bytes per character, as char32_t does, and
// needs no terminator.
constexpr size_t kStatusLength = 7;  // "partial"

struct DieRow {
    int32_t column, row;
    char32_t status[kStatusLength];
    double centerXMm, centerYMm, leftMm, bottomMm, rightMm, topMm;
    int32_t fieldColumn, fieldRow, inFieldColumn, inFieldRow;  // in the array with a field only
};

// Takes half micrometres, so 3000 becomes 1.5 mm.
double millimetres(int64_t halves) { return double(halves) / 2000.0; }

DieRow rowOf(const planning::Die& d, const std::optional<planning::ExposureField>& field)
{
    DieRow r{d.column, d.row, {}, millimetres(d.centreX()), millimetres(d.centreY()), millimetres(d.left),
             millimetres(d.bottom), millimetres(d.right), millimetres(d.top), 0, 0, 0, 0};
    const std::u32string_view status = d.whole ? U"whole" : U"partial";
    // Copies no terminator; the zeros set above pad "whole" to seven characters, and NumPy drops
    // them on reading.
    status.copy(r.status, kStatusLength);
    if (field) {
        const planning::FieldPlace p = planning::fieldPlace(*field, d.column, d.row);
        r.fieldColumn = p.fieldColumn;
        r.fieldRow = p.fieldRow;
        r.inFieldColumn = p.inFieldColumn;
        r.inFieldRow = p.inFieldRow;
    }
    return r;
}

py::dtype dieType(bool field)
{
    py::list names, formats, offsets;
    const auto add = [&](const char* name, const char* format, size_t offset) {
        names.append(name);
        formats.append(format);
        offsets.append(offset);
    };
    add("column", "<i4", offsetof(DieRow, column));
    add("row", "<i4", offsetof(DieRow, row));
    add("status", "<U7", offsetof(DieRow, status));
    add("centerXMm", "<f8", offsetof(DieRow, centerXMm));
    add("centerYMm", "<f8", offsetof(DieRow, centerYMm));
    add("leftMm", "<f8", offsetof(DieRow, leftMm));
    add("bottomMm", "<f8", offsetof(DieRow, bottomMm));
    add("rightMm", "<f8", offsetof(DieRow, rightMm));
    add("topMm", "<f8", offsetof(DieRow, topMm));
    if (field) {
        add("fieldColumn", "<i4", offsetof(DieRow, fieldColumn));
        add("fieldRow", "<i4", offsetof(DieRow, fieldRow));
        add("inFieldColumn", "<i4", offsetof(DieRow, inFieldColumn));
        add("inFieldRow", "<i4", offsetof(DieRow, inFieldRow));
    }
    py::dict recordLayout;
    recordLayout["names"] = names;
    recordLayout["formats"] = formats;
    recordLayout["offsets"] = offsets;
    // The full struct size, so that records stay in step even when the four field columns are left
    // unnamed.
    recordLayout["itemsize"] = sizeof(DieRow);
    return py::dtype::from_args(recordLayout);
}

} // namespace

py::array dieArray(const std::vector<std::string>& args)
{
    auto rows = std::make_unique<std::vector<DieRow>>();
    bool field = false;
    interruptibleVoid([&](std::stop_token stop) {
        const planning::Layout layout = cli::diesLayout(args);
        field = layout.field.has_value();
        planning::forEachDie(layout, [&](const planning::Die& d) {
            // Asked at every die, so a long list can stop midway; the unique_ptr frees the rows
            // gathered so far when the exception leaves dieArray.
            if (stop.stop_requested()) throw planning::SearchCancelled();
            rows->push_back(rowOf(d, layout.field));
        });
    });
    // The capsule takes over the vector and deletes it once no array refers to it. The array
    // points into the vector's storage, so nothing may be added from here on.
    std::vector<DieRow>* held = rows.release();
    const py::capsule owner(held, [](void* p) { delete static_cast<std::vector<DieRow>*>(p); });
    return py::array(dieType(field), {py::ssize_t(held->size())}, {py::ssize_t(sizeof(DieRow))}, held->data(), owner);
}

} // namespace vantle::python
