# The browser build: the same targets as the desktop build, compiled to
# WebAssembly by emscripten (scripts/setup-web, `make web`). The libraries are
# the static archives in KINDRED_WEB_PREFIX; the packaged resources are the
# native build's staged ones in KINDRED_WEB_ASSETS, never rebuilt here.
set(KINDRED_WEB_PREFIX "" CACHE PATH "Where scripts/web/build-deps.sh installed the libraries")
set(KINDRED_WEB_ASSETS "" CACHE PATH "The packaged resources to ship in kindred.data")
if(NOT KINDRED_WEB_PREFIX OR NOT KINDRED_WEB_ASSETS)
  message(FATAL_ERROR "the browser build needs KINDRED_WEB_PREFIX and KINDRED_WEB_ASSETS (run `make web`)")
endif()

# Link flags go on the executable only; exceptions are on everywhere, since
# the engine turns a throwing call into an error line.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

function(kindred_web_library target)
  add_library(${target} INTERFACE IMPORTED)
  set(archives)
  foreach(name ${ARGN})
    list(APPEND archives ${KINDRED_WEB_PREFIX}/lib/lib${name}.a)
  endforeach()
  target_link_libraries(${target} INTERFACE ${archives})
  target_include_directories(${target} INTERFACE ${KINDRED_WEB_PREFIX}/include ${KINDRED_WEB_PREFIX}/include/SDL2)
endfunction()
# Linked by path: a bare -lSDL2_ttf would switch on emscripten's own
# downloading copy of the library.
kindred_web_library(PkgConfig::SDL2 SDL2_ttf SDL2 harfbuzz freetype png16 z)
kindred_web_library(PkgConfig::PNG png16 z)
kindred_web_library(PkgConfig::VORBISFILE vorbisfile vorbis ogg)
kindred_web_library(PkgConfig::DEFLATE deflate)
kindred_web_library(BZip2::BZip2 bz2)
kindred_web_library(nlohmann_json::nlohmann_json)
add_library(Threads::Threads INTERFACE IMPORTED)

# kindred.js, kindred.wasm and kindred.data for the page that
# packaging/web/index.html is: the main loop runs from the browser's frame
# callback (no ASYNCIFY), the data folder is an IndexedDB file system, and
# the packaged resources are one preloaded file.
function(kindred_web_executable target)
  set(web ${PROJECT_SOURCE_DIR}/src/platform/backend/web)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sSTACK_SIZE=1MB
    -sFORCE_FILESYSTEM=1
    -lidbfs.js
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall']"
    "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','callMain']"
    --pre-js ${web}/pre.js
    --preload-file ${KINDRED_WEB_ASSETS}@/assets)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/pre.js)
endfunction()
