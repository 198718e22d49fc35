/*
 * The exception type for errors that concern the GIF itself.
 */
#pragma once
#include "platform/errors.h"

namespace vantle {

struct EGifException : Exception {
    using Exception::Exception;
};

} // namespace vantle
