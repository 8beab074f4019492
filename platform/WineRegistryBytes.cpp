#include "platform/WineRegistryBytes.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/WineRegistry.h"

namespace mhe {
namespace {

// How much is read at once.
constexpr std::size_t kBlockBytes = 256 * 1024;

}  // namespace

RegistryBytes::RegistryBytes(std::optional<std::string_view> text, std::optional<RegularFile> file,
                             ReadAllowance* allowance)
    : text_(text), file_(std::move(file)), fileBound_(kMaxRegistryFileBytes), allowance_(allowance) {}

RegistryBytes RegistryBytes::ofText(std::string_view text) { return RegistryBytes(text, std::nullopt, nullptr); }

RegistryBytes RegistryBytes::ofFile(const std::string& path, ReadAllowance& allowance) {
  // A larger file is not read at all.
  return RegistryBytes(std::nullopt, RegularFile::open(path, std::min(kMaxRegistryFileBytes, allowance.left())),
                       &allowance);
}

std::optional<std::string_view> RegistryBytes::nextBlock() {
  const std::optional<std::string_view> block = text_ ? text_->substr(0, kBlockBytes) : readBlock();
  if (!block) return std::nullopt;
  if (text_) text_->remove_prefix(block->size());
  const bool withinBounds =
      fileBound_.take(block->size()) && (allowance_ == nullptr || allowance_->take(block->size()));
  if (!withinBounds) return std::nullopt;
  return block;
}

// Asks for no more than one byte past the bounds, so that a file that grew
// since it was opened is read no further than that.
std::optional<std::string_view> RegistryBytes::readBlock() {
  if (!isOpen()) return std::nullopt;
  std::uint64_t wanted = std::min<std::uint64_t>(kBlockBytes, fileBound_.left() + 1);
  if (allowance_ != nullptr) wanted = std::min(wanted, allowance_->left() + 1);
  buffer_.resize(kBlockBytes);
  for (;;) {
    const ssize_t got = ::read(file_->fd(), buffer_.data(), static_cast<std::size_t>(wanted));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    return std::string_view(buffer_.data(), static_cast<std::size_t>(got));
  }
}

}  // namespace mhe
