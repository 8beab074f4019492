// The tests' main under Node. A header file's calls wait for the page that
// holds it (Asyncify), so main hands control back to Node before the tests
// end, and what main returns is lost, and so is a plain exit() while such a
// wait is under way; the outcome leaves as the exit status through a forced
// exit.
#include <emscripten.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  emscripten_force_exit(RUN_ALL_TESTS());
}
