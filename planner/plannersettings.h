#pragma once
// The planner's inputs in the [Planner] section of the settings file, each
// under a key of its own; the section is the planner's alone, and the
// window's own load and save keep it as it is.
#include <string>

#include "planner/plannerinputs.h"
#include "platform/inicontent.h"

namespace vantle::planner {

inline constexpr const char* kPlannerSection = "Planner";

// A missing or unreadable key keeps the value of `defaults`.
PlannerInputs readPlannerInputs(const IniContent& content, PlannerInputs defaults = {});
void writePlannerInputs(IniContent& content, const PlannerInputs& inputs);

// The same with a settings file; a file that cannot be read gives the defaults.
PlannerInputs loadPlannerInputs(const std::string& fileName, PlannerInputs defaults = {});
// Into the program's settings file, in one write; a failed write raises the file's error.
void savePlannerInputs(const PlannerInputs& inputs);

// Texts of the planner's choices, as the file and the window name them.
const char* alignmentName(planning::Alignment a);
const char* keepoutName(Keepout k);

} // namespace vantle::planner
