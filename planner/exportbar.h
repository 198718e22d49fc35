#pragma once
// The planner's Save menu (the map, the die list, a one-page report) and
// Print, each of the inputs as they are when it is chosen.
#include <functional>
#include <map>
#include <string>

#include <QWidget>

#include "planner/plannerreport.h"
#include "planning/reports.h"

class QPrinter;
class QPushButton;

namespace vantle::planner {

class ExportBar : public QWidget {
    Q_OBJECT
public:
    // What the files show: the count, and the search of the same inputs if any.
    struct Planned {
        PlannerOutcome outcome;  // with a report
        const planning::OptimizeReport* search = nullptr;
    };
    // Raises the message of inputs that give no count.
    using Source = std::function<Planned()>;

    explicit ExportBar(Source source, QWidget* parent = nullptr);

    QPushButton* button(const std::string& name) const { return buttons_.at(name); }
    // As the menu writes them once a name is chosen; a failure raises the file's error.
    void saveMap(const QString& fileName) const;
    void saveDieList(const QString& fileName) const;
    void saveReport(const QString& fileName) const;
    void print(QPrinter& printer) const;

private:
    QPushButton* addButton(const QString& caption, const std::string& name, const QString& tip);
    void askAndSave(const QString& title, const QString& filters, void (ExportBar::*save)(const QString&) const);
    void askAndPrint();

    Source source_;
    std::map<std::string, QPushButton*> buttons_;
};

} // namespace vantle::planner
