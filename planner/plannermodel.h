#pragma once
// The planner's inputs and their latest outcome. Every change of the inputs
// leads to one recount, after the changes made in the same turn of the event
// loop, on a worker thread; an outcome arrives by the recounted signal, and
// only the outcome of the latest inputs is kept.
#include <memory>

#include <QFutureWatcher>
#include <QObject>
#include <QTimer>

#include "planner/plannerreport.h"

namespace vantle::planner {

class PlannerModel : public QObject {
    Q_OBJECT
public:
    explicit PlannerModel(QObject* parent = nullptr);
    ~PlannerModel() override;

    const PlannerInputs& inputs() const { return inputs_; }
    void setInputs(const PlannerInputs& inputs);
    // Nothing before the first recount ends.
    std::shared_ptr<const PlannerOutcome> outcome() const { return outcome_; }
    // Whether the outcome is of the inputs as they are now.
    bool current() const { return outcome_ && outcome_->inputs == inputs_ && !timer_.isActive() && !watcher_.isRunning(); }

signals:
    void recounted();

private:
    void start();
    void finished();

    PlannerInputs inputs_;
    std::shared_ptr<const PlannerOutcome> outcome_;
    QTimer timer_;
    QFutureWatcher<PlannerOutcome> watcher_;
};

} // namespace vantle::planner
