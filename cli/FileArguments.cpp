#include "cli/FileArguments.h"

#include <algorithm>
#include <string_view>

#include "cli/Patterns.h"
#include "editor/Messages.h"
#include "platform/Folder.h"
#include "platform/Text.h"

namespace mhe {
namespace {

constexpr std::string_view kExtension = ".hdr";

// What is said of a folder or a pattern in which no file is found.
constexpr const char* kNoFile = "No Header File";

bool isHidden(std::string_view name) { return name.starts_with('.'); }

bool isHeaderName(std::string_view name) {
  return name.size() > kExtension.size() &&
         equalsIgnoringAsciiCase(name.substr(name.size() - kExtension.size()), kExtension);
}

// Name order: ignoring the case of ASCII letters ("LEVEL05.HDR" between
// "level04.hdr" and "level06.hdr"), then byte by byte. One pass over the
// names, as sorting a folder of thousands compares each name many times:
// the first letter that differs other than in case decides, then the
// length, then the first byte that differs.
bool inNameOrder(const FolderEntry& a, const FolderEntry& b) {
  const std::size_t common = std::min(a.name.size(), b.name.size());
  int firstByteDifference = 0;
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(a.name[i]);
    const auto y = static_cast<unsigned char>(b.name[i]);
    if (x == y) continue;
    if (lowerAscii(x) != lowerAscii(y)) return lowerAscii(x) < lowerAscii(y);
    if (firstByteDifference == 0) firstByteDifference = x < y ? -1 : 1;
  }
  if (a.name.size() != b.name.size()) return a.name.size() < b.name.size();
  return firstByteDifference < 0;
}

// The files that arguments and folders stand for, in order, each handed on
// as soon as it is known: the files of thousands of arguments, or of a
// folder of thousands, are never all held at once (in memory that the
// system hands out page by page, that costs more than reading the files).
class Walk {
 public:
  using Found = std::function<void(const NamedFile& file)>;

  Walk(bool recursive, Found found) : recursive_(recursive), found_(std::move(found)) {}

  // How many files and failures were handed on.
  std::size_t count() const { return count_; }

  void argument(const std::string& argument) {
    if (std::optional<PatternMatches> matches = expandPattern(argument)) {
      pattern(argument, *matches);
    } else {
      hand({argument, std::nullopt, true});
    }
  }

  // The folder's header files, then, going down, its folders.
  void folder(const std::string& path) {
    FileError error = FileError::None;
    std::optional<std::vector<FolderEntry>> entries = listFolder(path, error);
    if (!entries) return failed(path, "Cannot Open Folder", reasonText(error));
    // Only what is walked is sorted: the order among those is the same.
    std::erase_if(*entries, [this](const FolderEntry& entry) { return !isWalked(entry); });
    std::ranges::sort(*entries, inNameOrder);
    for (const FolderEntry& entry : *entries)
      if (!entry.isFolder)
        hand({.path = pathInFolder(path, entry.name), .failure = std::nullopt, .listedAs = entry.regularFile});
    for (const FolderEntry& entry : *entries)
      if (entry.isFolder) folder(pathInFolder(path, entry.name));
  }

 private:
  // A header file, or going down, a folder that is not a link.
  bool isWalked(const FolderEntry& entry) const {
    if (isHidden(entry.name)) return false;
    return entry.isFolder ? recursive_ && !entry.isLink : isHeaderName(entry.name);
  }

  void pattern(const std::string& argument, PatternMatches& matches) {
    if (matches.error != FileError::None) return failed(argument, "Cannot Open Folder", reasonText(matches.error));
    const std::size_t before = count_;
    std::ranges::sort(matches.entries, inNameOrder);
    for (const FolderEntry& entry : matches.entries) {
      const std::string path = matches.folder + entry.name;
      if (entry.isFolder) {
        folder(path);
      } else {
        hand({path, std::nullopt});
      }
    }
    if (count_ == before) failed(argument, kNoFile, "No header file matches this pattern.", true);
  }

  void failed(const std::string& argument, std::string text, std::string reason, bool namesNoFile = false) {
    hand({argument, Failure{std::move(text), std::move(reason)}, false, namesNoFile});
  }

  void hand(const NamedFile& file) {
    ++count_;
    found_(file);
  }

  bool recursive_;
  Found found_;
  std::size_t count_ = 0;
};

}  // namespace

bool forEachNamedFile(const std::vector<std::string>& arguments, bool recursive,
                      const std::function<bool(const NamedFile& file)>& each) {
  bool found = false;
  const auto inFolder = [&](const NamedFile& file) {
    found = found || !file.failure;
    each(file);
  };
  const auto named = [&](const NamedFile& file) {
    if (!each(file)) {
      found = found || !file.failure;
      return;
    }
    Walk walk(recursive, inFolder);
    walk.folder(file.path);
    if (walk.count() == 0)
      each({file.path,
            Failure{kNoFile, recursive ? "Neither the folder nor its folders hold a header file (.hdr)."
                                       : "The folder holds no header file (.hdr)."},
            false, true});
  };
  Walk walk(recursive, named);
  for (const std::string& argument : arguments) walk.argument(argument);
  return found;
}

}  // namespace mhe
