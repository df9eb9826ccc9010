#pragma once

namespace platform {

// Sets the C library's heap up for a program whose large buffers (images of a few hundred kilobytes to a
// few megabytes) come and go with screens and pictures: freed memory at the top of the heap goes back to
// the system at once instead of being kept for reuse up to an adaptive threshold of tens of megabytes.
// Call once, early in main. Does nothing where the C library offers no such setting.
void TuneHeapForImages();

}  // namespace platform
