// The D-Bus session bus, which Qt asks for as soon as the window is built
// (its accessibility bridge looks there for the screen readers' bus).
#pragma once

namespace mhe {

// Without a session bus, that first ask would start one through D-Bus's
// autolaunch: dbus-launch starts a dbus-daemon that outlives the editor and
// writes ~/.dbus/. The editor writes no files of its own and leaves no
// process behind, so when DBUS_SESSION_BUS_ADDRESS is unset and there is no
// user bus at $XDG_RUNTIME_DIR/bus either (the two places D-Bus looks before
// it autolaunches), the address is set to "disabled:", which names no bus:
// Qt then finds none and goes on without. Called before the application is
// made.
void stopSessionBusAutolaunch();

}  // namespace mhe
