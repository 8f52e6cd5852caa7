#pragma once

// Silences one GCC warning over the lines between the two macros, where GCC is known to report
// it falsely; each use says why beside it. Other compilers see nothing.
#define ONELINE_PRAGMA(text) _Pragma(#text)
#if defined(__GNUC__) && !defined(__clang__)
#define ONELINE_GCC_FALSE_WARNING_BEGIN(warning) \
  ONELINE_PRAGMA(GCC diagnostic push) ONELINE_PRAGMA(GCC diagnostic ignored warning)
#define ONELINE_GCC_FALSE_WARNING_END ONELINE_PRAGMA(GCC diagnostic pop)
#else
#define ONELINE_GCC_FALSE_WARNING_BEGIN(warning)
#define ONELINE_GCC_FALSE_WARNING_END
#endif
