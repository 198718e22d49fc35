/*
 * Sends a command's bytes to one of three targets settled in the constructor: a replacement file,
 * an append, or standard output when neither was opened. write() passes the bytes on and commit()
 * completes the work; both turn a stream error into one message that names the target. The name of
 * the unfinished file is shared with the signal handler: it is set once the replacement is open,
 * and cleared by commit() or the destructor.
 */
#include "cli/outputfile.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

#include "cli/echo.h"
#include "cli/inprocess.h"
#include "platform/errors.h"
#include "platform/fileio.h"
#include "platform/filewrite.h"

namespace vantle::cli {

namespace {

// The file that an unfinished replacement leaves behind, removed by a signal
// that ends the program, so an interrupted run leaves nothing new.
char g_leftover[PATH_MAX + 1];

void removeLeftoverAndDie(int sig)
{
    // Only a fixed buffer is read here, since a signal handler may not allocate or rely on a
    // std::string that is just being changed.
    if (g_leftover[0]) ::unlink(g_leftover);
    // With the default action back, the raised signal ends the process as that signal, so the
    // parent sees the true cause.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void guardLeftover(const std::string& path)
{
    if (path.empty() || path.size() > PATH_MAX) return;
    // The name goes in before the handlers do, so a handler finds it complete.
    std::memcpy(g_leftover, path.c_str(), path.size() + 1);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGABRT}) {
        struct sigaction old {};
        ::sigaction(sig, nullptr, &old);
        if (old.sa_handler == SIG_IGN) continue;  // as the caller wished, e.g. nohup
        struct sigaction act {};
        act.sa_handler = removeLeftoverAndDie;
        sigemptyset(&act.sa_mask);
        ::sigaction(sig, &act, nullptr);
    }
}

void releaseLeftover() { g_leftover[0] = '\0'; }

} // namespace

OutputFile::OutputFile(const std::optional<std::string>& file, bool append)
    : shown_(!file || *file == "-" ? "standard output" : inQuotes(*file))
{
    if (!file || *file == "-") return;
    appending_ = append;
    // A FIFO is written as a shell's redirection would: once its reader comes.
    try {
        if (append) {
            appended_ = std::make_unique<FileAppend>(*file, PipeWait::ForReader);
            endsInCrLf_ = appended_->textEnd().crlf;
            return;
        }
        replacement_ = std::make_unique<FileReplacement>(*file, PipeWait::ForReader);
    } catch (const EStreamError& e) {
        failed(e);
    }
    // failed() does not return, so a replacement is open here.
    guardLeftover(replacement_->removedWhenDiscarded());
}

OutputFile::~OutputFile()
{
    // The name is cleared last, so a signal during the clean-up can still remove the file.
    appended_.reset();
    replacement_.reset();
    releaseLeftover();
}

void OutputFile::failed(const std::string& reason) const
{
    throw Exception("cannot write " + shown_ + ": " + (reason.empty() ? std::strerror(EIO) : reason));
}

void OutputFile::failed(const EStreamError& e) const
{
    // An append gives the system's own words for every reason.
    failed(appending_ && e.errorNumber ? std::strerror(e.errorNumber) : e.reason);
}

void OutputFile::write(const std::string& bytes)
{
    try {
        if (replacement_) replacement_->write(bytes.data(), int64_t(bytes.size()));
        if (appended_) appended_->append(bytes);
    } catch (const EStreamError& e) {
        failed(e);
    }
    if (replacement_ || appended_) return;
    if (std::string* memory = capturedOutput()) {
        *memory += bytes;
        return;
    }
    if (!writeAll(1, bytes.data(), int64_t(bytes.size()))) failed(std::strerror(errno));
}

void OutputFile::commit()
{
    if (committed_) return;
    // Set before the attempt, so a second call does nothing, even after a failure.
    committed_ = true;
    try {
        if (replacement_) replacement_->commit();
        if (appended_) appended_->close();
    } catch (const EStreamError& e) {
        releaseLeftover();
        failed(e);
    }
    releaseLeftover();
}

} // namespace vantle::cli
