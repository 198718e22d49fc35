// The planner window on an X server of its own under a window manager, at its
// default size, at the scale factor the process was started with: every text
// whole in its widget and no two texts over each other.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>


#include "planner/plannerwindow.h"
#include "tempfolder.h"
#include "xsession.h"

using namespace vantle;

namespace {

struct Text {
    std::string owner;
    QRect box;    // where it is drawn, in window coordinates
    int needed;   // its width
    int width;    // the room it has
};

// An ampersand marks the shortcut letter and is not drawn, so it must not count towards the width:
// "&Save" is measured as "Save".
QString shown(const QString& caption) { return QString(caption).remove('&'); }

std::vector<Text> textsOf(const QWidget& window)
{
    std::vector<Text> texts;
    const auto add = [&](const QWidget* w, const QString& text, QRect room) {
        if (!w->isVisible() || text.isEmpty()) return;
        const QFontMetrics m = w->fontMetrics();
        const QRect box(w->mapTo(&window, room.topLeft()), room.size());
        texts.push_back({w->objectName().toStdString() + " \"" + text.toStdString() + "\"",
                         QRect(box.topLeft(), QSize(std::min(box.width(), m.horizontalAdvance(text)), m.height())),
                         m.horizontalAdvance(text), room.width()});
        EXPECT_GE(room.height(), m.height()) << texts.back().owner << " is cut at the bottom";
    };
    // Wrapped labels are left out, because their text may take several lines and its width on one
    // line says nothing about the fit.
    for (const QLabel* l : window.findChildren<QLabel*>())
        if (!l->wordWrap()) add(l, shown(l->text()), l->contentsRect());
    for (const QLineEdit* e : window.findChildren<QLineEdit*>()) {
        const QRect inner = e->rect().adjusted(4, 2, -4, -2);
        // An empty field is measured with a "0", as add would otherwise skip it and its height and
        // place would go unchecked.
        add(e, e->text().isEmpty() ? QStringLiteral("0") : e->text(), inner);
    }
    for (const QGroupBox* g : window.findChildren<QGroupBox*>())
        add(g, g->title(), QRect(0, 0, g->width(), g->fontMetrics().height()));
    return texts;
}

class PlannerFit : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        wmHome = new test::TempFolder;
        wm = new test::ChildProcess({"openbox", "--sm-disable"}, {"HOME=" + wmHome->path().string()});
        bool framed = false;
        // Tries for up to 40 times 250 ms, or 10 s, with a new window each time. A frame shows as
        // a frame geometry larger than the window itself.
        for (int attempt = 0; attempt < 40 && !framed; ++attempt) {
            QWidget probe;
            probe.resize(100, 100);
            probe.show();
            framed = QTest::qWaitFor([&] { return probe.frameGeometry().size() != probe.size(); }, 250);
        }
        ASSERT_TRUE(framed) << "no window manager framed a window";
    }
    static void TearDownTestSuite()
    {
        // The window manager goes first, because its HOME is the folder deleted next.
        delete wm;
        delete wmHome;
    }
    static inline test::TempFolder* wmHome = nullptr;
    static inline test::ChildProcess* wm = nullptr;
};

} // namespace

TEST_F(PlannerFit, EveryTextIsWholeAndNoneOverlapsAtTheDefaultSize)
{
    planner::PlannerInputs in;
    // Long numbers and both flats are set to make the texts wide, so that a tight layout shows.
    in.defects = planning::DefectYield{planning::YieldModel::NegativeBinomial, 0.25L, 2};
    in.waferCost = 123456.78L;
    in.targetGoodDies = 1000000;
    in.keepout = Keepout::Flat;
    in.keepoutUm = 57500;
    in.secondaryFlat = Flat{37500, Side::Left};
    planner::PlannerWindow window(in);
    window.resize(window.sizeHint());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.model().current(); }, 5000));
    QTest::qWait(100);
    const std::vector<Text> texts = textsOf(window);
    // Guards against passing because few or no texts were found.
    ASSERT_GT(texts.size(), 40u);
    for (const Text& t : texts) EXPECT_LE(t.needed, t.width) << t.owner << " is cut";
    // Starting at i + 1 compares each pair once and no text with itself.
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(texts[i].box.intersects(texts[j].box)) << texts[i].owner << " and " << texts[j].owner;
}
