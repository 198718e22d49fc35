#pragma once
// The application object's desktop side: errors shown in a modal message
// box titled with the application's title, the system beep, and the shell's
// "open" for a link's target.
#include <functional>

#include <QString>
#include <QUrl>

namespace vantle {

void installErrorBox();
void installSystemBeep();

// A target as it stands, never trimmed: one that begins with a scheme
// ("http:", "mailto:") is an address; anything else names a local file,
// relative to the working directory.
QUrl shellTarget(const QString& target);
// Hands the target to the desktop on the next pass of the event loop; the
// outcome is not checked.
void shellOpen(const QString& target);
// Where shellOpen sends its address (QDesktopServices::openUrl at first);
// returns the previous one.
using UrlOpener = std::function<void(const QUrl& url)>;
UrlOpener setUrlOpener(UrlOpener opener);

} // namespace vantle
