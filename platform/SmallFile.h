// Reading a small file whole, such as a launcher's settings file, without
// being held up or flooded by whatever stands at the path instead.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace mhe {

// The bytes of the regular file at `path` (a link to one is followed), when it
// holds at most `maxBytes`. Nothing when it cannot be opened or read, is not a
// regular file (a folder, a FIFO, a device, a socket) or is larger: such a
// path is never waited on and never read past `maxBytes` + 1 bytes. The file
// is opened for reading only.
std::optional<std::string> readSmallFile(const std::string& path, std::size_t maxBytes);

}  // namespace mhe
