#pragma once
// The planner window: every input of a planning count beside its results and
// its map, recounted as the inputs change. It holds no arithmetic: the
// fields' texts go to the model, the model's outcome to the labels and the map.
#include <map>
#include <string>

#include <QPointer>
#include <QWidget>

#include "planner/inputtexts.h"
#include "planner/plannermodel.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTableWidget;

namespace vantle::planner {

class ExportBar;
class MapWidget;
class SearchPanel;

class PlannerWindow : public QWidget {
    Q_OBJECT
public:
    explicit PlannerWindow(const PlannerInputs& inputs, QWidget* parent = nullptr);

    PlannerModel& model() { return model_; }
    MapWidget* map() const { return map_; }
    // The field that takes an option ("--chip" the die's X size), for the tests too.
    QLineEdit* field(const std::string& name) const { return fields_.at(name); }
    QComboBox* choice(const std::string& name) const { return choices_.at(name); }
    QCheckBox* fullShotsOnly() const { return fullShots_; }
    QString resultText(const std::string& caption) const;
    QString message() const;
    QString hoverText() const;
    QString hint() const;

    SearchPanel* search() const { return search_; }
    ExportBar* exports() const { return exports_; }

    void setInputs(const PlannerInputs& inputs);
    QSize sizeHint() const override;

    // The one planner window, opened or raised, from the window's inputs and
    // the planner's own in the settings file.
    static PlannerWindow* open(const TCalcState& state);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* makeInputs();
    QWidget* makeResults();
    void showSearchable();
    PlannerOutcome outcomeNow() const;
    QLineEdit* addField(QFormLayout* form, const QString& caption, const std::string& name, const QString& unit,
                        const QString& tip);
    QComboBox* addChoice(QFormLayout* form, const QString& caption, const std::string& name, const QStringList& items,
                         const QString& tip);
    InputTexts texts() const;
    void putTexts(const InputTexts& texts);
    void inputsEdited();
    void updateEnabling();
    void showOutcome();
    void showHint(QWidget* focused);

    PlannerModel model_;
    QWidget* side_ = nullptr;  // the inputs and results
    std::map<std::string, QLineEdit*> fields_;
    std::map<std::string, QComboBox*> choices_;
    std::map<std::string, QLabel*> results_;
    QCheckBox* fullShots_ = nullptr;
    QLabel* hint_ = nullptr;  // the unit and range of the input that has the focus
    QLabel* message_ = nullptr;
    QLabel* hover_ = nullptr;
    MapWidget* map_ = nullptr;
    QString editError_;  // a text that gives no number

    SearchPanel* search_ = nullptr;
    ExportBar* exports_ = nullptr;
    bool putting_ = false;
};

} // namespace vantle::planner
