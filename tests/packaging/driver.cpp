// Plays a user inside the installed program, for the install test: loaded by
// Qt as a generic plugin (QT_QPA_GENERIC_PLUGINS=vantledriver), it waits for
// the main window and runs the steps of VANTLE_DRIVE, separated by ';':
//   show NAME        prints NAME=<text of the input>
//   type NAME TEXT   replaces the input's text, as typing does
//   click NAME       clicks the button
//   wait NAME        waits up to 10 s for the window NAME and prints
//                    "window NAME: <title>: <first line of its text>"
// Every message box is printed ("box TEXT") and closed.
#include <cstdio>

#include <QAbstractButton>
#include <QApplication>
#include <QGenericPlugin>
#include <QLineEdit>
#include <QMessageBox>
#include <QTextEdit>
#include <QTest>
#include <QTimer>

namespace {

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

class Driver : public QObject {
    Q_OBJECT
public:
    Driver()
    {
        // Boxes have a timer of their own: a step whose box runs a modal loop
        // is still inside the start timer's slot, and Qt does not fire a
        // timer again while its slot runs.
        connect(&boxes_, &QTimer::timeout, this, &Driver::closeBox);
        connect(&start_, &QTimer::timeout, this, &Driver::startOnMainWindow);
        boxes_.start(20);
        start_.start(20);
    }

private:
    void closeBox()
    {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            say("box " + box->text());
            box->accept();
        }
    }

    void startOnMainWindow()
    {
        if (QApplication::activeModalWidget()) return;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->findChild<QWidget*>("ButtonCalc")) {
                start_.stop();
                run(window);
                return;
            }
    }

    void run(QWidget* window)
    {
        const QStringList steps = qEnvironmentVariable("VANTLE_DRIVE").split(';', Qt::SkipEmptyParts);
        for (const QString& step : steps) {
            const QStringList words = step.trimmed().split(' ');
            if (words[0] == "wait" && words.size() == 2) {
                waitForWindow(words[1]);
                continue;
            }
            QWidget* target = words.size() > 1 ? window->findChild<QWidget*>(words[1]) : nullptr;
            if (!target) {
                say("no such step or control: " + step);
                continue;
            }
            auto* edit = qobject_cast<QLineEdit*>(target);
            auto* button = qobject_cast<QAbstractButton*>(target);
            if (words[0] == "show" && edit) say(words[1] + "=" + edit->text());
            else if (words[0] == "type" && edit && words.size() > 2) {
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, words[2]);
            }
            else if (words[0] == "click" && button) button->click();
            else say("cannot: " + step);
        }
    }

    static void waitForWindow(const QString& name)
    {
        QWidget* found = nullptr;
        (void)QTest::qWaitFor([&] {  // found tells the outcome
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->isVisible() && window->objectName() == name) found = window;
            return found != nullptr;
        }, 10000);
        if (!found) {
            say("no window " + name);
            return;
        }
        const auto* text = qobject_cast<QTextEdit*>(found);
        say("window " + name + ": " + found->windowTitle() + ": " +
            (text ? text->toPlainText().section('\n', 0, 0) : QString()));
    }

    QTimer boxes_;
    QTimer start_;
};

class DriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "driver.json")
public:
    QObject* create(const QString&, const QString&) override { return new Driver; }
};

} // namespace

#include "driver.moc"
