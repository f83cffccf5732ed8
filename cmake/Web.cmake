# The WebAssembly build (emcmake cmake ...): the same engine and game, compiled by
# emscripten. What the desktop finds through packages comes from elsewhere here:
#   - header-only libraries (glm, nlohmann/json, CLI11, tweeny, stb, fmt) from the host's
#     /usr/include, each folder linked on its own so no host system header leaks in;
#   - SQLite and zlib compiled from their sources (BULWARK_WEB_SOURCES, which
#     tools/web/sources.sh fills from Debian's source packages).
# No emscripten port is used: they download at first use.
enable_language(C)
set(BULWARK_WEB_SOURCES "${CMAKE_BINARY_DIR}/sources" CACHE PATH "Where sqlite3.c and zlib's sources are")

# Exceptions are real (the content readers catch them) and the frame tasks' symmetric
# transfer must be a tail call, as on the desktop at -O2.
add_compile_options(-fwasm-exceptions -mtail-call)
# engine/time/Coroutine.h brings the experimental names into std on purpose.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -mtail-call)

set(BULWARK_HOST_INCLUDE "${CMAKE_BINARY_DIR}/host-include")
foreach(dir glm nlohmann CLI tweeny stb fmt)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: ./build.sh web installs what the web build needs")
  endif()
  file(MAKE_DIRECTORY ${BULWARK_HOST_INCLUDE})
  file(CREATE_LINK /usr/include/${dir} ${BULWARK_HOST_INCLUDE}/${dir} SYMBOLIC)
endforeach()

function(bulwark_header_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${BULWARK_HOST_INCLUDE})
endfunction()
bulwark_header_library(glm::glm)
bulwark_header_library(nlohmann_json::nlohmann_json)
bulwark_header_library(CLI11::CLI11)
bulwark_header_library(PkgConfig::STB)
target_include_directories(PkgConfig::STB SYSTEM INTERFACE ${BULWARK_HOST_INCLUDE}/stb)  # as pkg-config's stb.pc says
set(TWEENY_INCLUDE_DIR ${BULWARK_HOST_INCLUDE} CACHE PATH "tweeny's headers")
# fmt writes floats as the desktop's std::to_chars does; this standard library has no
# float to_chars of its own.
bulwark_header_library(bulwark_fmt)
set_property(TARGET bulwark_fmt PROPERTY INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY)

if(NOT EXISTS ${BULWARK_WEB_SOURCES}/sqlite/sqlite3.c OR NOT EXISTS ${BULWARK_WEB_SOURCES}/zlib/zlib.h)
  message(FATAL_ERROR "${BULWARK_WEB_SOURCES} lacks sqlite/sqlite3.c or zlib/: run tools/web/sources.sh ${BULWARK_WEB_SOURCES}")
endif()

# One thread, no extensions: the game opens its files from the main thread only.
add_library(bulwark_sqlite STATIC ${BULWARK_WEB_SOURCES}/sqlite/sqlite3.c)
target_include_directories(bulwark_sqlite SYSTEM PUBLIC ${BULWARK_WEB_SOURCES}/sqlite)
target_compile_definitions(bulwark_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_OMIT_DEPRECATED
                                                  SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_DQS=0)
target_compile_options(bulwark_sqlite PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS bulwark_sqlite)

set(BULWARK_ZLIB_FILES adler32 compress crc32 deflate gzclose gzlib gzread gzwrite inflate infback inftrees inffast
                       trees uncompr zutil)
list(TRANSFORM BULWARK_ZLIB_FILES PREPEND ${BULWARK_WEB_SOURCES}/zlib/)
list(TRANSFORM BULWARK_ZLIB_FILES APPEND .c)
add_library(bulwark_zlib STATIC ${BULWARK_ZLIB_FILES})
target_include_directories(bulwark_zlib SYSTEM PUBLIC ${BULWARK_WEB_SOURCES}/zlib)
target_compile_definitions(bulwark_zlib PRIVATE HAVE_UNISTD_H)
target_compile_options(bulwark_zlib PRIVATE -w)
add_library(ZLIB::ZLIB ALIAS bulwark_zlib)
