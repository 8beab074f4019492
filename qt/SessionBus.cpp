#include "qt/SessionBus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace mhe {
namespace {

// A user bus as D-Bus looks for it: a socket named bus in the runtime
// folder, owned by this user.
bool userBusExists() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return false;
  struct stat status {};
  const std::string socket = std::string(runtime) + "/bus";
  return lstat(socket.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) && status.st_uid == getuid();
}

}  // namespace

void stopSessionBusAutolaunch() {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr || userBusExists()) return;
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

}  // namespace mhe
