#pragma once
// The error classes of the runtime. Every failure is one of these, carrying
// the message the error display shows.
#include <stdexcept>
#include <string>

namespace vantle {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string message() const { return what(); }
};

struct EIntOverflow : Exception { EIntOverflow() : Exception("Integer overflow") {} };
struct ERangeError : Exception { ERangeError() : Exception("Range check error") {} };
struct EDivByZero : Exception { EDivByZero() : Exception("Division by zero") {} };
struct EInvalidOp : Exception { EInvalidOp() : Exception("Invalid floating point operation") {} };
struct EZeroDivide : Exception { EZeroDivide() : Exception("Floating point division by zero") {} };
struct EOverflow : Exception { EOverflow() : Exception("Floating point overflow") {} };

struct EListError : Exception {
    explicit EListError(int index);
};

struct EStreamError : Exception {
    explicit EStreamError(const std::string& message, const std::string& reason = {}, const std::string& fileName = {},
                          int errorNumber = 0)
        : Exception(message), reason(reason), fileName(fileName), errorNumber(errorNumber) {}
    std::string reason;  // the system's, where it gave one
    std::string fileName;
    int errorNumber;  // errno, or 0
};
// err: the errno of the failure, 0 for none.
struct EFCreateError : EStreamError {
    explicit EFCreateError(const std::string& fileName, int err = 0);
};
struct EFOpenError : EStreamError { explicit EFOpenError(const std::string& fileName); };
struct EWriteError : EStreamError {
    EWriteError() : EStreamError("Stream write error") {}
    EWriteError(const std::string& fileName, int err);
};
struct EReadError : EStreamError { EReadError() : EStreamError("Stream read error") {} };

// Text-file errors carry the runtime's I/O error code.
struct EInOutError : Exception {
    explicit EInOutError(int code);
    // A file that could not be written, named with the reason.
    EInOutError(const std::string& fileName, int err);
    int errorCode;
    static int codeFromErrno(int err);
};

struct EIniFileException : Exception {
    explicit EIniFileException(const std::string& fileName, const std::string& reason = {});
};
// A settings file that is there but cannot be read, or is no INI file.
struct EIniReadError : Exception {
    EIniReadError(const std::string& fileName, const std::string& reason);
    std::string reason;
};

} // namespace vantle
