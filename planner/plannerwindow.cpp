/*
 * Builds the window's widgets and keeps them in step with the model. An edit of a field or box
 * runs inputsEdited(), which reads the widgets into texts, turns those into inputs and hands them
 * to the model; the model's signal later brings the outcome back to labels, map and search panel.
 * Inputs set from code take the same path: putTexts() fills the widgets and then runs the edit
 * step once. Widgets are found by name or caption in maps, and several boxes' indexes double as
 * enum values, so the order of their items matters.
 */
#include "planner/plannerwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include "engine/settings.h"
#include "engine/wafersizes.h"
#include "planner/exportbar.h"
#include "planner/mapwidget.h"
#include "planner/plannersettings.h"
#include "planner/resulttexts.h"
#include "planner/searchpanel.h"
#include "planning/layoutinputs.h"
#include "planning/lengthtext.h"
#include "platform/application.h"

namespace vantle::planner {

namespace {

// The order of the model box's items. updateEnabling() takes the last entry for the negative
// binomial, the one model with a cluster field, so a new model goes before it.
constexpr planning::YieldModel kModels[] = {planning::YieldModel::Poisson, planning::YieldModel::Murphy,
                                            planning::YieldModel::Seeds, planning::YieldModel::Moore,
                                            planning::YieldModel::NegativeBinomial};

// After the keep-outs' own items.
constexpr int kStandardFlatItem = 3;

QString q(const std::string& text) { return QString::fromStdString(text); }

// A QPointer turns null when its window is destroyed, so after a closed window has deleted itself
// open() sees none and builds another.
QPointer<PlannerWindow>& theWindow()
{
    static QPointer<PlannerWindow> window;
    return window;
}

} // namespace

PlannerWindow::PlannerWindow(const PlannerInputs& inputs, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(tr("Vantle Planner"));
    auto* splitter = new QSplitter(this);
    auto* side = side_ = new QWidget;
    auto* sideLayout = new QHBoxLayout(side);
    auto* inputsColumn = new QVBoxLayout;
    inputsColumn->addWidget(makeInputs());
    hint_ = new QLabel;
    hint_->setWordWrap(true);
    inputsColumn->addWidget(hint_);
    message_ = new QLabel;
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    inputsColumn->addWidget(message_);
    inputsColumn->addStretch();
    auto* resultsColumn = new QVBoxLayout;
    resultsColumn->addWidget(makeResults());
    search_ = new SearchPanel;
    resultsColumn->addWidget(search_);
    resultsColumn->addStretch();
    sideLayout->addLayout(inputsColumn);
    sideLayout->addLayout(resultsColumn);
    auto* scroll = new QScrollArea;
    scroll->setWidget(side);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMinimumWidth(side->minimumSizeHint().width() + 24);

    auto* mapSide = new QWidget;
    auto* mapLayout = new QVBoxLayout(mapSide);
    map_ = new MapWidget;
    hover_ = new QLabel;
    hover_->setWordWrap(true);
    hover_->setMinimumHeight(hover_->fontMetrics().lineSpacing() * 2);
    mapLayout->addWidget(map_, 1);
    mapLayout->addWidget(hover_);
    // Each call takes the outcome and the search of that moment; outcomeNow() throws on inputs
    // that give no report, and a search that is not current goes as null.
    exports_ = new ExportBar([this] {
        return ExportBar::Planned{outcomeNow(), search_->current() ? search_->searched().get() : nullptr};
    });
    mapLayout->addWidget(exports_);
    splitter->addWidget(scroll);
    splitter->addWidget(mapSide);
    splitter->setStretchFactor(1, 1);
    // The inputs and results whole where the window has room, squeezed where it has not.
    splitter->setSizes({side->sizeHint().width() + 24, sizeHint().width() - side->sizeHint().width()});
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(splitter);

    connect(map_, &MapWidget::hovered, hover_, &QLabel::setText);
    // The signal covers the whole application; showHint() sorts out widgets of other windows.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { showHint(now); });
    connect(&model_, &PlannerModel::recounted, this, [this] {
        guarded([&] {
            showOutcome();
            showSearchable();
        });
    });
    connect(search_, &SearchPanel::applied, this, [this](const PlannerInputs& in) { guarded([&] { setInputs(in); }); });
    connect(search_, &SearchPanel::plateauShown, map_, &MapWidget::showPlateau);
    // Comes last: it writes to the fields and ends in showOutcome() and showSearchable(), which
    // need map_, search_ and the result labels.
    setInputs(inputs);
}

QSize PlannerWindow::sizeHint() const
{
    // Every input shown where the screen has room; open() keeps the window on the screen.
    const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
    // The margins count as zero when the constructor calls this, as the window has no layout yet.
    // A side column 900 high with margins of 9 gives 918; one of 500 gives 760.
    return {1280, std::max(760, side_->sizeHint().height() + margins.top() + margins.bottom())};
}

// Makes one labelled row and registers the edit under its name, by which texts(), putTexts() and
// updateEnabling() find it; a name that was not registered makes at() throw there.
QLineEdit* PlannerWindow::addField(QFormLayout* form, const QString& caption, const std::string& name,
                                   const QString& unit, const QString& tip)
{
    auto* edit = new QLineEdit;
    edit->setToolTip(tip);
    auto* row = new QHBoxLayout;
    row->addWidget(edit, 1);
    auto* unitLabel = new QLabel(unit);
    // The fields line up whatever their unit.
    unitLabel->setMinimumWidth(unitLabel->fontMetrics().horizontalAdvance(tr("good dies")));
    unitLabel->setToolTip(tip);
    row->addWidget(unitLabel);
    auto* label = new QLabel(caption);
    label->setBuddy(edit);
    form->addRow(label, row);
    fields_[name] = edit;
    connect(edit, &QLineEdit::textChanged, this, [this] { guarded([&] { inputsEdited(); }); });
    return edit;
}

QComboBox* PlannerWindow::addChoice(QFormLayout* form, const QString& caption, const std::string& name,
                                    const QStringList& items, const QString& tip)
{
    auto* box = new QComboBox;
    box->addItems(items);
    box->setToolTip(tip);
    auto* label = new QLabel(caption);
    label->setBuddy(box);
    form->addRow(label, box);
    choices_[name] = box;
    connect(box, &QComboBox::currentIndexChanged, this, [this] { guarded([&] { inputsEdited(); }); });
    return box;
}

QWidget* PlannerWindow::makeInputs()
{
    auto* group = new QGroupBox(tr("Inputs"));
    auto* form = new QFormLayout(group);
    QStringList sizes;
    // kOtherWaferSizeItem comes after the standard sizes, so stopping below it keeps the
    // dereference to indexes that have a size.
    for (int k = 0; k < kOtherWaferSizeItem; ++k) sizes << q(planning::millimetreText(*standardWaferSize(k)));
    auto* wafer = addChoice(form, tr("&Wafer (mm)"), "wafer", sizes, tr("Wafer diameter, a standard size or any other, 1 to 32670 mm"));
    // The wafer is both a box and a field: a size is picked from the list or typed. The line edit
    // exists once the box is editable, so it is registered after this, and its own signal is
    // needed since typing need not change the index.
    wafer->setEditable(true);
    // Enter would otherwise add the typed size to the list.
    wafer->setInsertPolicy(QComboBox::NoInsert);
    fields_["wafer"] = wafer->lineEdit();
    connect(wafer->lineEdit(), &QLineEdit::textChanged, this, [this] { guarded([&] { inputsEdited(); }); });
    addField(form, tr("&Edge loss"), "edge", tr("mm"), tr("Edge exclusion from the rim, 0 to the radius, mm"));
    addField(form, tr("&Die width"), "dieX", tr("um"), tr("Die size in X, 10 um to the wafer diameter"));
    addField(form, tr("Die &height"), "dieY", tr("um"), tr("Die size in Y, 10 um to the wafer diameter"));
    addField(form, tr("&Scribe X"), "scribeX", tr("um"), tr("Scribe lane between columns, 0 to 32670 um"));
    addField(form, tr("Scri&be Y"), "scribeY", tr("um"), tr("Scribe lane between rows, 0 to 32670 um"));
    const QStringList alignments{tr("corner"), tr("die"), tr("street")};
    const QString aligned = tr("corner: the grid at the offset; die: a die centred on the wafer; street: a street on it");
    addChoice(form, tr("&Alignment X"), "alignment", alignments, aligned);
    addField(form, tr("Offset &X"), "offsetX", tr("um"), tr("Grid offset in X with the corner alignment, 0 to the pitch"));
    addChoice(form, tr("Alig&nment Y"), "alignmentY", alignments, aligned);
    addField(form, tr("Offset &Y"), "offsetY", tr("um"), tr("Grid offset in Y with the corner alignment, 0 to the pitch"));
    // The first three items follow Keepout; the fourth is kStandardFlatItem, which has no enum
    // value of its own.
    addChoice(form, tr("&Keep-out"), "keepout", {tr("none"), tr("flat"), tr("notch keep-out"), tr("standard flat")},
              tr("A flat at the side of its angle, or a notch's keep-out zone at the V notch's side (without "
                 "one at the bottom); the standard flat: the SEMI length of the wafer size (50.8 to 150 mm)"));
    addField(form, tr("Keep-out &length"), "keepoutLength", tr("um"),
             tr("The flat's chord length, 1 um to below the diameter, or the notch keep-out's depth, up to the radius"));
    // In the order of Side, as the index is cast to it; the notch box below puts none in front,
    // which shifts its indexes by one.
    const QStringList sides{tr("0\u00b0 top"), tr("90\u00b0 right"), tr("180\u00b0 bottom"), tr("270\u00b0 left")};
    addChoice(form, tr("Flat an&gle"), "flatSide", sides,
              tr("The side the flat cuts, at its angle as prober maps give it: 0 top (+Y), 90 right (+X), "
                 "180 bottom (-Y), 270 left (-X)"));
    addField(form, tr("Secondary flat"), "secondaryFlat", tr("um"),
             tr("A second flat's chord length beside the flat, 1 um to below the diameter; empty: none"))
        ->setPlaceholderText(tr("none"));
    addChoice(form, tr("Secondary angle"), "secondaryFlatSide", sides,
              tr("The side of the secondary flat, another than the flat's"));
    addChoice(form, tr("V notch"), "notch", QStringList{tr("none")} + sides,
              tr("A V notch in the rim, 90 degrees wide and 1 mm deep, its apex at that angle; not with a flat; "
                 "the notch keep-out lies at its side"));
    addField(form, tr("Notch zone"), "notchZone", tr("um"),
             tr("No whole die within this radius of the notch's apex, 0 to the wafer radius"))
        ->setPlaceholderText(tr("0"));
    addField(form, tr("Field si&ze"), "field", tr("dies"),
             tr("An exposure field of C x R dies, each 1 to 10000, up to the largest field; empty: no fields"))
        ->setPlaceholderText(tr("C x R, none"));
    addField(form, tr("Field offset"), "fieldOffset", tr("dies"),
             tr("The field boundaries shifted I columns and J rows along the grid, 0 to the field less 1"))
        ->setPlaceholderText(tr("I, J"));
    addField(form, tr("Largest field"), "largestField", tr("mm"),
             tr("The scanner's largest field, W x H; empty: 26 x 33 mm, the common one"))
        ->setPlaceholderText(tr("26 x 33"));
    fullShots_ = new QCheckBox(tr("Full shots only"));
    fullShots_->setToolTip(tr("Only the dies of full shots count for the good dies and the cost"));
    form->addRow(QString(), fullShots_);
    connect(fullShots_, &QCheckBox::toggled, this, [this] { guarded([&] { inputsEdited(); }); });
    addField(form, tr("Y&ield"), "yield", tr("%"), tr("Flat yield, 0 to 100 %"));
    addField(form, tr("De&fect density"), "density", tr("per cm2"), tr("Defects per cm2, 0 to 1000; empty: no die yield"));
    QStringList models;
    for (planning::YieldModel m : kModels) models << planning::yieldModelName(m);
    addChoice(form, tr("Yield &model"), "model", models, tr("How the defect density gives the die yield"));
    addField(form, tr("Cl&uster"), "cluster", tr("alpha"), tr("The negative binomial's cluster parameter, above 0"));
    addField(form, tr("Wafer &cost"), "cost", tr("per wafer"), tr("The cost of one wafer, 0 or more; empty: no costs"));
    addField(form, tr("&Target"), "target", tr("good dies"), tr("Good dies wanted; empty: no wafer count"));
    return group;
}

QWidget* PlannerWindow::makeResults()
{
    auto* group = new QGroupBox(tr("Results"));
    auto* form = new QFormLayout(group);
    // The captions are the keys of results_, so a row shown later must carry one of these or at()
    // throws.
    for (const std::string& caption : resultCaptions()) {
        auto* value = new QLabel;
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("99999.999 mm, 9999999 mm2")));
        form->addRow(q(caption), value);
        results_[caption] = value;
    }
    return group;
}

// Gathers the widgets as they stand, disabled ones included, without judging the texts; inputsOf()
// does that and throws.
InputTexts PlannerWindow::texts() const
{
    const auto text = [&](const char* name) { return field(name)->text().toStdString(); };
    InputTexts t;
    t.waferMm = text("wafer");
    t.edgeMm = text("edge");
    t.dieXUm = text("dieX");
    t.dieYUm = text("dieY");
    t.scribeXUm = text("scribeX");
    t.scribeYUm = text("scribeY");
    t.alignment = planning::Alignment(choice("alignment")->currentIndex());
    t.alignmentY = planning::Alignment(choice("alignmentY")->currentIndex());
    t.offsetXUm = text("offsetX");
    t.offsetYUm = text("offsetY");
    // The standard flat has no keep-out of its own: item 3 becomes Keepout::Flat with standardFlat
    // set, and items 0 to 2 are cast directly.
    const int keepout = choice("keepout")->currentIndex();
    t.standardFlat = keepout == kStandardFlatItem;
    t.keepout = t.standardFlat ? Keepout::Flat : Keepout(keepout);
    t.keepoutUm = text("keepoutLength");
    t.flatSide = Side(choice("flatSide")->currentIndex());
    t.secondaryFlatUm = text("secondaryFlat");
    t.secondaryFlatSide = Side(choice("secondaryFlatSide")->currentIndex());
    // Item 0 is none and leaves the side empty; item 3 is Side(2), the bottom.
    if (const int notch = choice("notch")->currentIndex(); notch > 0) t.notchSide = Side(notch - 1);
    t.notchZoneUm = text("notchZone");
    t.yieldPercent = text("yield");
    t.defectDensity = text("density");
    // An index of -1, a box without a current item, would read before the array.
    t.model = kModels[std::max(0, choice("model")->currentIndex())];
    t.cluster = text("cluster");
    t.waferCost = text("cost");
    t.targetGoodDies = text("target");
    t.field = text("field");
    t.fieldOffset = text("fieldOffset");
    t.largestField = text("largestField");
    t.fullShotsOnly = fullShots_->isChecked();
    return t;
}

void PlannerWindow::putTexts(const InputTexts& t)
{
    // The setters below emit change signals. Without the flag the first of them would send a mix
    // of new and old widgets to the model, or show an error for a combination nobody entered.
    putting_ = true;
    const auto put = [&](const char* name, const std::string& text) { field(name)->setText(q(text)); };
    put("wafer", t.waferMm);
    put("edge", t.edgeMm);
    put("dieX", t.dieXUm);
    put("dieY", t.dieYUm);
    put("scribeX", t.scribeXUm);
    put("scribeY", t.scribeYUm);
    choice("alignment")->setCurrentIndex(int(t.alignment));
    choice("alignmentY")->setCurrentIndex(int(t.alignmentY));
    put("offsetX", t.offsetXUm);
    put("offsetY", t.offsetYUm);
    // standardFlat counts together with Keepout::Flat alone; with another keep-out the box shows
    // that one.
    choice("keepout")->setCurrentIndex(t.keepout == Keepout::Flat && t.standardFlat ? kStandardFlatItem : int(t.keepout));
    put("keepoutLength", t.keepoutUm);
    choice("flatSide")->setCurrentIndex(int(t.flatSide));
    put("secondaryFlat", t.secondaryFlatUm);
    choice("secondaryFlatSide")->setCurrentIndex(int(t.secondaryFlatSide));
    choice("notch")->setCurrentIndex(t.notchSide ? int(*t.notchSide) + 1 : 0);
    put("notchZone", t.notchZoneUm);
    put("yield", t.yieldPercent);
    put("density", t.defectDensity);
    choice("model")->setCurrentIndex(int(std::find(std::begin(kModels), std::end(kModels), t.model) - std::begin(kModels)));
    put("cluster", t.cluster);
    put("cost", t.waferCost);
    put("target", t.targetGoodDies);
    put("field", t.field);
    put("fieldOffset", t.fieldOffset);
    put("largestField", t.largestField);
    fullShots_->setChecked(t.fullShotsOnly);
    putting_ = false;
    inputsEdited();
}

// The model is not touched directly: the widgets are filled and the inputs are read back from
// them, so what the model counts is what the fields show.
void PlannerWindow::setInputs(const PlannerInputs& inputs) { putTexts(textsOf(inputs)); }

// On a text that gives no number the model keeps its former inputs, and editError_ marks them as
// no longer what the fields say; showOutcome(), showSearchable() and outcomeNow() check it before
// they rely on the model.
void PlannerWindow::inputsEdited()
{
    if (putting_) return;
    updateEnabling();
    try {
        const PlannerInputs inputs = inputsOf(texts());
        editError_.clear();
        model_.setInputs(inputs);
    } catch (const planning::EInvalidInput& e) {
        editError_ = e.what();
    }
    // Does not wait for the recount: the old numbers are kept or cleared at once, and the
    // recounted signal calls both again.
    showOutcome();
    showSearchable();
}

// Greys out fields by the choices they depend on. A disabled field keeps its text, and texts()
// still reads it.
void PlannerWindow::updateEnabling()
{
    const auto corner = [&](const char* name) { return choice(name)->currentIndex() == int(planning::Alignment::Corner); };
    field("offsetX")->setEnabled(corner("alignment"));
    field("offsetY")->setEnabled(corner("alignmentY"));
    const int keepout = choice("keepout")->currentIndex();
    // A standard flat's length comes from the wafer size, so the length field is off although the
    // keep-out is a flat.
    field("keepoutLength")->setEnabled(keepout != int(Keepout::None) && keepout != kStandardFlatItem);
    const bool flat = keepout == int(Keepout::Flat) || keepout == kStandardFlatItem;
    choice("flatSide")->setEnabled(flat);
    field("secondaryFlat")->setEnabled(flat);
    choice("secondaryFlatSide")->setEnabled(flat);
    field("notchZone")->setEnabled(choice("notch")->currentIndex() > 0);
    const bool fields = !field("field")->text().trimmed().isEmpty();
    field("fieldOffset")->setEnabled(fields);
    field("largestField")->setEnabled(fields);
    fullShots_->setEnabled(fields);
    const bool density = !field("density")->text().trimmed().isEmpty();
    choice("model")->setEnabled(density);
    // The cluster needs both a density and the last entry of kModels, index 4, the negative
    // binomial.
    field("cluster")->setEnabled(density && choice("model")->currentIndex() == int(std::size(kModels)) - 1);
}

// Three cases. An edit error, no outcome yet or a current outcome without a report turns the
// numbers into dashes. A failed outcome with a recount pending leaves labels and map as they are.
// Otherwise the report is shown, even an older one while the next is counted, so the numbers do
// not blink at each keystroke.
void PlannerWindow::showOutcome()
{
    const auto outcome = model_.outcome();
    const bool current = editError_.isEmpty() && model_.current();
    message_->setText(!editError_.isEmpty() ? editError_ : outcome && current ? q(outcome->error) : QString());
    if (!outcome || !editError_.isEmpty() || (current && !outcome->report)) {
        // No numbers for inputs that give none.
        for (auto& [caption, label] : results_) label->setText(QStringLiteral("-"));
        map_->show(current ? outcome : nullptr);
        return;
    }
    if (!outcome->report) return;  // the next outcome is on its way
    for (const ResultRow& row : resultRows(*outcome->report)) results_.at(row.caption)->setText(q(row.text));
    map_->show(outcome);
}

void PlannerWindow::showSearchable()
{
    // While a recount is pending nothing speaks against the inputs, so a search is allowed. The
    // right side is reached when current() holds, which implies an outcome, so it needs no null
    // test.
    const bool counts = !model_.current() || model_.outcome()->report;
    search_->setInputs(model_.inputs(), editError_.isEmpty() && counts);
}

// An export must not get the numbers of earlier inputs: when the model's outcome is not current,
// the count runs here on the calling thread and the caller waits for it. Without numbers it throws
// the edit error or the outcome's own message.
PlannerOutcome PlannerWindow::outcomeNow() const
{
    if (!editError_.isEmpty()) throw planning::EInvalidInput(editError_.toStdString());
    PlannerOutcome now = model_.current() ? *model_.outcome() : plan(model_.inputs());
    if (!now.report) throw planning::EInvalidInput(now.error);
    return now;
}


// Climbs from the focused widget to the nearest one with a tip. With no focus, or with the focus
// in another window, nothing is found and the last hint stays.
void PlannerWindow::showHint(QWidget* focused)
{
    // An editable box's own edit takes the focus; the box holds the tip.
    for (QWidget* w = focused; w && w != this; w = w->parentWidget())
        if (isAncestorOf(w) && !w->toolTip().isEmpty() && w != map_) {
            hint_->setText(w->toolTip());
            return;
        }
}

QString PlannerWindow::hint() const { return hint_->text(); }

QString PlannerWindow::resultText(const std::string& caption) const { return results_.at(caption)->text(); }
QString PlannerWindow::message() const { return message_->text(); }
QString PlannerWindow::hoverText() const { return hover_->text(); }

void PlannerWindow::closeEvent(QCloseEvent* event)
{
    // The last inputs that gave numbers, counted or not.
    guarded([&] { savePlannerInputs(model_.inputs()); });
    event->accept();
}

// `state` and the saved inputs matter when the window is made; one already open is raised with the
// inputs it has, edits included.
PlannerWindow* PlannerWindow::open(const TCalcState& state)
{
    QPointer<PlannerWindow>& window = theWindow();
    if (!window) {
        const PlannerInputs saved = loadPlannerInputs(startingSettingsPath());
        window = new PlannerWindow(withWindowInputs(saved, state));
        // Without this a closed window would merely hide, and the next call would show it again
        // with its old contents.
        window->setAttribute(Qt::WA_DeleteOnClose);
        // A window larger than the screen would hide its own edges.
        const QSize screen = window->screen()->availableGeometry().size() * 9 / 10;
        // On a screen with 1000 free rows the height is held to 900.
        window->resize(window->sizeHint().boundedTo(screen));
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace vantle::planner
