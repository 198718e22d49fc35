#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <QCoreApplication>
#include <QDir>

#include "app/helpopener.h"
#include "tempfolder.h"

using namespace vantle;

namespace {

std::string waitForFile(const std::filesystem::path& path)
{
    for (int i = 0; i < 400 && !std::filesystem::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// The opener starts its program and returns at once: the program here waits
// for a file that the test writes only after the opener has returned.
TEST(HelpOpener, StartsTheProgramWithTheDocumentAndDoesNotWait)
{
    int argc = 1;
    char name[] = "helpopener";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    test::TempFolder folder;
    const auto go = folder.path() / "go";
    const auto seen = folder.path() / "seen";
    const auto script = folder.path() / "opener.sh";
    std::ofstream(script) << "#!/bin/sh\n"
                          << "i=0; while [ ! -e '" << go.string() << "' ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n"
                          << "[ -e '" << go.string() << "' ] && echo \"$1\" > '" << seen.string() << ".tmp'\n"
                          << "mv '" << seen.string() << ".tmp' '" << seen.string() << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);

    const QString previousDir = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(folder.path().string()));
    const DocumentOpener previous = setDocumentOpener(detachedOpener(QString::fromStdString(script.string())));
    openDocument(kHelpDocument);
    std::ofstream(go) << "go";
    setDocumentOpener(previous);
    QDir::setCurrent(previousDir);

    EXPECT_EQ(waitForFile(seen), (folder.path() / "vantle.rtf").string() + "\n");
}

TEST(HelpOpener, IsReplaceable)
{
    QString opened;
    const DocumentOpener previous = setDocumentOpener([&](const QString& document) { opened = document; });
    openDocument(kHelpDocument);
    EXPECT_EQ(opened, "vantle.rtf");
    setDocumentOpener(previous);
}
