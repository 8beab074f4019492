// Where the program's text meets a Windows console. The text is UTF-8
// throughout; a console shows bytes in its own code page, which is seldom
// UTF-8, so text for a console goes to it as UTF-16 through WriteConsoleW
// instead. Text for a file or a pipe stays UTF-8 bytes, and the console's
// code page is left as it was for the programs that share it.
#pragma once

#ifdef _WIN32
#include <array>
#include <functional>
#include <memory>
#include <streambuf>
#include <string_view>
#endif

namespace mhe {

#ifdef _WIN32

// UTF-8 text in, UTF-16 text out through `write`, in pieces that each end
// with a whole UTF-8 sequence: a sequence cut by the end of the buffer waits
// for the rest of its bytes. Bytes that are not UTF-8 come out as U+FFFD.
class Utf16Buffer : public std::streambuf {
 public:
  // Writes the text; false when it could not.
  using Write = std::function<bool(std::wstring_view)>;

  explicit Utf16Buffer(Write write);
  ~Utf16Buffer() override;  // writes what it still holds
  Utf16Buffer(const Utf16Buffer&) = delete;
  Utf16Buffer& operator=(const Utf16Buffer&) = delete;

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  std::string_view pending() const;
  bool writeOut(std::size_t length);

  Write write_;
  std::array<char, 4096> bytes_{};
};

// While it lives, std::cout and std::cerr each write through WriteConsoleW
// when they reach a console.
class ConsoleOutput {
 public:
  ConsoleOutput();
  ~ConsoleOutput();
  ConsoleOutput(const ConsoleOutput&) = delete;
  ConsoleOutput& operator=(const ConsoleOutput&) = delete;

 private:
  std::unique_ptr<Utf16Buffer> out_;
  std::unique_ptr<Utf16Buffer> err_;
  std::streambuf* outBefore_ = nullptr;
  std::streambuf* errBefore_ = nullptr;
};

#else

// A Linux terminal takes UTF-8 as it is.
class ConsoleOutput {
 public:
  ConsoleOutput() {}
};

#endif

}  // namespace mhe
