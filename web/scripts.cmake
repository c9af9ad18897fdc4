# The page's own scripts, in web/: those that antrian.html names, in the
# order they run (the lines of the code, the drawing's layout, its words,
# the panels and the commands), but for the two the build makes
# (antrian_web.js, sumber.js). Sets `antrian_page_scripts` to their paths,
# for the page's and the workshop's rules to depend on; the page's
# assemble.cmake and the workshop's susun.mjs read the same list.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/antrian.html" antrian_script_tags
    REGEX "^<script src=\"[^\"]+\"></script>$")
set(antrian_page_scripts "")
foreach(tag IN LISTS antrian_script_tags)
    string(REGEX REPLACE "^<script src=\"([^\"]+)\".*" "\\1" name "${tag}")
    if(NOT name STREQUAL "antrian_web.js" AND NOT name STREQUAL "sumber.js")
        list(APPEND antrian_page_scripts "${CMAKE_CURRENT_LIST_DIR}/${name}")
    endif()
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/antrian.html")
