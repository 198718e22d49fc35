/*
 * Turns a caption into a clickable link. A left press swaps the text colour for the active one;
 * the matching release runs the click if the pointer is still inside, then restores the colour.
 * Click asks Target what to open, while the context menu copies the caption. Both mouse release
 * and menu action go through guarded; direct calls to Click or Copy do not.
 */
#include "ui/urllabel.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>

#include "platform/application.h"
#include "ui/desktopservices.h"
#include "ui/resourceloader.h"

namespace vantle {

namespace {

// Blanks and control characters off both ends.
QString trimBlanks(const QString& text)
{
    qsizetype first = 0;
    // One past the last kept character: " ab " ends with first 1 and last 3, giving "ab", and an
    // all-blank text ends with both equal, giving an empty string.
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= ' ') ++first;
    while (last > first && text.at(last - 1).unicode() <= ' ') --last;
    return text.mid(first, last - first);
}

} // namespace

TUrlLabel::TUrlLabel(QWidget* parent) : QLabel(parent), copyMenu_(new QMenu(this))
{
    // Must precede the lookup below, which fetches the cursor by this number.
    Application::instance().setCursor(kHandCursor, loadCursorResource("HAND"));
    setCursor(Application::instance().cursor(kHandCursor));
    setTextFormat(Qt::PlainText);
    setFontColor(QColor(0, 0, 255));
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    QAction* copy = copyMenu_->addAction("Copy");
    connect(copy, &QAction::triggered, this, [this] { guarded([this] { Copy(); }); });
}

QColor TUrlLabel::FontColor() const
{
    return palette().color(QPalette::WindowText);
}

void TUrlLabel::setFontColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

QString TUrlLabel::Target() const
{
    // Trimming only decides; the chosen string keeps its blanks.
    const QString target = trimBlanks(url_).isEmpty() ? text() : url_;
    return trimBlanks(target).isEmpty() ? QString() : target;
}

void TUrlLabel::Click()
{
    if (OnClick) OnClick();
    // Read after OnClick, so a handler can still change URL or the caption.
    const QString target = Target();
    if (!target.isEmpty()) shellOpen(target);
}

void TUrlLabel::Copy()
{
    QGuiApplication::clipboard()->setText(text());
}

void TUrlLabel::mousePressEvent(QMouseEvent* event)
{
    // Without the pressed_ test, a repeated press would save the active colour as the normal one.
    if (event->button() == Qt::LeftButton && !pressed_) {
        pressed_ = true;
        savedColor_ = FontColor();
        setFontColor(activeColor_);
    }
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) event->accept();
}

// The press keeps the mouse, so the release comes also from outside; the
// click runs first, and the colour comes back even when the click fails.
void TUrlLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && pressed_) {
        pressed_ = false;
        if (rect().contains(event->position().toPoint())) guarded([this] { Click(); });
        setFontColor(savedColor_);
    }
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) event->accept();
}

void TUrlLabel::contextMenuEvent(QContextMenuEvent* event)
{
    copyMenu_->popup(event->globalPos());
    event->accept();
}

} // namespace vantle
