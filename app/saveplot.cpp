// The Save Plot command: the plot window's picture to a GIF file.
#include "app/vantleform.h"

#include <QFileInfo>
#include <QPainter>

#include <optional>

#include "app/confirmbox.h"
#include "app/filepath.h"
#include "app/savedialog.h"
#include "app/stayontop.h"
#include "engine/settings.h"
#include "gif/gifmodel.h"
#include "platform/bitmap.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "plot/waferform.h"

namespace vantle {

namespace {

const std::string kLastDirectoryKey = "Last directory for writing";

// The paint box's pixels as it shows them: its picture over the window's colour.
// A picture of inputs that have changed since is drawn anew first, so that
// the file never holds an old map.
std::unique_ptr<Bitmap> takePicture(TWaferForm& plot)
{
    plot.paintIfInputsChanged();
    const StayOnTop onTop(plot);
    QImage shown(plot.paintBoxSize(), QImage::Format_RGB32);
    shown.fill(plot.palette().color(QPalette::Window));
    QPainter(&shown).drawImage(0, 0, plot.picture());
    return std::make_unique<Bitmap>(Bitmap::fromScreen(shown));
}

bool fileExists(const std::string& fileName) { return QFileInfo(QString::fromStdString(fileName)).isFile(); }

} // namespace

void TVantleForm::BitBtnSavePlotClick()
{
    // There is nothing on the screen to save while the plot is hidden.
    if (!WaferForm || !WaferForm->isVisible()) return;
    std::unique_ptr<Bitmap> picture = takePicture(*WaferForm);
    PlotGif = std::make_shared<TGifFile>();
    PlotGif->AddBitmap(std::move(picture));
    // Saving runs the event loop, where another Save Plot may replace PlotGif
    // and PlotFileName; this save goes on with its own object and name.
    const std::shared_ptr<TGifFile> gif = PlotGif;

    // A settings file that cannot be read was reported at start-up and is left as it is.
    std::optional<std::string> lastDirectory;
    try {
        lastDirectory = settingsToWrite(&IniFile::read).content.readString(kSettingsSection, kLastDirectoryKey, "");
    } catch (const EIniReadError&) {
    }
    SaveDialog->InitialDir = lastDirectory.value_or("");
    if (!SaveDialog->Execute()) return;
    PlotFileName = SaveDialog->FileName;
    const std::string fileName = PlotFileName;
    if (!fileExists(fileName) || ConfirmYesNo("Confirm", "File " + fileName + " already exists, overwrite?"))
        gif->SaveToFile(fileName);
    if (!lastDirectory) return;
    // Read again: the settings may have been saved while the plot was.
    SettingsToWrite settings = settingsToWrite();
    settings.content.writeString(kSettingsSection, kLastDirectoryKey, extractFilePath(fileName));
    settings.file.write(settings.content);
}

} // namespace vantle
