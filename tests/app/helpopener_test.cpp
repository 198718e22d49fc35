#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

#include "app/helpopener.h"
#include "platform/apppath.h"
#include "platform/errors.h"
#include "tempfolder.h"
#include "textfile.h"

using namespace vantle;
namespace fs = std::filesystem;

namespace {

class DesktopRecorder : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> opened;
    Q_INVOKABLE void open(const QUrl& url) { opened.push_back(url); }
};

// An installed program (prefix/bin/vantle with prefix/share/vantle) and a
// working directory of the user's elsewhere.
class HelpDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(bin());
        fs::create_directories(data());
        fs::create_directories(work());
        setExecutablePathForTesting((bin() / "vantle").string());
        previousDir_ = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(work().string()));
    }
    void TearDown() override
    {
        QDir::setCurrent(previousDir_);
        setExecutablePathForTesting("");
        QDesktopServices::unsetUrlHandler("file");
    }

    fs::path bin() const { return folder.path() / "prefix" / "bin"; }
    fs::path data() const { return folder.path() / "prefix" / "share" / "vantle"; }
    fs::path work() const { return folder.path() / "work"; }
    static void place(const fs::path& dir) { test::writeFile(dir / "vantle.rtf", "{\\rtf1 help}"); }
    static QString q(const fs::path& p) { return QString::fromStdString(p.string()); }

    test::TempFolder folder;

private:
    QString previousDir_;
};

TEST_F(HelpDocument, TheWorkingDirectoryComesFirstThenTheInstalledOneThenTheOneBesideTheProgram)
{
    EXPECT_EQ(locateHelpDocument(), QString()) << "nowhere";
    place(bin());
    EXPECT_EQ(locateHelpDocument(), q(bin() / "vantle.rtf"));
    place(data());
    EXPECT_EQ(locateHelpDocument(), q(data() / "vantle.rtf"));
    place(work());
    EXPECT_EQ(locateHelpDocument(), q(work() / "vantle.rtf"));
    fs::create_directory(folder.path() / "other");
    QDir::setCurrent(q(folder.path() / "other"));
    EXPECT_EQ(locateHelpDocument(), q(data() / "vantle.rtf"));
}

TEST_F(HelpDocument, IsHandedToTheDesktopAsAFile)
{
    place(data());
    DesktopRecorder desktop;
    QDesktopServices::setUrlHandler("file", &desktop, "open");
    openHelpDocument();
    openHelpDocument();
    const QUrl installed = QUrl::fromLocalFile(q(data() / "vantle.rtf"));
    EXPECT_EQ(desktop.opened, (std::vector<QUrl>{installed, installed}));
}

TEST_F(HelpDocument, AMissingDocumentOrNoProgramForItIsReportedByName)
{
    try {
        openHelpDocument();
        ADD_FAILURE() << "no document";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "Cannot find the help document vantle.rtf");
    }
    // Without a GUI application the desktop has no program for any file.
    place(bin());
    try {
        openHelpDocument();
        ADD_FAILURE() << "no program";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "No program can open the help document " + (bin() / "vantle.rtf").string());
    }
}

} // namespace

#include "helpopener_test.moc"
