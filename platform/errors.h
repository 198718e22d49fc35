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

struct EStreamError : Exception { using Exception::Exception; };
struct EFCreateError : EStreamError { explicit EFCreateError(const std::string& fileName); };
struct EFOpenError : EStreamError { explicit EFOpenError(const std::string& fileName); };
struct EWriteError : EStreamError { EWriteError() : EStreamError("Stream write error") {} };
struct EReadError : EStreamError { EReadError() : EStreamError("Stream read error") {} };

// Text-file errors carry the runtime's I/O error code.
struct EInOutError : Exception {
    explicit EInOutError(int code);
    int errorCode;
    static int codeFromErrno(int err);
};

struct EIniFileException : Exception { explicit EIniFileException(const std::string& fileName); };
// A settings file that is there but cannot be read, or is no INI file.
struct EIniReadError : Exception {
    EIniReadError(const std::string& fileName, const std::string& reason);
    std::string reason;
};

} // namespace vantle
