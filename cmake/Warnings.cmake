# Warnings are errors for our own code; library headers come in as system headers.
add_library(td_warnings INTERFACE)
target_compile_options(td_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Werror
  -Wnon-virtual-dtor -Woverloaded-virtual -Wshadow=local -Wcast-qual -Wformat=2
  -Wimplicit-fallthrough -Wmissing-declarations)
