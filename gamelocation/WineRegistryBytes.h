// The bytes of a registry file, or of a text that stands for one, a block at
// a time, for the loader of gamelocation/WineRegistry.h. Here alone the bounds on
// what is read are kept: no registry file or text is read past
// kMaxRegistryFileBytes, and a file read for a search takes what it reads
// from the search's budget.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamelocation/SearchBudget.h"
#include "gamelocation/SmallFile.h"

namespace mhe {

class RegistryBytes {
 public:
  // A text in memory; not open when it is longer than kMaxRegistryFileBytes.
  static RegistryBytes ofText(std::string_view text);

  // The regular file at `path`, opened for reading only without blocking;
  // not open when it cannot be, is no regular file, is larger than
  // kMaxRegistryFileBytes, or the budget (when there is one) is spent.
  static RegistryBytes ofFile(const std::string& path, SearchBudget* budget);

  bool isOpen() const { return text_ || (file_ && file_->isOpen()); }

  // The next block, which starts with the last `keep` bytes of the block
  // before (read and counted once); empty at the end. Nothing when reading
  // fails, goes past kMaxRegistryFileBytes or runs out of the budget.
  std::optional<std::string_view> nextBlock(std::size_t keep = 0);

 private:
  RegistryBytes(std::optional<std::string_view> text, std::optional<RegularFile> file, SearchBudget* budget);

  std::optional<std::size_t> readBlock(std::size_t keep);

  std::optional<std::string_view> text_;  // a text's bytes
  std::optional<RegularFile> file_;
  SearchBudget* budget_;           // a file's, when it is read for a search
  std::uint64_t fileLeft_;         // what is left of kMaxRegistryFileBytes
  std::size_t position_ = 0;       // in a text: where the next block starts
  std::size_t blockBytes_ = 0;     // in the buffer: the last block's length
  std::vector<char> buffer_;
};

}  // namespace mhe
