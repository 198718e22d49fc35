/*
 * Builds the messages of the errors that name a file, a list index or an I/O code. codeFromErrno
 * turns a system errno into the kind of code the EInOutError constructor takes, and inOutMessage
 * gives that code its text.
 */
#include "platform/errors.h"

#include <cerrno>

namespace vantle {

EListError::EListError(int index)
    : Exception("List index out of bounds (" + std::to_string(index) + ")") {}

EFCreateError::EFCreateError(const std::string& fileName)
    : EStreamError("Cannot create file " + fileName) {}

EFOpenError::EFOpenError(const std::string& fileName)
    : EStreamError("Cannot open file " + fileName) {}

EIniFileException::EIniFileException(const std::string& fileName)
    : Exception("Unable to write to " + fileName) {}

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
    // Codes made from an unlisted errno end up here too: EIO, which is 5 on Linux, becomes 1005
    // and reads "I/O error 1005", not "File access denied".
    default: return "I/O error " + std::to_string(code);
    }
}

EInOutError::EInOutError(int code) : Exception(inOutMessage(code)), errorCode(code) {}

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
