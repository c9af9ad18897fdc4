# Puts the page together: the HTML template with its style sheet and its
# scripts (the WebAssembly module's, the module and the list's source made
# by sumber.mjs, and the page's own from web/: the lines of the code, the
# drawing's layout, the panels and the page's commands) written into it, so
# that the page is one file.
#
#   cmake -DTEMPLATE=antrian.html -DSTYLE=page.css -DMODULE=antrian_web.js
#         -DSUMBER=sumber.js -DWEB=<web/> -DOUTPUT=<page> -P assemble.cmake
#
# The template names them as <link rel="stylesheet" href="page.css"> and
# <script src="mulai.js"></script>, <script src="sumber.js"></script>,
# <script src="antrian_web.js"></script> and so on, in the order they run:
# mulai.js as the page is read, the others from it, at the page's first
# frame.

# Replaces `tag` in the variable `html` by `content` wrapped in `element`
# (its opening tag `opening`). A script may not hold "</script", which
# would end its element early; in a script's strings and expressions,
# "<\/script" means the same.
function(put_inline tag element opening content)
    string(FIND "${html}" "${tag}" at)
    if(at LESS 0)
        message(FATAL_ERROR "${TEMPLATE} has no ${tag}")
    endif()
    string(REPLACE "</script" "<\\/script" content "${content}")
    string(REPLACE "${tag}" "<${opening}>\n${content}</${element}>" html "${html}")
    set(html "${html}" PARENT_SCOPE)
endfunction()

file(READ "${TEMPLATE}" html)
file(READ "${STYLE}" style)
put_inline("<link rel=\"stylesheet\" href=\"page.css\">" style style "${style}")
string(REGEX MATCHALL "<script src=\"[^\"]+\"></script>" scripts "${html}")
foreach(tag IN LISTS scripts)
    string(REGEX REPLACE "^<script src=\"([^\"]+)\".*" "\\1" name "${tag}")
    if(name STREQUAL "antrian_web.js")
        file(READ "${MODULE}" content)
    elseif(name STREQUAL "sumber.js")
        file(READ "${SUMBER}" content)
    else()
        file(READ "${WEB}/${name}" content)
    endif()
    # mulai.js runs as the page is read, and runs the others from its first
    # frame: they stand as text until then.
    if(name STREQUAL "mulai.js")
        put_inline("${tag}" script script "${content}")
    else()
        put_inline("${tag}" script "script type=\"text/x-antrian\"" "${content}")
    endif()
endforeach()
file(WRITE "${OUTPUT}" "${html}")
