// A reader of plain JSON, such as show writes, some ten times as fast as
// nlohmann's parser: it gives the events of that parser's SAX interface
// (json::sax_parse), the same ones at the same points, for what it reads.
// It reads strings of printable ASCII without escapes, whole numbers of up
// to 18 digits, true, false, null and blanks. At anything else (an escape,
// a byte beyond ASCII, a fraction, a fault of syntax, and more line ends and
// tabs than it is given without a string or number between them) it gives
// up before the event that would follow, and the whole text is left to
// nlohmann's parser, which reads any JSON and words every fault.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mhe {

enum class PlainRead {
  Read,      // the whole text, one value and blanks
  Stopped,   // an event answered that the reading stop
  NotPlain,  // given up: the text is for the full parser
};

template <typename Sax>
class PlainJson {
 public:
  PlainJson(std::string_view text, Sax& sax, std::size_t mostLineEnds)
      : at_(text.data()), end_(text.data() + text.size()), sax_(sax), mostLineEnds_(mostLineEnds) {}

  PlainRead read() {
    skipBlanks();
    if (const Step step = value(); step != Step::On)
      return step == Step::Stop ? PlainRead::Stopped : PlainRead::NotPlain;
    skipBlanks();
    return at_ == end_ ? PlainRead::Read : PlainRead::NotPlain;
  }

 private:
  enum class Step { On, Stop, GiveUp };

  // Deeper than this it gives up, so that its stack stays small; the full
  // parser keeps its levels on the heap.
  static constexpr std::size_t kDeepest = 32;
  static constexpr std::size_t kUnknownSize = static_cast<std::size_t>(-1);

  static Step after(bool readOn) { return readOn ? Step::On : Step::Stop; }

  // The bytes a string holds as they are: printable ASCII but the quote and
  // the backslash.
  static constexpr std::array<bool, 256> kInString = [] {
    std::array<bool, 256> in{};
    for (unsigned char c = 0x20; c < 0x80; ++c) in[c] = c != '"' && c != '\\';
    return in;
  }();

  Step value() {
    if (at_ == end_) return Step::GiveUp;
    switch (*at_) {
      case '[': return container(']');
      case '{': return container('}');
      case '"': return string() ? after(sax_.string(text_)) : Step::GiveUp;
      case 't': return literal("true") ? after(sax_.boolean(true)) : Step::GiveUp;
      case 'f': return literal("false") ? after(sax_.boolean(false)) : Step::GiveUp;
      case 'n': return literal("null") ? after(sax_.null()) : Step::GiveUp;
      default: return number();
    }
  }

  // An array (close ']') or an object (close '}'), at its opening bracket.
  Step container(char close) {
    if (depth_ == kDeepest) return Step::GiveUp;
    ++at_;
    const bool isObject = close == '}';
    if (!(isObject ? sax_.start_object(kUnknownSize) : sax_.start_array(kUnknownSize))) return Step::Stop;
    ++depth_;
    skipBlanks();
    bool more = !taken(close);
    while (more) {
      if (isObject) {
        if (at_ == end_ || *at_ != '"' || !string()) return Step::GiveUp;
        if (!sax_.key(text_)) return Step::Stop;
        skipBlanks();
        if (!taken(':')) return Step::GiveUp;
        skipBlanks();
      }
      if (const Step step = value(); step != Step::On) return step;
      skipBlanks();
      more = !taken(close);
      if (more && !taken(',')) return Step::GiveUp;
      skipBlanks();
    }
    --depth_;
    return after(isObject ? sax_.end_object() : sax_.end_array());
  }

  // A string at its opening quote into text_: printable ASCII, no escape.
  bool string() {
    const char* const start = ++at_;
    const char* const stop =
        std::find_if_not(start, end_, [](char c) { return kInString[static_cast<unsigned char>(c)]; });
    at_ = stop;
    if (at_ == end_ || *at_ != '"') return false;
    text_ = std::string_view(start, static_cast<std::size_t>(at_++ - start));
    lineEnds_ = 0;
    return true;
  }

  // A whole number without sign, fraction or exponent, of up to 18 digits.
  Step number() {
    const char* const start = at_;
    std::uint64_t value = 0;
    for (; at_ != end_ && *at_ >= '0' && *at_ <= '9'; ++at_)
      value = value * 10 + static_cast<std::uint64_t>(*at_ - '0');
    const auto digits = static_cast<std::size_t>(at_ - start);
    if (digits == 0 || digits > 18 || (digits > 1 && *start == '0')) return Step::GiveUp;
    if (at_ != end_ && (*at_ == '.' || *at_ == 'e' || *at_ == 'E')) return Step::GiveUp;
    lineEnds_ = 0;
    return after(sax_.number_unsigned(value));
  }

  bool literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  bool taken(char c) {
    if (at_ == end_ || *at_ != c) return false;
    ++at_;
    return true;
  }

  // Blanks; a line end or tab too many ends the text here, and the reading
  // gives up at what follows.
  void skipBlanks() {
    for (; at_ != end_; ++at_) {
      if (*at_ == ' ') continue;
      if (!(*at_ == '\n' || *at_ == '\r' || *at_ == '\t') || ++lineEnds_ > mostLineEnds_) return;
    }
  }

  const char* at_;
  const char* const end_;
  Sax& sax_;
  const std::size_t mostLineEnds_;
  std::string_view text_;     // the last string read
  std::size_t lineEnds_ = 0;  // line ends and tabs since the last string or number
  std::size_t depth_ = 0;
};

}  // namespace mhe
