/*
 * Tests a number field with up and down buttons, as text, as a value and as a control that has
 * focus. The fixture counts change notices and starts with the focus on a neighbouring line edit,
 * so that entering and leaving the field are steps a test takes itself. Many tests set limits and
 * text first and reset the counter just before the action they measure. Errors and beeps are read
 * from the recorder, and the repeat of a held button is run by advancing the manual clock instead
 * of waiting.
 */
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "fixtures.h"
#include "manualclock.h"
#include "platform/errors.h"
#include "recorders.h"
#include "ui/orvspinedit.h"

using namespace vantle;

namespace {

class SpinEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(300, 100);
        edit = new TOrvSpinEdit(&window);
        edit->setGeometry(10, 10, 57, 22);
        other = new QLineEdit(&window);
        other->setGeometry(100, 10, 80, 22);
        edit->OnChange = [this] { ++changes; };
        test::showActive(window);
        // Leaves the field without focus, so a later focus(edit) is a true entry.
        test::focus(other);
    }

    // Setting limits does not correct the text already shown.
    void limits(int32_t lo, int32_t hi)
    {
        edit->setMinValue(lo);
        edit->setMaxValue(hi);
    }

    TTimerSpeedButton* up() const { return edit->SpinButton()->UpButton(); }
    TTimerSpeedButton* down() const { return edit->SpinButton()->DownButton(); }

    // The menu is taken from the active popup, and the result is null if none opened. The caller
    // closes it.
    QMenu* openContextMenu()
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(edit, &event);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    // Looks entries up by object name, so the result does not depend on their captions. Null if
    // there is no such entry.
    static QAction* action(QMenu* menu, const QString& name)
    {
        for (QAction* a : menu->actions())
            if (a->objectName() == name) return a;
        return nullptr;
    }

    // Comes before the window, so the clock is installed before the field is built and is restored
    // after the window has gone.
    test::ManualClock clock;
    test::AppRecorder app;
    QWidget window;
    TOrvSpinEdit* edit = nullptr;
    QLineEdit* other = nullptr;
    int changes = 0;
};

TEST_F(SpinEdit, StartsAtZeroWithUnitStepAndEqualLimits)
{
    EXPECT_EQ(edit->text(), "0");
    EXPECT_EQ(edit->Increment(), 1);
    EXPECT_TRUE(edit->EditorEnabled());
    EXPECT_EQ(edit->MinValue(), 0);
    EXPECT_EQ(edit->MaxValue(), 0);
}

// Equal limits mean no limit, even 7..7, which lets 3 through. With inverted limits the lower one
// is tested first: for 10..5, 7 is below 10 and becomes 10, while 20 passes that test and is cut
// to 5.
TEST_F(SpinEdit, WritingValueClampsAndChangesOnlyWhenTheTextDoes)
{
    struct Case { int32_t lo, hi, written; const char* shown; };
    const Case cases[] = {
        {10, 32670, 5, "10"},      {10, 32670, 40000, "32670"}, {10, 32670, 100, "100"},
        {0, 0, 40000, "40000"},    {0, 0, -7, "-7"},            {7, 7, 3, "3"},
        {10, 5, 7, "10"},          {10, 5, 20, "5"},            {10, 5, 3, "10"},
        {INT_MIN, INT_MAX, INT_MIN, "-2147483648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi << " <- " << c.written);
        limits(c.lo, c.hi);
        // A text that no case shows makes the first write a real change. The count is taken after
        // it, so this line does not add to the result.
        edit->setText("x");
        const int before = changes;
        edit->setValue(c.written);
        EXPECT_EQ(edit->text(), c.shown);
        EXPECT_EQ(changes, before + 1);
        edit->setValue(c.written);
        EXPECT_EQ(changes, before + 1) << "same text again";
    }
}

// Leading blanks, a sign or a $ for hexadecimal are understood. Trailing blanks, fractions, a sign
// before $ and decimals beyond 32 bits give MinValue, here 10. Hexadecimal fills the 32 bits, so
// $FFFFFFFF reads as -1. Numbers that can be read are not clamped: -42 and 40000 come back
// although they lie outside the limits.
TEST_F(SpinEdit, ReadingValueFollowsTheNumberGrammarElseMinValue)
{
    limits(10, 32670);
    struct Case { const char* text; int32_t value; };
    const Case cases[] = {
        {"", 10},        {"+", 10},          {"-", 10},       {"12 ", 10},      {"1.5", 10},
        {"1,5", 10},     {"abc", 10},        {"$", 10},       {"-$1F", 10},     {"2147483648", 10},
        {"  42", 42},    {"+42", 42},        {"-42", -42},    {"40000", 40000}, {"$1F", 31},
        {"$FFFFFFFF", -1}, {"-2147483648", INT_MIN},
    };
    for (const Case& c : cases) {
        edit->setText(c.text);
        EXPECT_EQ(edit->Value(), c.value) << '"' << c.text << '"';
        EXPECT_EQ(edit->text(), c.text) << "reading leaves the text";
    }
}

TEST_F(SpinEdit, TypedNumberStaysUntilFocusLeavesThenClampsWithOneChange)
{
    limits(10, 32670);
    edit->setValue(100);
    std::vector<QString> textAtExit;
    // Keeps the text of every call, so the comparison below also proves that OnExit ran once.
    edit->OnExit = [&] { textAtExit.push_back(edit->text()); };
    test::focus(edit);
    EXPECT_EQ(edit->selectedText(), "100") << "keyboard entry selects all";
    changes = 0;
    // The first digit replaces the selected 100, so the text grows from 4 to 40000 in five
    // changes.
    QTest::keyClicks(edit, "40000");
    EXPECT_EQ(edit->text(), "40000");
    EXPECT_EQ(edit->Value(), 40000);
    EXPECT_EQ(changes, 5) << "one change per typed character";

    test::focus(other);
    EXPECT_EQ(edit->text(), "32670");
    EXPECT_EQ(changes, 6);
    EXPECT_EQ(textAtExit, std::vector<QString>{"40000"}) << "OnExit runs before the clamp";
}

// Value() would give 10 for the first three texts, yet leaving must not write that fallback into
// the field. 500 is within the limits and needs no correction.
TEST_F(SpinEdit, LeavingLeavesNonNumbersAndInRangeValuesAlone)
{
    limits(10, 32670);
    for (const char* text : {"", "-", "1.5", "500"}) {
        edit->setText(text);
        test::focus(edit);
        changes = 0;
        test::focus(other);
        EXPECT_EQ(edit->text(), text);
        EXPECT_EQ(changes, 0);
    }
}

// Gives the same results as writing the value: 7 is below 10 and becomes 10, 20 is above 5 and
// becomes 5.
TEST_F(SpinEdit, InvertedLimitsClampOnLeavingAsWhenWriting)
{
    limits(10, 5);
    edit->setText("7");
    test::focus(edit);
    test::focus(other);
    EXPECT_EQ(edit->text(), "10");
    edit->setText("20");
    test::focus(edit);
    test::focus(other);
    EXPECT_EQ(edit->text(), "5");
}

// The old 100 stays although the limits are now 20..50. The step up would lead to 101 and is
// clamped to 50, so a click on the upper button lowers the number, in one change.
TEST_F(SpinEdit, NewLimitsApplyOnlyAtTheNextStep)
{
    limits(10, 32670);
    edit->setValue(100);
    changes = 0;
    edit->setMaxValue(50);
    edit->setMinValue(20);
    EXPECT_EQ(edit->text(), "100");
    EXPECT_EQ(changes, 0);
    QTest::mouseClick(up(), Qt::LeftButton);
    EXPECT_EQ(edit->text(), "50");
    EXPECT_EQ(changes, 1);
}

// The text runs 105, 100, 95, 100, 95, one change for each of the five steps, whether by key or by
// button.
TEST_F(SpinEdit, ButtonsAndArrowKeysStepByIncrement)
{
    limits(0, 1000);
    edit->setValue(100);
    edit->setIncrement(5);
    test::focus(edit);
    changes = 0;
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->text(), "105");
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(edit->text(), "95");
    QTest::mouseClick(up(), Qt::LeftButton);
    EXPECT_EQ(edit->text(), "100");
    QTest::mouseClick(down(), Qt::LeftButton);
    EXPECT_EQ(edit->text(), "95");
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(app.beeps, 0);
}

// The clamped result is the text already shown, and writing the same text counts as no change.
TEST_F(SpinEdit, UpAtMaxValueFiresNothing)
{
    limits(10, 32670);
    edit->setValue(32670);
    changes = 0;
    QTest::mouseClick(up(), Qt::LeftButton);
    test::focus(edit);
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->text(), "32670");
    EXPECT_EQ(changes, 0);
}

TEST_F(SpinEdit, StepWhileReadOnlyBeepsAndChangesNothing)
{
    limits(0, 1000);
    edit->setValue(100);
    edit->setReadOnly(true);
    changes = 0;
    QTest::mouseClick(up(), Qt::LeftButton);
    test::focus(edit);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(edit->text(), "100");
    EXPECT_EQ(changes, 0);
    // One beep for the button and one for the key.
    EXPECT_EQ(app.beeps, 2);
}

// The limits are still equal, so nothing clamps the number and the step itself runs out of range,
// once at either end. The error arrives at the recorder instead of being thrown out of the
// simulated click or key.
TEST_F(SpinEdit, StepPastThe32BitRangeRaisesOverflowAndKeepsTheText)
{
    edit->setValue(INT_MAX);
    changes = 0;
    QTest::mouseClick(up(), Qt::LeftButton);
    EXPECT_EQ(edit->text(), "2147483647");
    edit->setValue(INT_MIN);
    changes = 0;
    test::focus(edit);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(edit->text(), "-2147483648");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(app.errors, (std::vector<std::string>{"Integer overflow", "Integer overflow"}));
}

// A step begins in an event handler, where no caller could catch the error, so it goes to the
// display. setValue has a caller and throws to it. In both cases the new text is already in place
// and stays.
TEST_F(SpinEdit, ErrorInOnChangeDuringAStepReachesTheErrorDisplay)
{
    limits(0, 1000);
    edit->setValue(100);
    edit->OnChange = [] { throw Exception("Handler failed"); };
    QTest::mouseClick(up(), Qt::LeftButton);
    EXPECT_EQ(app.errors, std::vector<std::string>{"Handler failed"});
    EXPECT_EQ(edit->text(), "101") << "the step had changed the text before its handler failed";

    // The error reaches whoever set the value.
    EXPECT_THROW(edit->setValue(5), Exception);
    EXPECT_EQ(edit->text(), "5");
}

TEST_F(SpinEdit, KeyFilterTakesSignsDigitsAndTheDecimalSeparator)
{
    // Holds the current default locale, which is shared by the whole process and must be put back
    // at the end.
    const QLocale saved;
    struct Case { QLocale locale; const char* accepted; const char* refused; };
    const Case cases[] = {
        {QLocale::c(), "+-0123456789.", "a ,$x"},
        {QLocale(QLocale::German, QLocale::Germany), "+-0123456789,", "a .$x"},
    };
    for (const Case& c : cases) {
        // The field was built before this change, so the separator has to be looked up later than
        // its construction.
        QLocale::setDefault(c.locale);
        test::focus(edit);
        edit->setText("");
        app.beeps = 0;
        QTest::keyClicks(edit, c.accepted);
        // The filter judges single characters: the whole string is no valid number, yet it is
        // accepted as typed.
        EXPECT_EQ(edit->text(), c.accepted);
        EXPECT_EQ(app.beeps, 0);
        QTest::keyClicks(edit, c.refused);
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClick(edit, Qt::Key_Enter);
        EXPECT_EQ(edit->text(), c.accepted);
        // Five refused characters plus Return and Enter make seven beeps.
        EXPECT_EQ(app.beeps, int(strlen(c.refused)) + 2);
    }
    QLocale::setDefault(saved);
}

// Backspace, character 8, edits the text and so goes when the editor is disabled. The other
// control characters accepted here stay, even 22, which Ctrl+V sends: the next test shows that the
// paste itself is dropped. Carriage return, 13, is refused either way.
TEST_F(SpinEdit, AcceptsCharKeepsOnlyNonEditingControlCharactersWhenEditorIsDisabled)
{
    struct Case { char16_t ch; bool enabled, disabled; };
    const Case cases[] = {
        {'5', true, false}, {'-', true, false}, {'+', true, false}, {8, true, false},
        {3, true, true},    {22, true, true},   {27, true, true},   {1, true, true},
        {13, false, false}, {'A', false, false}, {' ', false, false}, {127, false, false},
    };
    for (const Case& c : cases) {
        edit->setEditorEnabled(true);
        EXPECT_EQ(edit->AcceptsChar(QChar(c.ch)), c.enabled) << int(c.ch);
        edit->setEditorEnabled(false);
        EXPECT_EQ(edit->AcceptsChar(QChar(c.ch)), c.disabled) << int(c.ch);
    }
}

TEST_F(SpinEdit, DisabledEditorRefusesDigitsBackspacePasteAndDeleteButSteps)
{
    limits(0, 1000);
    edit->setValue(100);
    edit->setEditorEnabled(false);
    // A digit would pass the key filter, so a refusal is due to the disabled editor.
    QGuiApplication::clipboard()->setText("7");
    test::focus(edit);
    changes = 0;

    QTest::keyClick(edit, Qt::Key_5);
    // Puts the cursor behind the text, where Backspace would have a character to remove.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(app.beeps, 2);
    // With everything selected, paste, cut and delete would each alter the text if they got
    // through.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), "100");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(app.beeps, 2) << "paste, cut and delete are dropped silently";

    QMenu* menu = openContextMenu();
    ASSERT_NE(menu, nullptr);
    for (const char* name : {"edit-paste", "edit-cut", "edit-delete"}) {
        ASSERT_NE(action(menu, name), nullptr) << name;
        EXPECT_FALSE(action(menu, name)->isEnabled()) << name;
    }
    EXPECT_TRUE(action(menu, "edit-copy")->isEnabled());
    menu->close();

    QTest::keyClick(edit, Qt::Key_Up);
    QTest::mouseClick(up(), Qt::LeftButton);
    QTest::mouseClick(down(), Qt::LeftButton);
    // Stepping still works: 100 goes to 101, 102 and back to 101, in three changes.
    EXPECT_EQ(edit->text(), "101");
    EXPECT_EQ(changes, 3);
}

// The key filter would refuse the x, but pasted text does not pass through it. Entering by
// keyboard has selected the initial 0, so the paste replaces it and leaves 7x, not 07x.
TEST_F(SpinEdit, PastingAndCuttingChangeTheTextWhenTheEditorIsEnabled)
{
    QGuiApplication::clipboard()->setText("7x");
    test::focus(edit);
    changes = 0;
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "7x") << "pasting brings any text";
    EXPECT_EQ(changes, 1);

    edit->selectAll();
    QMenu* menu = openContextMenu();
    ASSERT_NE(menu, nullptr);
    action(menu, "edit-cut")->trigger();
    menu->close();
    EXPECT_EQ(edit->text(), "");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "7x");
}

// How the focus arrives decides the selection: Tab selects 123, a click into the text or on a
// button does not. The click on the button also makes its step, hence 124.
TEST_F(SpinEdit, KeyboardEntrySelectsAllButMouseEntryDoesNot)
{
    edit->setValue(123);
    test::focus(edit, Qt::TabFocusReason);
    EXPECT_EQ(edit->selectedText(), "123");
    test::focus(other);
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_FALSE(edit->hasSelectedText());
    test::focus(other);
    QTest::mouseClick(up(), Qt::LeftButton);
    EXPECT_TRUE(edit->hasFocus()) << "a press on the buttons focuses the edit";
    EXPECT_FALSE(edit->hasSelectedText());
    EXPECT_EQ(edit->text(), "124");
}

TEST_F(SpinEdit, HeightNeverGoesBelowMinimumAndButtonsSitInsideTheRightEdge)
{
    QFont font = edit->font();
    // A size in pixels keeps the metrics independent of the screen's resolution.
    font.setPixelSize(11);
    edit->setFont(font);
    const QFontMetrics metrics(font);
    EXPECT_GE(edit->MinimumHeight(), metrics.height() + metrics.height() / 4 + 6);

    edit->resize(57, 5);
    EXPECT_EQ(edit->height(), edit->MinimumHeight());

    // The font's own minimum may exceed 22, so the expected positions are worked out from
    // whichever is larger.
    const int height = std::max(22, edit->MinimumHeight());
    edit->resize(57, height);
    TSpinButton* pair = edit->SpinButton();
    // At a height of 22 the pair starts at x 39 and is 17 high, split into 8 rows and 10 rows that
    // overlap by one.
    EXPECT_EQ(pair->geometry(), QRect(57 - 15 - 3, 2, 15, height - 5));
    const int upHeight = (height - 5) / 2;
    EXPECT_EQ(pair->UpButton()->geometry(), QRect(0, 0, 15, upHeight));
    EXPECT_EQ(pair->DownButton()->geometry(), QRect(0, upHeight - 1, 15, height - 5 - upHeight + 1));
    EXPECT_EQ(edit->textMargins().right(), 17);

    edit->setCtl3D(false);
    // Without the 3D frame the pair moves right to x 43 and grows by two rows.
    EXPECT_EQ(pair->geometry(), QRect(57 - 15 + 1, 2, 15, height - 3));
}

TEST_F(SpinEdit, HoldingTheUpHalfRepeatsAfter400MsThenEvery100MsAndOnceMoreOnRelease)
{
    using std::chrono::milliseconds;
    limits(0, 32670);
    std::vector<milliseconds> steps;
    // Records the clock's time at every step. SetUp does not advance the clock, so the press
    // happens at 0 ms.
    edit->OnChange = [&] { steps.push_back(clock.sinceStart()); };
    QTest::mousePress(up(), Qt::LeftButton);
    clock.advance(milliseconds(1050));
    QTest::mouseRelease(up(), Qt::LeftButton);

    std::vector<milliseconds> expected;
    // Ticks fall at 400, 500 and so on to 1000, which makes seven. The release at 1050 adds the
    // eighth, and from 0 the value reaches 8.
    for (int ms = 400; ms <= 1000; ms += 100) expected.push_back(milliseconds(ms));
    expected.push_back(milliseconds(1050));
    EXPECT_EQ(steps, expected) << "seven while held, one more on release";
    EXPECT_EQ(edit->Value(), int32_t(steps.size()));

    // A repeat still running would tick three more times, at 1100, 1200 and 1300 ms.
    clock.advance(milliseconds(250));
    EXPECT_EQ(steps.size(), expected.size()) << "the release stops the repeat";
}

TEST_F(SpinEdit, ErrorDuringTheRepeatStopsIt)
{
    limits(0, 1000);
    int steps = 0;
    edit->OnChange = [&] {
        ++steps;
        throw Exception("Handler failed");
    };
    QTest::mousePress(up(), Qt::LeftButton);
    // Long enough for ticks at 400, 500, 600 and 700 ms, but the error in the first one ends the
    // repeat.
    clock.advance(std::chrono::milliseconds(750));
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(app.errors.size(), 1u);
    EXPECT_FALSE(up()->RepeatTimer()->isActive());
    QTest::mouseRelease(up(), Qt::LeftButton);
    EXPECT_EQ(steps, 2) << "the release still clicks";
    EXPECT_EQ(app.errors.size(), 2u);
    // Both steps had changed the text before their handler threw, so the count goes from 0 to 2.
    EXPECT_EQ(edit->text(), "2");
}

} // namespace
