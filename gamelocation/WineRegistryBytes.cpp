#include "gamelocation/WineRegistryBytes.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "gamelocation/WineRegistry.h"

namespace mhe {
namespace {

// How much is read at once.
constexpr std::size_t kBlockBytes = 256 * 1024;

}  // namespace

RegistryBytes::RegistryBytes(std::optional<std::string_view> text, std::optional<RegularFile> file,
                             SearchBudget* budget)
    : text_(text), file_(std::move(file)), budget_(budget), fileLeft_(kMaxRegistryFileBytes) {}

RegistryBytes RegistryBytes::ofText(std::string_view text) {
  if (text.size() > kMaxRegistryFileBytes) return RegistryBytes(std::nullopt, std::nullopt, nullptr);
  return RegistryBytes(text, std::nullopt, nullptr);
}

RegistryBytes RegistryBytes::ofFile(const std::string& path, SearchBudget* budget) {
  if (budget != nullptr && budget->runOut()) return RegistryBytes(std::nullopt, std::nullopt, nullptr);
  // A larger file is not read at all.
  return RegistryBytes(std::nullopt, RegularFile::open(path, kMaxRegistryFileBytes), budget);
}

std::optional<std::string_view> RegistryBytes::nextBlock(std::size_t keep) {
  if (text_) {
    const std::size_t start = std::min(position_, text_->size());
    position_ = std::min(start + kBlockBytes, text_->size());
    if (position_ == start) return std::string_view();
    return text_->substr(start - std::min(keep, start), position_ - start + std::min(keep, start));
  }
  const std::optional<std::size_t> got = readBlock(keep);
  if (!got) return std::nullopt;
  const bool withinBounds = *got <= fileLeft_ && (budget_ == nullptr || budget_->takeBytes(*got));
  if (!withinBounds) return std::nullopt;
  fileLeft_ -= *got;
  if (*got == 0) return std::string_view();
  return std::string_view(buffer_.data(), blockBytes_);
}

// Reads the next bytes after the last `keep` bytes of the block before, moved
// to the buffer's start; how many were read. Asks for no more than one byte
// past the bounds, so that a file that grew since it was opened is read no
// further than that.
std::optional<std::size_t> RegistryBytes::readBlock(std::size_t keep) {
  if (!isOpen()) return std::nullopt;
  keep = std::min(keep, blockBytes_);
  buffer_.resize(keep + kBlockBytes);
  std::memmove(buffer_.data(), buffer_.data() + blockBytes_ - keep, keep);
  std::uint64_t wanted = std::min<std::uint64_t>(kBlockBytes, fileLeft_ + 1);
  if (budget_ != nullptr) wanted = std::min(wanted, budget_->bytesLeft() + 1);
  for (;;) {
    const ssize_t got = ::read(file_->fd(), buffer_.data() + keep, static_cast<std::size_t>(wanted));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    blockBytes_ = keep + static_cast<std::size_t>(got);
    return static_cast<std::size_t>(got);
  }
}

}  // namespace mhe
