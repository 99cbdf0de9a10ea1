#ifndef SHARED_LOOPBACKPORT_H
#define SHARED_LOOPBACKPORT_H

// Ports on the loopback address 127.0.0.1, where the parallel calibration's
// master listens for its agents.

namespace nivor {

// The first port from `from` (up to 65534) that a listener could take on
// 127.0.0.1 now; `from` itself when none is free. A port found free may
// still be taken by another program before it is used.
int FreeLoopbackPort(int from);

} // namespace nivor

#endif
