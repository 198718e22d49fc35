/*
 * Turns a JSON layout table into child widgets of a form. buildForm reads the table, sets up the
 * window itself, then sends each entry through createControl to the factory for its kind and
 * applies the properties that the kinds share. Each widget is filed by name in the returned
 * components, and those with a tab number are collected. Steps that need the finished set come
 * after the loop: the focus chain with its shared accelerators, then the radio captions that other
 * controls cover. A bad file, colour or kind raises an Exception, which ends the build.
 */
#include "app/formlayout.h"

#include <algorithm>
#include <vector>

#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/accelerators.h"
#include "app/radiogroup.h"
#include "app/tlabel.h"
#include "platform/designfont.h"
#include "ui/fittingedit.h"
#include "ui/gauge.h"
#include "ui/orvspinedit.h"
#include "ui/urllabel.h"

namespace vantle {

namespace {

// What the factories share during one buildForm call. It refers to the form without owning it; the
// form in turn owns the controls, which are created as its children. pictureFolder ends in its
// slash, so a picture's name is appended as it is.
struct Context {
    QWidget& form;
    QString pictureFolder;
};

// A missing key arrives here as an empty name and raises like an unknown one, so optional colours
// must be tested for before the call.
QColor namedColor(const QWidget& form, const QString& name)
{
    if (name == "navy") return {0, 0, 128};
    if (name == "red") return {255, 0, 0};
    if (name == "blue") return {0, 0, 255};
    if (name == "black") return {0, 0, 0};
    if (name == "windowText") return form.palette().color(QPalette::WindowText);
    throw Exception("Unknown colour " + name.toStdString() + " in the window layout");
}

// The fallback counts only when the entry has no font at all. A font that names just some fields
// takes the defaults below for the rest: {"bold": true} gives MS Sans Serif, 11 pixels, bold. The
// factories pass a default FontDesign, so a control without a font does not take over the form's.
FontDesign fontDesign(const QJsonObject& o, const FontDesign& fallback)
{
    if (!o.contains("font")) return fallback;
    const QJsonObject f = o["font"].toObject();
    FontDesign design;
    design.face = f["face"].toString("MS Sans Serif").toStdString();
    design.pixelSize = f["size"].toInt(11);
    design.bold = f["bold"].toBool(false);
    design.underline = f["underline"].toBool(false);
    return design;
}

Qt::Alignment alignment(const QJsonObject& o)
{
    const QString a = o["align"].toString("left");
    const Qt::Alignment h = a == "center" ? Qt::AlignHCenter : a == "right" ? Qt::AlignRight : Qt::AlignLeft;
    return h | Qt::AlignTop;
}

QIcon picture(const Context& c, const QJsonObject& o, const char* key)
{
    return QIcon(c.pictureFolder + o[key].toString());
}

// The array holds left, top, width and height, not two corners. Missing elements read as 0.
QRect rectOf(const QJsonValue& v)
{
    const QJsonArray b = v.toArray();
    return {b[0].toInt(), b[1].toInt(), b[2].toInt(), b[3].toInt()};
}

// An installed face may still run wider than the designed one where a text
// can grow (a count, a large input): such a control widens into the free
// space the design leaves around it, its "room", and never past it. A
// centred control widens about its centre, any other to the right.
QRect widenWithin(QRect box, int extra, const QJsonObject& o, bool centred)
{
    if (extra <= 0 || !o.contains("room")) return box;
    const QRect room = rectOf(o["room"]);
    if (centred) {
        // Half the extra, rounded up so that an odd pixel is not lost, but no more than the
        // tighter side allows, which keeps the centre in place. A box over 100 to 149 in a room
        // over 90 to 169, with 31 extra, could take 16 a side; the left has only 10 free, so it
        // becomes 90 to 159.
        const int each = std::min({(extra + 1) / 2, box.left() - room.left(), room.right() - box.right()});
        return box.adjusted(-std::max(each, 0), 0, std::max(each, 0), 0);
    }
    // The early return leaves extra above 0 here, as std::clamp needs its upper bound not below
    // its lower one. A room that ends before the box adds nothing.
    return box.adjusted(0, 0, std::clamp(room.right() - box.right(), 0, extra), 0);
}

// The widest text a control shows: its caption, or what the layout names.
QString widestText(const QJsonObject& o)
{
    return o.contains("widest") ? o["widest"].toString() : o["caption"].toString();
}

// Works in two ways: "bounds" gives a fixed box that may widen, "at" gives only a corner and the
// caption sets the size. Both measure in the label's font, which must be set before the call.
void placeLabel(TLabel* label, const QJsonObject& o)
{
    label->setAlignment(alignment(o));
    label->setWordWrap(o["wordWrap"].toBool(false));
    if (o.contains("bounds")) {
        label->setAutoSize(false);
        label->setCaption(o["caption"].toString());
        QRect box = rectOf(o["bounds"]);
        // The width of the widest text on one line. With a box of 60 and a text of 75, the box
        // asks for 15 more; if the room grants only 5, the text still exceeds 65 and the layout's
        // word wrap stays in force.
        const int needed = TLabel::textSize(label->font(), widestText(o)).width();
        box = widenWithin(box, needed - box.width(), o, label->alignment() & Qt::AlignHCenter);
        // Widened to its one line, a caption no longer needs to wrap.
        if (needed <= box.width()) label->setWordWrap(false);
        label->setGeometry(box);
    } else {
        // Auto-sized from the design caption: a right-aligned label keeps the
        // right edge its design caption gave it.
        const QJsonArray at = o["at"].toArray();
        label->setAutoSize(false);
        label->setText(o["caption"].toString());
        label->setGeometry(QRect(QPoint(at[0].toInt(), at[1].toInt()), TLabel::textSize(label->font(), label->text())));
        label->setAutoSize(true);
    }
}

QWidget* createLabel(const Context& c, const QJsonObject& o)
{
    auto* label = new TLabel(&c.form);
    if (o.contains("color")) label->setFontColor(namedColor(c.form, o["color"].toString()));
    label->setFont(designFont(fontDesign(o, {})));
    placeLabel(label, o);
    return label;
}

// The link's own underline and colour stay unless the layout names them.
QWidget* createUrlLabel(const Context& c, const QJsonObject& o)
{
    auto* label = new TUrlLabel(&c.form);
    FontDesign design = fontDesign(o, {});
    // fontDesign reads a missing underline as false, which would strip the link's own, so the key
    // is read again with the label's present underline as the default.
    design.underline = o["font"].toObject()["underline"].toBool(label->font().underline());
    label->setFont(designFont(design));
    label->setText(o["caption"].toString());
    label->setURL(o["url"].toString());
    label->setAlignment(alignment(o));
    label->setWordWrap(o["wordWrap"].toBool(false));
    return label;
}

QWidget* createBevel(const Context& c, const QJsonObject& o)
{
    auto* frame = new QFrame(&c.form);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(o["shape"].toString() == "raised" ? QFrame::Raised : QFrame::Sunken);
    frame->setLineWidth(1);
    return frame;
}

QWidget* createImage(const Context& c, const QJsonObject& o)
{
    auto* image = new QLabel(&c.form);
    // The picture is drawn unscaled, centred in the bounds that buildForm sets.
    image->setPixmap(QPixmap(c.pictureFolder + o["picture"].toString()));
    image->setAlignment(Qt::AlignCenter);
    return image;
}

QWidget* createSpinEdit(const Context& c, const QJsonObject& o)
{
    auto* edit = new TOrvSpinEdit(&c.form);
    edit->setFont(designFont(fontDesign(o, {})));
    edit->setMinValue(o["min"].toInt());
    edit->setMaxValue(o["max"].toInt());
    edit->setValue(o["value"].toInt());
    const QRect box = rectOf(o["bounds"]);
    // The design box goes on first because textArea is read from the control at that size. If a
    // box of 50 leaves 32 for text and the widest text needs 40, the control asks for 8 more and
    // becomes 58 wide, room permitting.
    edit->setGeometry(box);
    const int needed = TLabel::textSize(edit->font(), widestText(o)).width();
    edit->setGeometry(widenWithin(box, needed - edit->textArea().width(), o, false));
    return edit;
}

// A number longer than the widest the design makes room for is drawn in
// narrower, then smaller type, down to this size, rather than cut.
constexpr int kSmallestFittedSize = 9;

QWidget* createEdit(const Context& c, const QJsonObject& o)
{
    auto* edit = new TFittingEdit(&c.form);
    const FontDesign design = fontDesign(o, {});
    edit->setFont(designFont(design));
    const QRect box = rectOf(o["bounds"]);
    edit->setGeometry(box);
    const int needed = edit->fontMetrics().horizontalAdvance(widestText(o));
    edit->setGeometry(widenWithin(box, needed - edit->textRoom(), o, false));
    // The design font comes first, then its narrow form from the design size downwards. A design
    // of 11 pixels gives four fonts: the design's, then narrow 11, 10 and 9. A design below the
    // smallest size gives only its own.
    std::vector<QFont> fonts{designFont(design)};
    for (int size = design.pixelSize; size >= kSmallestFittedSize; --size)
        fonts.push_back(narrowDesignFont(design, size));
    edit->setFonts(std::move(fonts));
    edit->setText(o["caption"].toString());
    return edit;
}

QWidget* createButton(const Context& c, const QJsonObject& o)
{
    auto* button = new QPushButton(o["caption"].toString(), &c.form);
    button->setFont(designFont(fontDesign(o, {})));
    if (o.contains("glyph")) {
        const QIcon icon = picture(c, o, "glyph");
        button->setIcon(icon);
        // Shows the glyph at its own size instead of the style's icon size; 16 by 16 stands in
        // when the icon reports no size.
        const QSize glyph = icon.availableSizes().value(0, QSize(16, 16));
        button->setIconSize(glyph);
    }
    // In a dialog, Enter would press an auto-default button that has the focus.
    button->setAutoDefault(false);
    return button;
}

QWidget* createCheckBox(const Context& c, const QJsonObject& o)
{
    auto* box = new QCheckBox(o["caption"].toString(), &c.form);
    box->setFont(designFont(fontDesign(o, {})));
    box->setChecked(o["checked"].toBool(false));
    return box;
}

QWidget* createRadioGroup(const Context& c, const QJsonObject& o)
{
    auto* group = new TRadioGroup(&c.form);
    group->setFont(designFont(fontDesign(o, {})));
    group->setTitle(o["caption"].toString());
    QStringList items;
    for (const auto& item : o["items"].toArray()) items << item.toString();
    group->setItems(items);
    // Must follow setItems, which clears the selection; an index beyond the present items would
    // also become -1. Without the key no item is checked.
    group->setItemIndex(o["itemIndex"].toInt(-1));
    return group;
}

QWidget* createGauge(const Context& c, const QJsonObject& o)
{
    auto* gauge = new TGauge(&c.form);
    gauge->setFont(designFont(fontDesign(o, {})));
    gauge->setBorder(o["border"].toBool(true));
    // All three colours are required: namedColor raises for one the layout leaves out.
    gauge->setForeColor(namedColor(c.form, o["foreColor"].toString()));
    gauge->setBackColor(namedColor(c.form, o["backColor"].toString()));
    gauge->setTextColor(namedColor(c.form, o["textColor"].toString()));
    gauge->setProgress(0);
    return gauge;
}

QWidget* createControl(const Context& c, const QJsonObject& o)
{
    using Factory = QWidget* (*)(const Context&, const QJsonObject&);
    // Built once, on the first call. A new kind of control needs its factory entered here, under
    // the exact spelling the layout uses.
    static const std::map<QString, Factory> factories = {
        {"label", createLabel},       {"urllabel", createUrlLabel}, {"bevel", createBevel},
        {"image", createImage},       {"spinedit", createSpinEdit}, {"edit", createEdit},
        {"button", createButton},     {"checkbox", createCheckBox}, {"radiogroup", createRadioGroup},
        {"gauge", createGauge},
    };
    const auto it = factories.find(o["kind"].toString());
    if (it == factories.end())
        throw Exception("Unknown control kind " + o["kind"].toString().toStdString() + " in the window layout");
    return it->second(c, o);
}

// The controls that take the focus, in the design's tab order; a radio
// group takes it through its items.
void applyTabOrder(std::vector<std::pair<int, QWidget*>> tabbed)
{
    // Tab numbers should differ, since std::sort promises no order among equal ones.
    std::sort(tabbed.begin(), tabbed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QWidget*> chain;
    for (const auto& [tab, widget] : tabbed) {
        if (auto* group = qobject_cast<TRadioGroup*>(widget)) {
            // Every item joins the chain, although the group keeps a single tab stop, so that the
            // items' accelerators are seen below as well.
            for (int i = 0; i < group->itemCount(); ++i) chain.push_back(group->button(i));
        } else {
            widget->setFocusPolicy(Qt::StrongFocus);
            chain.push_back(widget);
        }
    }
    for (size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
    shareAccelerators(chain);
}

// A control laid over a radio item's blanks ("covers": [group, item]) leaves
// the rest of the item's caption visible to its right.
void uncoverCaptions(const QJsonArray& controls, const FormComponents& components)
{
    constexpr int kGap = 2;
    for (const auto& value : controls) {
        const QJsonObject o = value.toObject();
        if (!o.contains("covers")) continue;
        const QJsonArray covers = o["covers"].toArray();
        auto* group = components.get<TRadioGroup>(covers[0].toString().toStdString());
        const QWidget* cover = components.get<QWidget>(o["name"].toString().toStdString());
        // Both widgets are children of the form, so subtracting the group's left edge gives a
        // position inside the group. A cover at 100, 40 wide, has its right() at 139; with the gap
        // the caption may start at 142, or 52 in a group at 90.
        group->uncoverAfterBlanks(covers[1].toInt(), cover->geometry().right() + 1 + kGap - group->x());
    }
}

// The control that has the focus shows its frame from the start, not only
// once the keyboard has moved the focus. Showing a window clears that mark,
// so it is set as the window is shown.
class FocusFrameFromTheStart : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The cast holds because the filter is installed only on the form. Returning false lets
        // the window handle the event as usual.
        if (event->type() == QEvent::Show) static_cast<QWidget*>(watched)->setAttribute(Qt::WA_KeyboardFocusChange);
        return false;
    }
};

QJsonObject readLayout(const QString& layout)
{
    QFile file(layout);
    if (!file.open(QIODevice::ReadOnly)) throw Exception("Window layout " + layout.toStdString() + " not found");
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    // A syntax error shows as a null document, with the reason in error.
    if (doc.isNull()) throw Exception("Window layout " + layout.toStdString() + ": " + error.errorString().toStdString());
    return doc.object();
}

} // namespace

// The components hold plain pointers to widgets the form owns, so they are good only while the
// form lives. Of two controls with one name, the later is the one found.
FormComponents buildForm(QWidget& form, const QString& layout)
{
    const QJsonObject root = readLayout(layout);
    // ":/vantle/vantleform.json" gives ":/vantle/"; a name without a slash gives an empty folder.
    const Context c{form, layout.left(layout.lastIndexOf('/') + 1)};

    const QJsonObject f = root["form"].toObject();
    form.setWindowTitle(f["caption"].toString());
    form.setFont(designFont(fontDesign(f, {})));
    if (f.contains("icon")) form.setWindowIcon(QIcon(c.pictureFolder + f["icon"].toString()));
    const QJsonArray client = f["clientSize"].toArray();
    // The controls have absolute positions, so the window cannot be resized.
    form.setFixedSize(client[0].toInt(), client[1].toInt());

    FormComponents components;
    std::vector<std::pair<int, QWidget*>> tabbed;
    for (const auto& value : root["controls"].toArray()) {
        const QJsonObject o = value.toObject();
        QWidget* w = createControl(c, o);
        w->setObjectName(o["name"].toString());
        // Labels and edits place themselves, within their room.
        if (o.contains("bounds") && !qobject_cast<TLabel*>(w) && !qobject_cast<QLineEdit*>(w))
            w->setGeometry(rectOf(o["bounds"]));
        // A word-wrapped link label is auto-sized: as high as its lines.
        if (auto* link = qobject_cast<TUrlLabel*>(w); link && link->wordWrap())
            link->resize(link->width(), link->heightForWidth(link->width()));
        if (o.contains("hint")) w->setToolTip(o["hint"].toString());
        w->setEnabled(o["enabled"].toBool(true));
        if (o.contains("tab")) tabbed.emplace_back(o["tab"].toInt(), w);
        else w->setFocusPolicy(Qt::NoFocus);
        components.add(o["name"].toString().toStdString(), w);
    }
    applyTabOrder(std::move(tabbed));
    form.installEventFilter(new FocusFrameFromTheStart(&form));
    // Comes after the loop because a cover may be listed before its group, and because it needs
    // the cover's final, possibly widened, box.
    uncoverCaptions(root["controls"].toArray(), components);
    return components;
}

} // namespace vantle
