/*
 * Recounts the plan on a worker thread when the inputs change, one recount at a time, and keeps
 * the latest outcome.
 */
#include "planner/plannermodel.h"

#include <QtConcurrent/QtConcurrentRun>

namespace vantle::planner {

PlannerModel::PlannerModel(QObject* parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    // Fires once control is back in the event loop, so several setInputs calls in a row cause one
    // recount.
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &PlannerModel::start);
    connect(&watcher_, &QFutureWatcher<PlannerOutcome>::finished, this, &PlannerModel::finished);
    timer_.start();
}

PlannerModel::~PlannerModel() { watcher_.waitForFinished(); }

void PlannerModel::setInputs(const PlannerInputs& inputs)
{
    if (inputs == inputs_) return;
    inputs_ = inputs;
    // A recount under way is let finish; the latest inputs follow it.
    if (!watcher_.isRunning()) timer_.start();
}

void PlannerModel::start()
{
    watcher_.setFuture(QtConcurrent::run(plan, inputs_));
}

void PlannerModel::finished()
{
    outcome_ = std::make_shared<const PlannerOutcome>(watcher_.result());
    // The inputs changed during the recount, so another follows.
    if (outcome_->inputs != inputs_) timer_.start();
    emit recounted();
}

} // namespace vantle::planner
