# The toolchain of the web build: Emscripten's own toolchain file, found
# beside emcc, wherever Emscripten is installed (Debian's emscripten package
# puts it in /usr/share/emscripten; emsdk in upstream/emscripten).
find_program(ANTRIAN_EMCC emcc)
if(NOT ANTRIAN_EMCC)
    message(FATAL_ERROR "The web build needs Emscripten's emcc on the PATH "
        "(on Debian: apt-get install emscripten)")
endif()
get_filename_component(antrian_emcc "${ANTRIAN_EMCC}" REALPATH)
get_filename_component(antrian_emscripten_root "${antrian_emcc}" DIRECTORY)
set(antrian_emscripten_toolchain
    "${antrian_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")
if(NOT EXISTS "${antrian_emscripten_toolchain}")
    message(FATAL_ERROR "No Emscripten.cmake beside ${antrian_emcc}: "
        "${antrian_emscripten_toolchain} does not exist")
endif()
include("${antrian_emscripten_toolchain}")
