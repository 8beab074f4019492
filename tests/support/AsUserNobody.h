// File modes stop no one who runs as root, as CI does. While an AsUserNobody
// lives, a process started as root acts on files as user and group "nobody"
// (65534), with no other groups; started as another user it changes nothing,
// and that user's own modes apply. Linux only.
#pragma once

#include <grp.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

class AsUserNobody {
 public:
  AsUserNobody() {
    if (geteuid() != 0) return;
    groups_.resize(static_cast<std::size_t>(getgroups(0, nullptr)));
    if (getgroups(static_cast<int>(groups_.size()), groups_.data()) < 0 || setgroups(0, nullptr) != 0 ||
        setegid(kNobody) != 0 || seteuid(kNobody) != 0)
      std::abort();
    active_ = true;
  }
  ~AsUserNobody() {
    if (active_ && (seteuid(0) != 0 || setegid(group_) != 0 || setgroups(groups_.size(), groups_.data()) != 0))
      std::abort();
  }
  AsUserNobody(const AsUserNobody&) = delete;
  AsUserNobody& operator=(const AsUserNobody&) = delete;

 private:
  static constexpr uid_t kNobody = 65534;

  bool active_ = false;
  gid_t group_ = getegid();
  std::vector<gid_t> groups_;
};
