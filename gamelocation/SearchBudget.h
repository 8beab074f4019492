// What one search of a home folder for the game's installation record may
// take, whatever the home holds: a time from its start, on a monotonic
// clock, and two counts, of the folders' entries it reads and of the files'
// bytes it reads. Every place the search reads takes from the one budget;
// once any part of it runs out, the budget is spent, every later read is
// refused and the search ends as if it had found nothing.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>

namespace mhe {

// A player's home needs a small part of each; the time allows for reading
// a few prefixes' system.reg files of some MB each from a disk not yet cached.
struct SearchLimits {
  std::chrono::milliseconds time{500};
  // Each name read from a folder's listing (hidden ones too) and each
  // folder looked up.
  std::uint64_t entries = 10'000;
  // Of the launchers' files and the prefixes' system.reg files, in all.
  std::uint64_t bytes = std::uint64_t{256} << 20;
};

// Now, on a monotonic clock: the system's, or a test's stand-in.
using MonotonicClock = std::function<std::chrono::steady_clock::time_point()>;

// What a search took of its budget.
struct SearchUse {
  std::uint64_t entries = 0;
  std::uint64_t bytes = 0;
  bool spent = false;  // the search ran out of time, entries or bytes
};

class SearchBudget {
 public:
  // The time counts from now.
  explicit SearchBudget(SearchLimits limits = {}, MonotonicClock clock = &std::chrono::steady_clock::now)
      : limits_(limits), clock_(std::move(clock)), deadline_(clock_() + limits.time) {}

  // True once the time is up or a count ran out; it stays so.
  bool runOut() {
    if (!use_.spent && clock_() >= deadline_) use_.spent = true;
    return use_.spent;
  }

  // Each takes what a read is about to use; false, and the budget spent,
  // when that is more than is left.
  bool takeEntry() { return take(use_.entries, limits_.entries, 1); }
  bool takeBytes(std::uint64_t bytes) { return take(use_.bytes, limits_.bytes, bytes); }

  std::uint64_t bytesLeft() const { return limits_.bytes - use_.bytes; }
  SearchUse used() const { return use_; }

 private:
  bool take(std::uint64_t& used, std::uint64_t limit, std::uint64_t wanted) {
    if (runOut()) return false;
    if (wanted > limit - used) {
      use_.spent = true;
      return false;
    }
    used += wanted;
    return true;
  }

  SearchLimits limits_;
  MonotonicClock clock_;
  std::chrono::steady_clock::time_point deadline_;
  SearchUse use_;
};

}  // namespace mhe
