#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace marvessa {

// Writes a file that did not exist, created with `mode` from the start (so
// a private key is never readable by others, not even while it is being
// written), and flushed to the disk. An existing file is an OperationError
// unless `replace`; then the new content goes to a temporary file of that
// mode beside it, renamed over the old one once whole. Any failure removes
// what was written and is an OperationError naming the path.
void WriteNewFile(const std::string& path, std::string_view bytes, mode_t mode, bool replace);

}  // namespace marvessa
