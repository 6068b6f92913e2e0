#include "process.h"

namespace raydemo {

// Threads on the web need SharedArrayBuffer, which needs the page served with headers that
// isolate it; the page is meant for any static server.
int usable_cores() { return 1; }

} // namespace raydemo
