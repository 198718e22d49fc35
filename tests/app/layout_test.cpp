// The main window with the fonts this machine has: every text a control can
// show fits its box, and no text runs into another control's text or box.
#include "mainwindow.h"

#include <limits>

#include <QFrame>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>

#include "calc/derivedvalues.h"
#include "engine/waferoutline.h"
#include "platform/numformat.h"
#include "ui/desktopservices.h"
#include "ui/urllabel.h"

using namespace vantle;
using vantle::test::MainWindow;

namespace {

// One text as it is drawn, in the window's coordinates, and the box it must stay in.
struct DrawnText {
    // The control's object name, or a made-up one such as "item 3" for a radio item. The overlap
    // check compares it with object names to leave out the control the text belongs to.
    std::string owner;
    QRect text;
    QRect box;
};

// Testing the length first keeps at() inside the string, so an empty text gives 0 and a text of
// nothing but blanks gives its full length.
int leadingBlanks(const QString& s)
{
    int n = 0;
    while (n < s.size() && s.at(n) == ' ') ++n;
    return n;
}

// Turns each text of the window into a DrawnText, so that one test can compare them whatever kind
// of control draws them. The helpers need the form that start() opens, and they measure with the
// font each control has at the time of the call.
class Layout : public MainWindow {
protected:
    // Moves a rectangle from the coordinates of w to those of the window. The size stays as it is,
    // and w has to lie somewhere inside the form for mapTo to work.
    QRect inForm(const QWidget* w, const QRect& r) const { return r.translated(w->mapTo(form.get(), QPoint(0, 0))); }

    QRect bevel(const char* name) const
    {
        // The lookup is not checked, so the name must be that of a frame in the form. geometry()
        // counts from the parent, which gives window coordinates for a frame placed directly on
        // the form.
        const auto* frame = form->findChild<QFrame*>(name);
        return frame->geometry().adjusted(frame->lineWidth(), frame->lineWidth(), -frame->lineWidth(), -frame->lineWidth());
    }

    // Leading blanks draw nothing: a control may lie over them.
    static QRect inkOf(const QFontMetrics& m, const QRect& line, const QString& text, int flags)
    {
        QRect r = m.boundingRect(line, flags, text);
        const int blanks = leadingBlanks(text);
        // setLeft leaves the right edge where it is, so the rectangle gets narrower by the width
        // of the blanks. A caption of 13 blanks and "[mm]" keeps just the part from the bracket
        // on.
        if (blanks > 0 && (flags & Qt::AlignLeft)) r.setLeft(r.left() + m.horizontalAdvance(text.left(blanks)));
        return r;
    }

    // Measures the label with the caption it has now, so the widest captions have to be set
    // beforehand. Without a box given, the text is held to the label's own geometry.
    DrawnText label(QLabel* l, QRect box = {}) const
    {
        // boundingRect breaks lines only when told to: without this flag a wrapping label would be
        // measured as one long line and seem to run out of its box.
        const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect text = inkOf(l->fontMetrics(), l->contentsRect(), l->text(), flags);
        return {l->objectName().toStdString(), inForm(l, text), box.isNull() ? l->geometry() : box};
    }

    // Picture and text side by side, centred, as the style draws them.
    DrawnText pushButton(QPushButton* b) const
    {
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        option.icon = b->icon();
        option.iconSize = b->iconSize();
        const QRect contents = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
        const QRect text = b->fontMetrics().boundingRect(contents, Qt::AlignCenter | Qt::TextShowMnemonic, b->text());
        // Four pixels stand for the gap between picture and text. A button without an icon still
        // has an icon size, hence the test for a null icon here and for the height.
        const int picture = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        const int width = picture + text.width();
        const int height = std::max(text.height(), b->icon().isNull() ? 0 : b->iconSize().height());
        // QRect::center() rounds down for an even width, and the added 1 makes up for it. Contents
        // from 0 to 99 have their centre at 49; 40 pixels of picture and text then start at 50 -
        // 20 = 30 and end at 69, with 30 free on either side.
        const QRect both(contents.center().x() + 1 - width / 2, contents.center().y() + 1 - height / 2, width, height);
        return {b->objectName().toStdString(), inForm(b, both), inForm(b, contents)};
    }

    // The indicator and the caption of a check box or radio item.
    DrawnText indicatorButton(QAbstractButton* b, QStyle::SubElement contentsElement, QStyle::SubElement indicator,
                              const std::string& name, const QRect& box) const
    {
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        const QRect contents = b->style()->subElementRect(contentsElement, &option, b);
        const QRect mark = b->style()->subElementRect(indicator, &option, b);
        const QRect text = inkOf(b->fontMetrics(), contents, b->text(),
                                 Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic);
        // A radio item comes with the inside of its group as box, and its indicator must lie in
        // there too. A null box means a control that stands alone: its own rectangle serves as the
        // box and the indicator is not tested.
        if (!box.isNull()) {
            EXPECT_TRUE(box.contains(inForm(b, mark))) << name << "'s indicator";
        }
        return {name, inForm(b, text), box.isNull() ? inForm(b, b->rect()) : box};
    }

    // Measures the digits of the given value without putting it into the edit, so no input handler
    // runs and no limit clamps it. The rectangle takes the height of the text area, which leaves
    // the width as what can fail.
    DrawnText spinEdit(TOrvSpinEdit* e, int32_t widest) const
    {
        const QRect area = e->textArea();
        const QString text = QString::number(widest);
        // Every pixel the text touches, the last partly covered one included.
        const QRect drawn(area.left(), area.top(), e->fontMetrics().size(Qt::TextSingleLine, text).width(),
                          area.height());
        return {e->objectName().toStdString(), inForm(e, drawn), inForm(e, area)};
    }

    // The text an edit shows, drawn from the left of its room for text.
    DrawnText lineEdit(QLineEdit* e, const QString& text) const
    {
        // The text goes in before anything is measured, because the edit may change its font to
        // suit a long text. It stays in the edit afterwards.
        e->setText(text);
        QStyleOptionFrame option;
        option.initFrom(e);
        const QRect contents = e->style()->subElementRect(QStyle::SE_LineEditContents, &option, e);
        const QRect area = contents.adjusted(2, 0, -2, 0);
        const QRect drawn(area.left(), area.top(), e->fontMetrics().size(Qt::TextSingleLine, text).width() + 1,
                          area.height());
        return {e->objectName().toStdString(), inForm(e, drawn), inForm(e, area)};
    }

    // Every result label at the widest text the inputs allow.
    void showWidestResults()
    {
        // The field's limit is in millimetres and the sizes below are in micrometres. An edge loss
        // of 0 then leaves the largest usable wafer.
        const int32_t wafer = form->SEWaferSize->MaxValue() * 1000;
        const WaferOutline widestWafer = windowWaferOutline(wafer, 0);
        form->EWS->setCaption(usableSizeText(widestWafer.usableSize));
        form->EWA->setCaption(usableAreaText(widestWafer.usableRadius));
        // One below the 32-bit maximum is 2147483646, a number of ten digits.
        form->LabelOptPoints->setCaption(intToStr(std::numeric_limits<int32_t>::max() - 1));
        form->OffsetCenterXY->setCaption("(" + intToStr(wafer - 1) + "," + intToStr(wafer - 1) + ")");
        // Taken as if each cell of the map held a chip. The cast on the first factor makes the
        // whole product 64-bit.
        const std::string chips = kChipsCaption + intToStr(int64_t(kChipMapSize) * kChipMapSize);
        form->LabelCalcChips->setCaption(chips);
        form->LabelOptChips->setCaption(chips);
    }

    // Labels are taken with the captions they show, so showWidestResults() has to run first. Spin
    // edits are measured at values given here, and the area and ratio edits are filled with their
    // widest texts on the way. A control must be listed once, since a second entry would overlap
    // the first in the pair check.
    std::vector<DrawnText> allTexts() const
    {
        const int32_t wafer = form->SEWaferSize->MaxValue() * 1000;
        std::vector<DrawnText> texts;
        for (TLabel* l : form->findChildren<TLabel*>()) {
            // The two chip counts are held to the inside of the frame around them, not to their
            // own label size.
            if (l == form->LabelCalcChips) texts.push_back(label(l, bevel("Bevel3")));
            else if (l == form->LabelOptChips) texts.push_back(label(l, bevel("Bevel4")));
            else texts.push_back(label(l));
        }
        for (TUrlLabel* l : {form->UrlLabelMail, form->UrlLabelHttp}) texts.push_back(label(l, bevel("Bevel2")));
        for (QPushButton* b : form->findChildren<QPushButton*>()) texts.push_back(pushButton(b));
        texts.push_back(indicatorButton(form->CBHeader, QStyle::SE_CheckBoxContents, QStyle::SE_CheckBoxIndicator,
                                        "CBHeader", {}));
        TRadioGroup* group = form->RadioGroupWaferSize;
        // Below the caption that sits on the frame's top line, inside the frame.
        const QRect inner = group->geometry().adjusted(2, group->fontMetrics().height(), -2, -2);
        for (int i = 0; i < group->itemCount(); ++i)
            texts.push_back(indicatorButton(group->button(i), QStyle::SE_RadioButtonContents,
                                            QStyle::SE_RadioButtonIndicator, "item " + std::to_string(i), inner));
        // The group's title is drawn by the group itself, so its place is worked out by hand: 8
        // pixels from the left and one line of the font high.
        texts.push_back({"Wafer Size",
                         inForm(group, QRect(8, 0, group->fontMetrics().horizontalAdvance(group->title()),
                                             group->fontMetrics().height())),
                         group->geometry()});
        struct Widest { TOrvSpinEdit* edit; int32_t value; };
        const Widest widest[] = {
            {form->SEChipSizeX, wafer}, {form->SEChipSizeY, wafer}, {form->SEStepX, wafer},
            {form->SEStepY, wafer},     {form->SEOffsetX, wafer},   {form->SEOffsetY, wafer},
            {form->SEEdgeloss, edgelossLimit(wafer)}, {form->SEYield, form->SEYield->MaxValue()},
            {form->SEWaferSize, 999999},  // a digit more than allowed, before the field clamps it
        };
        for (const auto& w : widest) texts.push_back(spinEdit(w.edit, w.value));
        // The largest area (a 32-bit product of square micrometres) and ratio (the largest chip size
        // over the smallest) the chip sizes allow.
        texts.push_back(lineEdit(form->EditArea, "2147.484"));
        texts.push_back(lineEdit(form->EditRatio, "3267000.000"));
        for (TGauge* g : form->findChildren<TGauge*>())
            texts.push_back({g->objectName().toStdString(),
                             inForm(g, g->fontMetrics().boundingRect(g->rect(), Qt::AlignCenter, "100%")), g->geometry()});
        return texts;
    }

    // The controls a text must keep off: inputs and commands.
    std::vector<QWidget*> boxedControls() const
    {
        // Only direct children of the form count, as their geometry() is already in window
        // coordinates and can be compared with the texts as it is. The radio items, which lie in
        // their group, drop out this way.
        std::vector<QWidget*> boxes;
        for (QWidget* w : form->findChildren<QWidget*>())
            if (w->parentWidget() == form.get() &&
                (qobject_cast<QLineEdit*>(w) || qobject_cast<QPushButton*>(w) || qobject_cast<QCheckBox*>(w) ||
                 qobject_cast<TGauge*>(w)))
                boxes.push_back(w);
        return boxes;
    }
};

} // namespace

TEST_F(Layout, EveryWidestTextFitsItsBoxAndNoneOverlaps)
{
    start();
    showWidestResults();
    const std::vector<DrawnText> texts = allTexts();
    // Guards the loops below, which would pass without testing anything if the controls were not
    // found.
    ASSERT_GT(texts.size(), 50u);
    for (const DrawnText& t : texts) {
        EXPECT_TRUE(t.box.contains(t.text)) << t.owner << " draws " << t.text.x() << "," << t.text.y() << " "
                                            << t.text.width() << "x" << t.text.height() << " outside its box "
                                            << t.box.x() << "," << t.box.y() << " " << t.box.width() << "x"
                                            << t.box.height();
        EXPECT_TRUE(form->rect().contains(t.text)) << t.owner;
    }
    // Starting j after i takes each pair once and never sets a text against itself: three texts
    // give 0-1, 0-2 and 1-2.
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(texts[i].text.intersects(texts[j].text)) << texts[i].owner << " and " << texts[j].owner;
    for (const DrawnText& t : texts)
        for (const QWidget* w : boxedControls())
            if (w->objectName().toStdString() != t.owner) {
                // A text naturally lies in its own control, so that one is skipped by name. Names
                // like "item 7" match no control, so radio captions are tested against each box.
                EXPECT_FALSE(t.text.intersects(w->geometry()))
                    << t.owner << " runs into " << w->objectName().toStdString();
            }
}

TEST_F(Layout, OtherSizeFieldReadsAsMillimetres)
{
    start();
    QRadioButton* other = form->RadioGroupWaferSize->button(7);
    ASSERT_EQ(other->text(), "             [mm]");
    QStyleOptionButton option;
    option.initFrom(other);
    const QRect contents = other->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, other);
    const QFontMetrics m = other->fontMetrics();
    // The 13 blanks of the caption hold the place of the input field laid over the item, so "[mm]"
    // begins after their width, measured in the item's own font.
    const int mmLeft = inForm(other, contents).left() + m.horizontalAdvance(other->text().left(13));
    const QRect field = form->SEWaferSize->geometry();
    EXPECT_GT(mmLeft, field.right()) << "\"[mm]\" starts under the field";
    EXPECT_LE(mmLeft + m.horizontalAdvance("[mm]"), inForm(other, other->rect()).right());
    // The field lies over the item it stands for, not over its neighbour's caption.
    const QRect item = inForm(other, other->rect());
    // Together with the next line this asks that the item's middle line runs through the field,
    // without fixing an exact height for either.
    EXPECT_LE(field.top(), item.center().y());
    EXPECT_GE(field.bottom(), item.center().y());
}

TEST_F(Layout, WidenedControlsKeepTheirDesignPlaceAndStayInTheFreeSpace)
{
    start();
    // The chip-size and grid inputs take eight digits: wider to the right, up to the next caption.
    for (TOrvSpinEdit* e : {form->SEChipSizeX, form->SEStepX, form->SEOffsetY}) {
        SCOPED_TRACE(e->objectName().toStdString());
        EXPECT_EQ(e->height(), 22);
        EXPECT_GT(e->width(), 57);
    }
    EXPECT_EQ(form->SEChipSizeX->pos(), QPoint(112, 68));
    EXPECT_LT(form->SEChipSizeX->geometry().right(), form->findChild<QLabel*>("Label12")->x());
    EXPECT_LT(form->SEStepX->geometry().right(), form->RadioGroupWaferSize->x());
    EXPECT_EQ(form->SEWaferSize->pos(), QPoint(360, 204));
    EXPECT_GT(form->SEWaferSize->width(), 49) << "six digits";
    // The area and ratio widen up to the next caption, as the chip sizes above them.
    for (QLineEdit* e : {form->EditArea, form->EditRatio}) {
        SCOPED_TRACE(e->objectName().toStdString());
        EXPECT_EQ(e->x(), 112);
        EXPECT_EQ(e->height(), 24);
        EXPECT_LT(e->geometry().right(), form->findChild<QLabel*>("Label9")->x());
    }
    // A ratio that fits keeps the designed face; a long one is narrowed, not cut.
    form->EditRatio->setText("1.000");
    // Taken while a short ratio is shown, as the face to compare with. The long text must change
    // it and the next short one must bring it back, so the order of these steps matters.
    const QFont designed = form->EditRatio->font();
    form->EditRatio->setText("3267000.000");
    EXPECT_NE(form->EditRatio->font(), designed);
    form->EditRatio->setText("2.000");
    EXPECT_EQ(form->EditRatio->font(), designed);
    // A centred label widens about its design centre.
    EXPECT_EQ(form->OffsetCenterXY->geometry().center().x(), QRect(180, 236, 99, 16).center().x());
}

TEST_F(Layout, LinksAreUnderlinedAndReadAsTheAddressTheyOpen)
{
    start();
    for (TUrlLabel* link : {form->UrlLabelMail, form->UrlLabelHttp}) {
        SCOPED_TRACE(link->objectName().toStdString());
        EXPECT_TRUE(link->font().underline());
        EXPECT_EQ(link->FontColor(), QColor(0, 0, 255));
        EXPECT_FALSE(link->text().contains(' '));
    }
    EXPECT_EQ(form->UrlLabelHttp->text(), form->UrlLabelHttp->URL());
    EXPECT_EQ("mailto:" + form->UrlLabelMail->text(), form->UrlLabelMail->URL());

    std::vector<QUrl> opened;
    // The clicks are recorded here instead of opening a browser or a mail program. The recorder
    // refers to the local list, so the previous opener has to be back in place before the test
    // ends.
    const UrlOpener previous = setUrlOpener([&](const QUrl& url) { opened.push_back(url); });
    for (TUrlLabel* link : {form->UrlLabelMail, form->UrlLabelHttp}) {
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
        // Lets an opening that was posted to the event loop arrive while the recorder is still
        // set.
        QCoreApplication::processEvents();
    }
    setUrlOpener(previous);
    EXPECT_EQ(opened, (std::vector<QUrl>{QUrl(form->UrlLabelMail->URL()), QUrl(form->UrlLabelHttp->URL())}));
}
