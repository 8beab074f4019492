#include "cli/ConsoleOutput.h"

#include <windows.h>

#include <algorithm>
#include <iostream>
#include <string>

#include "platform/WideText.h"

namespace mhe {

namespace {

// The bytes of the UTF-8 sequence that `first` begins; 1 for a byte that
// begins none, which the conversion turns into U+FFFD by itself.
std::size_t sequenceLength(unsigned char first) {
  if (first >= 0xF0 && first <= 0xF4) return 4;
  if (first >= 0xE0) return first <= 0xEF ? 3 : 1;
  if (first >= 0xC2) return 2;
  return 1;
}

// The length of the text up to the end of its last whole UTF-8 sequence.
std::size_t wholeSequences(std::string_view text) {
  const std::size_t lookBack = std::min<std::size_t>(text.size(), 3);
  for (std::size_t back = 1; back <= lookBack; ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte & 0xC0) != 0x80) {  // the first byte of the last sequence
      return sequenceLength(byte) > back ? text.size() - back : text.size();
    }
  }
  return text.size();
}

// Writes all of the text to the console.
bool writeConsole(HANDLE console, std::wstring_view text) {
  while (!text.empty()) {
    DWORD written = 0;
    if (!WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) || written == 0) {
      return false;
    }
    text.remove_prefix(written);
  }
  return true;
}

// A buffer for the standard handle when it is a console, else none.
std::unique_ptr<Utf16Buffer> consoleBuffer(DWORD standardHandle) {
  const HANDLE handle = GetStdHandle(standardHandle);
  DWORD mode = 0;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) return nullptr;
  return std::make_unique<Utf16Buffer>([handle](std::wstring_view text) { return writeConsole(handle, text); });
}

}  // namespace

Utf16Buffer::Utf16Buffer(Write write) : write_(std::move(write)) { setp(bytes_.data(), bytes_.data() + bytes_.size()); }

Utf16Buffer::~Utf16Buffer() { writeOut(pending().size()); }

Utf16Buffer::int_type Utf16Buffer::overflow(int_type c) {
  if (!writeOut(wholeSequences(pending()))) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int Utf16Buffer::sync() { return writeOut(wholeSequences(pending())) ? 0 : -1; }

std::string_view Utf16Buffer::pending() const { return {pbase(), static_cast<std::size_t>(pptr() - pbase())}; }

// Writes the first `length` bytes and keeps the rest at the buffer's start.
bool Utf16Buffer::writeOut(std::size_t length) {
  const std::string_view text = pending();
  const std::wstring wide = toWide(text.substr(0, length));
  const bool written = wide.empty() || write_(wide);
  const std::size_t kept = text.size() - length;
  std::copy(text.end() - static_cast<std::ptrdiff_t>(kept), text.end(), bytes_.data());
  setp(bytes_.data(), bytes_.data() + bytes_.size());
  pbump(static_cast<int>(kept));
  return written;
}

ConsoleOutput::ConsoleOutput() : out_(consoleBuffer(STD_OUTPUT_HANDLE)), err_(consoleBuffer(STD_ERROR_HANDLE)) {
  if (out_) outBefore_ = std::cout.rdbuf(out_.get());
  if (err_) errBefore_ = std::cerr.rdbuf(err_.get());
}

// Each buffer writes what it still holds as it ends.
ConsoleOutput::~ConsoleOutput() {
  if (out_) std::cout.rdbuf(outBefore_);
  if (err_) std::cerr.rdbuf(errBefore_);
}

}  // namespace mhe
