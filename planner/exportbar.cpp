/*
 * Builds the Save and Print buttons and carries each choice from click to finished output. A menu
 * entry asks for a file name and hands it to its save method; Print asks for a printer first. Each
 * writer calls source_ anew, so the output follows the inputs at that moment and nothing planned
 * is kept here. The clicks run inside guarded, while the public save and print methods let their
 * errors through to the caller.
 */
#include "planner/exportbar.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "planner/plannerexport.h"
#include "planner/reportpage.h"
#include "platform/application.h"
#include "platform/errors.h"
#include "platform/filewrite.h"

namespace vantle::planner {

ExportBar::ExportBar(Source source, QWidget* parent) : QWidget(parent), source_(std::move(source))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* save = addButton(tr("Sa&ve"), "save", tr("The map, the die list or a one-page report as a file"));
    auto* menu = new QMenu(save);
    // The inner lambda copies title, filters and write, because the strings passed in are
    // temporaries and the click comes long after the constructor has returned.
    const auto action = [&](const QString& text, const QString& title, const QString& filters,
                            void (ExportBar::*write)(const QString&) const) {
        connect(menu->addAction(text), &QAction::triggered, this,
                [=, this] { guarded([&] { askAndSave(title, filters, write); }); });
    };
    action(tr("&Map (PNG, SVG, GIF)..."), tr("Save the map"),
           tr("PNG picture (*.png);;SVG drawing (*.svg);;GIF picture (*.gif)"), &ExportBar::saveMap);
    action(tr("&Die list (CSV, JSON, SINF)..."), tr("Save the die list"),
           tr("CSV (*.csv);;JSON (*.json);;Prober map, SINF (*.sinf)"), &ExportBar::saveDieList);
    action(tr("&Report (PDF)..."), tr("Save the report"), tr("PDF document (*.pdf)"), &ExportBar::saveReport);
    // setMenu does not take ownership; the menu is freed with the button because save was given as
    // its parent.
    save->setMenu(menu);
    auto* print = addButton(tr("Print..."), "print", tr("The one-page report on a printer (Ctrl+P)"));
    // Set after the caption, since setting a button's text replaces its shortcut.
    print->setShortcut(QKeySequence::Print);
    connect(print, &QPushButton::clicked, this, [this] { guarded([&] { askAndPrint(); }); });
    layout->addWidget(save);
    layout->addWidget(print);
    layout->addStretch();
}

void ExportBar::saveMap(const QString& fileName) const
{
    // The result of source_ lives to the end of this statement, so the layout inside it stays
    // valid while the file is written.
    writeMapFile(source_().outcome.report->count.layout, fileName.toStdString());
}

void ExportBar::saveDieList(const QString& fileName) const
{
    writeDieListFile(source_().outcome.report->count.layout, fileName.toStdString());
}

void ExportBar::saveReport(const QString& fileName) const
{
    // One call supplies inputs, report and search, so the three belong together. The PDF is
    // complete in memory before the file is touched.
    const Planned now = source_();
    const std::string pdf = reportPdf(reportContent(now.outcome.inputs, *now.outcome.report, now.search));
    writeWholeFile(fileName.toStdString(), pdf.data(), int64_t(pdf.size()));
}

void ExportBar::print(QPrinter& printer) const
{
    const Planned now = source_();
    QPainter painter(&printer);
    if (!painter.isActive()) {
        const QString name = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        throw Exception("Cannot print to " + name.toStdString());
    }
    // The rectangle starts at 0,0 because the painter's origin is already the corner of the
    // printable area; its size is in pixels at the printer's resolution.
    paintReport(painter, QRect(QPoint(), printer.pageLayout().paintRectPixels(printer.resolution()).size()),
                reportContent(now.outcome.inputs, *now.outcome.report, now.search));
}

// A cancelled dialog gives an empty name and nothing is written. For a name without an extension,
// the filter "SVG drawing (*.svg)" is cut after the star to ".svg)" and before the bracket to
// ".svg", so "wafer" becomes "wafer.svg".
void ExportBar::askAndSave(const QString& title, const QString& filters,
                               void (ExportBar::*save)(const QString&) const)
{
    QString filter;
    QString name = QFileDialog::getSaveFileName(this, title, {}, filters, &filter, QFileDialog::DontUseNativeDialog);
    if (name.isEmpty()) return;
    // A name without an extension takes the chosen type's.
    if (QFileInfo(name).suffix().isEmpty()) name += filter.section(QStringLiteral("*"), 1, 1).section(QLatin1Char(')'), 0, 0);
    (this->*save)(name);
}

void ExportBar::askAndPrint()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) print(printer);
}

// The button starts without a parent and belongs to the bar once the constructor adds it to the
// layout; buttons_ only points to it.
QPushButton* ExportBar::addButton(const QString& caption, const std::string& name, const QString& tip)
{
    auto* button = new QPushButton(caption);
    button->setToolTip(tip);
    buttons_[name] = button;
    return button;
}


} // namespace vantle::planner
