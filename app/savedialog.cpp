#include "app/savedialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

namespace vantle {

namespace {

// Qt's own dialog keeps its history, sidebar and view in a settings file of
// Qt's (QtProject.conf in the user's configuration folder) and writes it
// whenever a dialog goes away; no option turns that off. The program writes
// nothing but its own files, so Qt's settings of the user scope lead under a
// device, where no folder and no file can ever be made.
void keepQtSettingsNowhere()
{
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
}

} // namespace

QFileDialog* TSaveDialog::makeDialog()
{
    keepQtSettingsNowhere();
    auto* dialog = new QFileDialog(owner_);
    // Qt's own dialog on every platform; the overwrite question is the caller's.
    dialog->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    return dialog;
}

bool TSaveDialog::Execute()
{
    if (!answers_.empty()) {
        const std::optional<std::string> answer = answers_.front();
        answers_.pop_front();
        if (answer) FileName = *answer;
        return answer.has_value();
    }
    if (!dialog_) dialog_ = makeDialog();
    dialog_->setDefaultSuffix(QString::fromStdString(DefaultExt));
    dialog_->setNameFilter(QString::fromStdString(Filter));
    if (!InitialDir.empty()) dialog_->setDirectory(QString::fromStdString(InitialDir));
    if (!FileName.empty()) dialog_->selectFile(QFileInfo(QString::fromStdString(FileName)).fileName());
    if (dialog_->exec() != QDialog::Accepted) return false;
    const QStringList chosen = dialog_->selectedFiles();
    if (chosen.isEmpty()) return false;
    FileName = QDir::toNativeSeparators(chosen.front()).toStdString();
    return true;
}

} // namespace vantle
