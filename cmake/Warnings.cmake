# Warnings for our own code; library headers come in as system headers.
# Warnings are errors only when TAPDRIVE_WERROR is on: the test command and CI turn it on,
# a user's own build leaves it off so a newer compiler's new warning never stops it.
option(TAPDRIVE_WERROR "Treat warnings in the project's own code as errors" OFF)

add_library(td_warnings INTERFACE)
target_compile_options(td_warnings INTERFACE
  -Wall -Wextra -Wpedantic
  -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-qual -Wformat=2
  -Wimplicit-fallthrough -Wmissing-declarations)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(td_warnings INTERFACE -Wshadow=local)
  # GCC 12 at -O2/-O3 reports std::string copies and std::optional moves inlined from libstdc++
  # as overlapping or uninitialised (GCC bugs 105329 and 105651): off, so optimised builds are
  # as quiet as the others. Clang, which has no such false positives, keeps its own checks.
  target_compile_options(td_warnings INTERFACE -Wno-restrict -Wno-maybe-uninitialized)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  target_compile_options(td_warnings INTERFACE -Wshadow-uncaptured-local)
endif()
if(TAPDRIVE_WEB)
  # emscripten's EM_ASM names its arguments $0, $1...; its libc++ 13 has only the experimental
  # coroutine header (platform/coroutine.h), which clang 14 flags as going away.
  target_compile_options(td_warnings INTERFACE -Wno-dollar-in-identifier-extension -Wno-deprecated-experimental-coroutine)
endif()
if(TAPDRIVE_WERROR)
  target_compile_options(td_warnings INTERFACE -Werror)
endif()
