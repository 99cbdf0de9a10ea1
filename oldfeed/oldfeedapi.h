#ifndef OLDFEED_OLDFEEDAPI_H
#define OLDFEED_OLDFEEDAPI_H

// Marks what liboldfeed.so exports; everything else in it stays hidden, the
// copies of shared/ it is linked with included.
#define OLDFEED_API __attribute__((visibility("default")))

#endif
