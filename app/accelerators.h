#pragma once
// Alt+letter shared by several buttons ("Ca&lculate", "Write to &Log"): the
// design's toolkit clicks the first enabled one in the tab order, where Qt
// would only move the focus between them.
#include <vector>

class QWidget;

namespace vantle {

// The form's controls in tab order; buttons among them that share an
// accelerator are clicked as the design's toolkit does.
void shareAccelerators(const std::vector<QWidget*>& tabOrder);

} // namespace vantle
