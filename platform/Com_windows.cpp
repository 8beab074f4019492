/*
 * Starts COM for this thread on the first useCom call and ends it at program exit, only if the
 * start succeeded.
 */
#include "platform/Com.h"

#include <windows.h>
// needs <windows.h> first
#include <objbase.h>

namespace mhe {
namespace {

class ComScope {
 public:
  ComScope() : initialized_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
  ~ComScope() {
    if (initialized_) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  bool initialized_;
};

}  // namespace

// The function-local static is constructed once; its destructor runs at exit.
void useCom() { static const ComScope com; }

}  // namespace mhe
