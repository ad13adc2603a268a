# Every library comes from Debian's packages (scripts/setup.sh installs them).
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)

# Header-only or pkg-config libraries get an imported target of our own; their headers are
# system headers so our warning flags never apply to them.
find_path(STB_INCLUDE_DIR stb/stb_image.h REQUIRED)
find_library(STB_LIBRARY stb REQUIRED)
add_library(td_stb INTERFACE)
target_include_directories(td_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR}/stb)
target_link_libraries(td_stb INTERFACE ${STB_LIBRARY})

find_path(TWEENY_INCLUDE_DIR tweeny/easing.h REQUIRED)
add_library(td_tweeny INTERFACE)
target_include_directories(td_tweeny SYSTEM INTERFACE ${TWEENY_INCLUDE_DIR})

# cpp-httplib serves HTTP on the loopback address in tests; Debian ships it compiled.
find_path(HTTPLIB_INCLUDE_DIR httplib.h REQUIRED)
find_library(HTTPLIB_LIBRARY cpp-httplib REQUIRED)
add_library(td_httplib INTERFACE)
target_include_directories(td_httplib SYSTEM INTERFACE ${HTTPLIB_INCLUDE_DIR})
target_link_libraries(td_httplib INTERFACE ${HTTPLIB_LIBRARY})

if(TAPDRIVE_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TAPDRIVE_BENCH)
  find_package(benchmark REQUIRED)
endif()
