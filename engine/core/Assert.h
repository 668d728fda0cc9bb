/*
 * Prints the source position, condition text and message to stderr, then aborts the process; it
 * ignores NDEBUG, so the condition is evaluated in release builds too.
 */
#pragma once
// ENGINE_ASSERT is for our own bugs only; bad data is logged and survived instead.
#include <cstdio>
#include <cstdlib>

// The do/while makes the macro one statement, usable in an unbraced if/else. message must be a C
// string.
#define ENGINE_ASSERT(cond, message)                                                              \
    do {                                                                                          \
        if (!(cond)) {                                                                            \
            std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", __FILE__, __LINE__, #cond, \
                         message);                                                                \
            std::abort();                                                                         \
        }                                                                                         \
    } while (false)
