#include "common/process_heap.h"

// Any header of the C library says whether it is glibc.
#include <cstdint>
#include <cstdlib>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace tessitor {

#if defined(__linux__) && defined(__GLIBC__)

void prepare_heap_for_documents() {
  constexpr std::size_t Mib = 1024 * 1024;
  constexpr std::uintptr_t Large_Page = 2 * Mib;
  // Blocks of a document's size from the heap, not each from a mapping of
  // its own that is unmapped when freed; memory freed stays for reuse.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(32 * Mib));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(128 * Mib));
  // The heap grows in steps of 16 MiB: address space only, a page is only
  // given memory when first touched.
  mallopt(M_TOP_PAD, static_cast<int>(16 * Mib));
  auto *start = static_cast<char *>(sbrk(0));
  // Kept in a volatile so the compiler cannot leave out the pair.
  void *volatile grow = std::malloc(Mib);
  // The block begins where the rest of the heap began, which may lie below
  // the old end; freed, it is that rest again.
  char *block = static_cast<char *>(grow);
  std::free(grow);
  auto *end = static_cast<char *>(sbrk(0));
  // sbrk answers (void *)-1 when it fails.
  if (!block || reinterpret_cast<std::intptr_t>(start) == -1 || end <= start)
    return;
  // Large pages for the whole pages of the step: one fault then gives 2 MiB
  // instead of 4 KiB. A system that refuses keeps small pages. The bounds are
  // moved within the step by pointer arithmetic, never made from integers.
  const std::uintptr_t start_offset = reinterpret_cast<std::uintptr_t>(start) % Large_Page;
  char *from = start + (start_offset == 0 ? 0 : Large_Page - start_offset);
  // Taking the block wrote the size of what was left behind it, at its end:
  // a small page that, inside a large page's span, keeps the system from
  // giving that span a large page. The span is then left to the head below.
  if (block + Mib >= from)
    from += Large_Page;
  char *to = end - reinterpret_cast<std::uintptr_t>(end) % Large_Page;
  if (to <= from)
    return;
  if (madvise(from, static_cast<std::size_t>(to - from), MADV_HUGEPAGE) != 0)
    return;
  // The step's head, below the first large page, would otherwise take the
  // first megabyte or so of blocks in small pages, one fault each: how many
  // depended on where the system placed the heap. A block over the head,
  // never touched and never freed, puts the blocks that follow in the large
  // pages; it costs address space only. It is taken where the freed block
  // began and ends where the large pages begin. Kept in a volatile, as above,
  // so the compiler keeps the block.
  static void *volatile head = nullptr;
  if (from > block)
    head = std::malloc(static_cast<std::size_t>(from - block));
  (void)head;
}

#else

void prepare_heap_for_documents() {}

#endif

} // namespace tessitor
