#pragma once
// The best-offset search of the planner's inputs: Find best offset with its
// progress and Cancel, the first best and the robust offset, the placements
// side by side and Apply. A search under way stops when the inputs change in
// more than the grid's placement; a result of other inputs stays, greyed.
#include <map>
#include <memory>
#include <string>

#include <QGroupBox>

#include "planner/offsetsearcher.h"
#include "planner/plannerinputs.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace vantle::planner {

class SearchPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit SearchPanel(QWidget* parent = nullptr);

    // The inputs as they are now, and whether they give a count to search.
    void setInputs(const PlannerInputs& inputs, bool searchable);

    OffsetSearcher& searcher() { return searcher_; }
    QPushButton* button(const std::string& name) const { return buttons_.at(name); }
    QProgressBar* progress() const { return progress_; }
    QString state() const;
    QString text(const std::string& caption) const;
    QTableWidget* placements() const { return placements_; }
    const std::shared_ptr<const planning::OptimizeReport>& searched() const { return searched_; }
    // The result shown is of the inputs as they are.
    bool current() const;

signals:
    // Apply best or robust: the placement's offsets as the corner offsets.
    void applied(const PlannerInputs& inputs);
    // The result of the inputs as they are, or none.
    void plateauShown(std::shared_ptr<const planning::OptimizeReport> search);

private:
    QPushButton* addButton(const QString& caption, const std::string& name, const QString& tip);
    QTableWidget* makeTable();
    void start();
    void cancel(const QString& why);
    void found(const planning::OptimizeReport& report);
    void apply(planning::Placement placement);
    void showState();

    OffsetSearcher searcher_;
    std::map<std::string, QPushButton*> buttons_;
    std::map<std::string, QLabel*> results_;
    QProgressBar* progress_ = nullptr;
    QLabel* state_ = nullptr;
    QTableWidget* placements_ = nullptr;
    std::shared_ptr<const planning::OptimizeReport> searched_;
    PlannerInputs inputs_;
    bool searchable_ = false;
    PlannerInputs searchedInputs_;  // of the search under way or of searched_
};

} // namespace vantle::planner
