/*
 * Drives an offset search and shows what it reports. setInputs keeps the present inputs, start
 * copies them and hands their checked layout to the searcher, and the searcher's signals lead back
 * to the progress bar, to found or to an error text. showState then derives from the searcher and
 * from current() which buttons work, what is greyed and which report goes out with plateauShown.
 * Any method that changes one of these has to end with showState. Applying a placement only emits
 * new inputs; the panel's own change when setInputs is called.
 */
#include "planner/searchpanel.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "planner/searchtexts.h"
#include "planning/layoutinputs.h"
#include "platform/application.h"

namespace vantle::planner {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

// showState both writes this text and recognises it by comparison, so the two uses must share one
// wording.
QString otherInputs() { return SearchPanel::tr("Of other inputs: search again"); }

} // namespace

SearchPanel::SearchPanel(QWidget* parent) : QGroupBox(tr("Best offset"), parent), searcher_(planning::defaultJobs())
{
    auto* column = new QVBoxLayout(this);
    auto* run = new QHBoxLayout;
    run->addWidget(addButton(tr("Find best &offset"), "search",
                             tr("Counts every grid offset to the micrometre for the most whole dies")));
    run->addWidget(addButton(tr("Cancel"), "cancel", tr("Stops the search (Esc)")));
    // addButton has to come first, since it enters the button in the map.
    buttons_["cancel"]->setShortcut(Qt::Key_Escape);
    progress_ = new QProgressBar;
    // The bar counts in thousandths, because the numbers of candidates are 64-bit and the bar
    // takes an int.
    progress_->setRange(0, 1000);
    run->addWidget(progress_, 1);
    column->addLayout(run);
    state_ = new QLabel;
    state_->setWordWrap(true);
    column->addWidget(state_);
    auto* form = new QFormLayout;
    // The labels are keyed by caption and found looks them up with at(), which throws on an
    // unknown one; searchCaptions and searchRows must agree.
    for (const std::string& caption : searchCaptions()) {
        auto* value = new QLabel;
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(q(caption), value);
        results_[caption] = value;
    }
    column->addLayout(form);
    column->addWidget(makeTable());
    auto* applying = new QHBoxLayout;
    applying->addWidget(addButton(tr("A&pply best"), "applyBest", tr("The first best offset as the corner offsets")));
    applying->addWidget(addButton(tr("Apply &robust"), "applyRobust", tr("The robust offset as the corner offsets")));
    applying->addStretch();
    column->addLayout(applying);

    connect(buttons_["search"], &QPushButton::clicked, this, [this] { guarded([&] { start(); }); });
    connect(buttons_["cancel"], &QPushButton::clicked, this, [this] { guarded([&] { cancel(tr("Cancelled")); }); });
    connect(buttons_["applyBest"], &QPushButton::clicked, this,
            [this] { guarded([&] { apply(planning::Placement::Best); }); });
    connect(buttons_["applyRobust"], &QPushButton::clicked, this,
            [this] { guarded([&] { apply(planning::Placement::Robust); }); });
    connect(&searcher_, &OffsetSearcher::progressed, this, [this](int64_t done, int64_t total) {
        // 3,000,000 done of 12,000,000 sets the bar to 250; a total of zero leaves it at 0 instead
        // of dividing by it.
        guarded([&] { progress_->setValue(total > 0 ? int(done * progress_->maximum() / total) : 0); });
    });
    connect(&searcher_, &OffsetSearcher::found, this,
            [this](const planning::OptimizeReport& r) { guarded([&] { found(r); }); });
    connect(&searcher_, &OffsetSearcher::failed, this, [this](const QString& message) {
        guarded([&] {
            // Set before showState, which fills in its own text only where this line is empty.
            state_->setText(message);
            showState();
        });
    });
    showState();
}

// The button is made without a parent; the caller must put it into the panel's layout, which then
// owns it through the panel.
QPushButton* SearchPanel::addButton(const QString& caption, const std::string& name, const QString& tip)
{
    auto* button = new QPushButton(caption);
    button->setToolTip(tip);
    buttons_[name] = button;
    return button;
}

QTableWidget* SearchPanel::makeTable()
{
    const std::vector<std::string> headers = placementColumns();
    // The number of rows comes from Robust's value, so a placement numbered after it would get no
    // row here.
    placements_ = new QTableWidget(int(planning::Placement::Robust) + 1, int(headers.size()));
    for (size_t k = 0; k < headers.size(); ++k) placements_->setHorizontalHeaderItem(int(k), new QTableWidgetItem(q(headers[k])));
    placements_->verticalHeader()->hide();
    placements_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    placements_->setSelectionMode(QAbstractItemView::NoSelection);
    placements_->setToolTip(tr("The placements side by side: the offsets given (corner), a die or a street crossing "
                               "on the wafer centre, the first best and the robust offset; their whole, partial and "
                               "good dies and the cost per good die"));
    placements_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    placements_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    placements_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // The table scrolls rather than widen a window that would not fit a small screen.
    placements_->setMinimumWidth(placements_->fontMetrics().horizontalAdvance(QStringLiteral("robust 99999")));
    return placements_;
}

void SearchPanel::setInputs(const PlannerInputs& inputs, bool searchable)
{
    inputs_ = inputs;
    searchable_ = searchable;
    // Compared with the inputs the search was started with, not with the previous ones. Without a
    // search under way cancel returns at once, so this can run on every change.
    if (!sameButPlacement(inputs, searchedInputs_)) cancel(tr("Cancelled: the inputs changed"));
    showState();
}

void SearchPanel::start()
{
    searchedInputs_ = inputs_;
    progress_->setValue(0);
    try {
        // checkedLayout throws on inputs that make no layout; the search then does not start and
        // the message takes the place of the searching text.
        searcher_.start(checkedLayout(searchedInputs_));
        state_->setText(tr("Searching every offset to the micrometre..."));
    } catch (const planning::EInvalidInput& e) {
        state_->setText(q(e.what()));
    }
    showState();
}

void SearchPanel::cancel(const QString& why)
{
    // Keeps the state line's text when there is nothing to stop.
    if (!searcher_.searching()) return;
    searcher_.cancel();
    state_->setText(why);
    showState();
}

void SearchPanel::found(const planning::OptimizeReport& report)
{
    // Shared, so that a receiver of plateauShown can hold on to a report after the next search has
    // replaced it here.
    searched_ = std::make_shared<const planning::OptimizeReport>(report);
    state_->clear();
    const auto rows = placementRows(report);
    for (size_t row = 0; row < rows.size(); ++row)
        for (size_t col = 0; col < rows[row].size(); ++col) {
            // The table owns its items and deletes the one that a new item replaces.
            auto* item = new QTableWidgetItem(q(rows[row][col]));
            item->setTextAlignment(col == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            placements_->setItem(int(row), int(col), item);
        }
    for (const ResultRow& row : searchRows(report)) results_.at(row.caption)->setText(q(row.text));
    showState();
}

bool SearchPanel::current() const { return searched_ && searchable_ && sameButPlacement(searchedInputs_, inputs_); }

void SearchPanel::showState()
{
    const bool searching = searcher_.searching();
    // False during a search too, so an earlier result is greyed and cannot be applied until the
    // search ends.
    const bool shown = !searching && current();
    buttons_.at("search")->setEnabled(!searching && searchable_);
    buttons_.at("cancel")->setEnabled(searching);
    buttons_.at("applyBest")->setEnabled(shown);
    buttons_.at("applyRobust")->setEnabled(shown);
    for (auto& [caption, label] : results_) label->setEnabled(shown);
    placements_->setEnabled(shown);
    // Only an empty line is filled, so the reason for a cancel or an error stays readable. The
    // next line removes this text alone: changing the die shows it, changing the die back clears
    // it.
    if (searched_ && !shown && !searching && state_->text().isEmpty()) state_->setText(otherInputs());
    if (shown && state_->text() == otherInputs()) state_->clear();
    // Sent on every call, also when nothing has changed; null tells the receiver to show no
    // plateau.
    emit plateauShown(shown ? searched_ : nullptr);
}

void SearchPanel::apply(planning::Placement placement)
{
    // Needs a finished search, which the disabled buttons ensure for clicks. The placement's value
    // is the index, so the report must list placements in the order of the enumeration; at()
    // throws if one is missing.
    const planning::PlacementCount& p = searched_->placements.at(size_t(placement));
    PlannerInputs inputs = inputs_;
    // Both axes go to the corner alignment, as the offsets below are corner offsets.
    inputs.alignment = inputs.alignmentY = planning::Alignment::Corner;
    inputs.offsetXUm = p.offsetXUm;
    inputs.offsetYUm = p.offsetYUm;
    // Every placement of a field search is counted at the field offset it chose.
    if (inputs.field && searched_->layout.field) {
        inputs.field->offsetColumns = searched_->layout.field->offsetColumns;
        inputs.field->offsetRows = searched_->layout.field->offsetRows;
    }
    emit applied(inputs);
}

QString SearchPanel::state() const { return state_->text(); }
// An unknown caption throws from at().
QString SearchPanel::text(const std::string& caption) const { return results_.at(caption)->text(); }

} // namespace vantle::planner
