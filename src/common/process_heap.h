// How a short-lived command's heap is set up. Loading a large configuration
// touches a few megabytes of fresh memory; taken a 4 KiB page at a time from
// the system, the page faults cost about as much as the parsing itself.
#pragma once

namespace tessitor {

// Asks the C library to grow the heap in large steps, to keep freed memory
// for the next allocation instead of handing it back, and the system to back
// the heap with large pages where it can. Only where the C library and the
// system offer this (glibc on Linux); elsewhere it does nothing. Meant for
// the start of a process that reads documents and ends.
void prepare_heap_for_documents();

} // namespace tessitor
