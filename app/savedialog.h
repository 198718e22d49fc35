#pragma once
// The save-file dialog of the platform, one instance reused: it keeps the
// last chosen name and offers it again.
#include <deque>
#include <optional>
#include <string>

#include <QFileDialog>
#include <QPointer>

class QWidget;

namespace vantle {

class TSaveDialog {
public:
    explicit TSaveDialog(QWidget* owner) : owner_(owner) {}
    TSaveDialog(const TSaveDialog&) = delete;
    TSaveDialog& operator=(const TSaveDialog&) = delete;

    std::string DefaultExt;  // without the dot
    std::string Filter;      // as Qt writes it: "Description (*.ext)"
    std::string InitialDir;  // empty: the platform chooses
    std::string FileName;    // the last chosen, with native separators

    // False when the user cancels; FileName then stays as it was.
    bool Execute();

    // The next Execute gives this answer without showing the dialog: a file
    // name, or nullopt for Cancel. Tests use it instead of the modal window.
    void answerNext(std::optional<std::string> fileName) { answers_.push_back(std::move(fileName)); }
    int answersPending() const { return int(answers_.size()); }

    // The real dialog, made by the first Execute that shows it.
    QFileDialog* dialog() const { return dialog_; }

private:
    QFileDialog* makeDialog();

    QWidget* owner_;
    QPointer<QFileDialog> dialog_;
    std::deque<std::optional<std::string>> answers_;
};

} // namespace vantle
