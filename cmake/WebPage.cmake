# The browser page: tapdrive.js + tapdrive.wasm + tapdrive.data (the assets) beside our own
# index.html and player_folder.js, all in ${CMAKE_BINARY_DIR}/web.
set(web_out "${CMAKE_BINARY_DIR}/web")
file(MAKE_DIRECTORY ${web_out})
file(WRITE ${CMAKE_BINARY_DIR}/web_link_functions.rsp "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")
set_target_properties(tapdrive PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${web_out} SUFFIX ".js")
target_link_options(tapdrive PRIVATE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB -sTOTAL_STACK=1MB
  -sFETCH=1 -sEXIT_RUNTIME=0
  "-sEXPORTED_RUNTIME_METHODS=['callMain','ccall']"
  # SDL's audio driver calls these two JS helpers; a response file keeps their '$' from the shell.
  "@${CMAKE_BINARY_DIR}/web_link_functions.rsp"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  # The interface's fonts, from Debian's fonts-dejavu-core.
  "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/assets/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf@/assets/fonts/DejaVuSans-Bold.ttf")
configure_file(${CMAKE_SOURCE_DIR}/app/web/index.html ${web_out}/index.html COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/app/web/player_folder.js ${web_out}/player_folder.js COPYONLY)
# The remote switches the page's game fetches (app/main.cpp): the desktop's own document, served
# beside the page, where whoever serves the game may change it without a new build.
configure_file(${CMAKE_SOURCE_DIR}/assets/Resources/Config/desktop_remote.json ${web_out}/remote_config.json
  COPYONLY)
