/*
 * Builds the messages of the runtime's errors, joining what failed, the file name and, where
 * known, the reason. Stream errors word an errno through the system's text. Text-file errors first
 * translate it to a runtime I/O code, and use the system's text only where no such code fits.
 */
#include "platform/errors.h"

#include <cerrno>

#include "platform/fileio.h"

namespace vantle {

EListError::EListError(int index)
    : Exception("List index out of bounds (" + std::to_string(index) + ")") {}

namespace {

std::string withReason(const std::string& message, const std::string& reason)
{
    return reason.empty() ? message : message + ": " + reason;
}

// Zero means no errno was given; the empty text makes withReason drop the colon as well, where
// strerror would have added a misleading "Success".
std::string reasonOf(int err) { return err ? systemReason(err) : std::string(); }

} // namespace

EFCreateError::EFCreateError(const std::string& fileName, int err)
    : EStreamError(withReason("Cannot create file " + fileName, reasonOf(err)), reasonOf(err), fileName, err) {}

EWriteError::EWriteError(const std::string& fileName, int err)
    : EStreamError(withReason("Cannot write file " + fileName, reasonOf(err)), reasonOf(err), fileName, err) {}

EFOpenError::EFOpenError(const std::string& fileName)
    : EStreamError("Cannot open file " + fileName) {}

EIniFileException::EIniFileException(const std::string& fileName, const std::string& reason)
    : Exception(withReason("Unable to write to " + fileName, reason)) {}

EIniReadError::EIniReadError(const std::string& fileName, const std::string& reason)
    : Exception("Unable to read " + fileName + ": " + reason), reason(reason) {}

static std::string inOutMessage(int code)
{
    switch (code) {
    case 2: return "File not found";
    case 3: return "Path not found";
    case 5: return "File access denied";
    case 101: return "Disk full";
    case 103: return "File not open";
    default: return "I/O error " + std::to_string(code);
    }
}

EInOutError::EInOutError(int code) : Exception(inOutMessage(code)), errorCode(code) {}

// A code below 1000 has wording of its own: ENOSPC becomes 101 and reads "Disk full". EIO, 5 on
// Linux, becomes 1005, for which inOutMessage would give just a number, so the system's reason is
// used.
EInOutError::EInOutError(const std::string& fileName, int err)
    : Exception(withReason("Cannot write file " + fileName,
                           codeFromErrno(err) < 1000 ? inOutMessage(codeFromErrno(err)) : systemReason(err))),
      errorCode(codeFromErrno(err)) {}

int EInOutError::codeFromErrno(int err)
{
    switch (err) {
    case ENOENT: return 3;  // the file is created, so a missing entry is its folder
    case EACCES: case EPERM: case EROFS: case EISDIR: return 5;
    case ENOSPC: case EDQUOT: return 101;
    default: return 1000 + err;  // outside the runtime's own codes, so never mistaken for one
    }
}

} // namespace vantle
