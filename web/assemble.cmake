# Puts the page together: the HTML template with its style sheet and its
# five scripts (the WebAssembly module's, the module and the list's source
# made by sumber.mjs, the lines of the code, the drawing's layout and the
# page's own) written into it, so that the page is one file.
#
#   cmake -DTEMPLATE=antrian.html -DSTYLE=page.css -DMODULE=antrian_web.js
#         -DSUMBER=sumber.js -DCODE=code.js -DLAYOUT=layout.js
#         -DSCRIPT=page.js -DOUTPUT=<page> -P assemble.cmake
#
# The template names them as <link rel="stylesheet" href="page.css"> and
# <script src="antrian_web.js"></script>, <script src="sumber.js"></script>,
# and so on.

# Replaces `tag` in the variable `html` by `content` wrapped in `element`.
# A script may not hold "</script", which would end its element early; in
# a script's strings and expressions, "<\/script" means the same.
function(put_inline tag element content)
    string(FIND "${html}" "${tag}" at)
    if(at LESS 0)
        message(FATAL_ERROR "${TEMPLATE} has no ${tag}")
    endif()
    string(REPLACE "</script" "<\\/script" content "${content}")
    string(REPLACE "${tag}" "<${element}>\n${content}</${element}>" html "${html}")
    set(html "${html}" PARENT_SCOPE)
endfunction()

file(READ "${TEMPLATE}" html)
file(READ "${STYLE}" style)
file(READ "${MODULE}" module)
file(READ "${SUMBER}" sumber)
file(READ "${CODE}" code)
file(READ "${LAYOUT}" layout)
file(READ "${SCRIPT}" script)
put_inline("<link rel=\"stylesheet\" href=\"page.css\">" style "${style}")
put_inline("<script src=\"antrian_web.js\"></script>" script "${module}")
put_inline("<script src=\"sumber.js\"></script>" script "${sumber}")
put_inline("<script src=\"code.js\"></script>" script "${code}")
put_inline("<script src=\"layout.js\"></script>" script "${layout}")
put_inline("<script src=\"page.js\"></script>" script "${script}")
file(WRITE "${OUTPUT}" "${html}")
