// The bytes of a registry file, or of a text that stands for one, a block at
// a time, for the scan and the loader of platform/WineRegistry.h. Here alone
// the bounds on what is read are kept: no registry file is read past
// kMaxRegistryFileBytes, and a file read for a caller's allowance takes what
// it reads from that.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SmallFile.h"

namespace mhe {

class RegistryBytes {
 public:
  // A text in memory.
  static RegistryBytes ofText(std::string_view text);

  // The regular file at `path`, opened for reading only without blocking;
  // not open when it cannot be, is no regular file, or is larger than
  // kMaxRegistryFileBytes or what is left of the allowance.
  static RegistryBytes ofFile(const std::string& path, ReadAllowance& allowance);

  bool isOpen() const { return text_ || (file_ && file_->isOpen()); }

  // The next block; empty at the end. Nothing when reading fails or goes
  // past a bound.
  std::optional<std::string_view> nextBlock();

 private:
  RegistryBytes(std::optional<std::string_view> text, std::optional<RegularFile> file, ReadAllowance* allowance);

  std::optional<std::string_view> readBlock();

  std::optional<std::string_view> text_;  // what is left of a text
  std::optional<RegularFile> file_;
  ReadAllowance fileBound_;   // what is left of kMaxRegistryFileBytes
  ReadAllowance* allowance_;  // the caller's, for a file
  std::vector<char> buffer_;
};

}  // namespace mhe
