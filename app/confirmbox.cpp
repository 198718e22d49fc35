/*
 * Asks a yes/no question, taking the front answer of one process-wide queue when there is one and
 * otherwise blocking in a modal message box.
 */
#include "app/confirmbox.h"

#include <QMessageBox>

namespace vantle {

ConfirmationAnswers& confirmationAnswers()
{
    static ConfirmationAnswers answers;
    return answers;
}

bool ConfirmYesNo(const std::string& caption, const std::string& text)
{
    ConfirmationAnswers& given = confirmationAnswers();
    if (!given.answers.empty()) {
        const bool yes = given.answers.front();
        given.answers.pop_front();
        given.asked.push_back(caption + ": " + text);
        return yes;
    }
    // No parent: the box is centred on the screen.
    QMessageBox box(QMessageBox::Question, QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No);
    // Stops Qt from interpreting markup in the text.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    // Escape gives No although Yes is the default button.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace vantle
