#include <iostream>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "runner/desktop/GameMain.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // One heap for every thread: the threads that decode the art at the start and SDL's own
    // would each keep a heap of their own, resident for the whole run (about 1.2 MiB), for
    // allocations that are few and short.
    mallopt(M_ARENA_MAX, 1);
    // Pictures' pixels (128 KiB and more) always come from pages of their own, which go back
    // to the system when the picture goes. Left to itself glibc raises this threshold to the
    // size of the largest block freed, and then keeps freed pictures resident in its heap.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return GameMain(args, std::cout, std::cerr);
}
