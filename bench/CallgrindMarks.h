#pragma once

// Marks the region callgrind records when a benchmark runs under
// `valgrind --tool=callgrind --instr-atstart=no`; without valgrind's header they do nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION \
  do {                                  \
  } while (0)
#define CALLGRIND_STOP_INSTRUMENTATION \
  do {                                 \
  } while (0)
#endif
