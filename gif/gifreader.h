#pragma once
// Reading a GIF file leniently: only the version is tested, fixed-size parts
// are read with their standard sizes, and the end of the stream or an unknown
// block byte ends the file quietly. The reading members themselves are
// declared with the model.
#include "gif/extensions.h"
#include "platform/stream.h"

namespace vantle {

// The data sub-blocks up to the zero-length block (or the end of the stream),
// each without its length byte.
TSubBlocks ReadSubBlocks(Stream& stream);

} // namespace vantle
