#pragma once

namespace engine {

// Whether this build can start threads. The web build has none (it is built without -pthread,
// so the page needs no special server headers): work that runs on a thread elsewhere (picture
// preloading, the cloud store's worker) runs on the main thread there, inline or per frame.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool HasThreads = false;
#else
inline constexpr bool HasThreads = true;
#endif

}  // namespace engine
