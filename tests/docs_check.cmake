# Keeps the documents honest. Fails when README.md, BUILDING.md, HACKING.md,
# docs/performance.md or docs/decisions.md
#   - names a preset that CMakePresets.json does not have: in a command
#     (`cmake --preset X`, `cmake --build --preset X`, `ctest --preset X`,
#     `cmake --workflow --preset X`, `cpack --preset X`) or in words
#     ("the `X` workflow", "the `X` preset", "the `X` build preset");
#   - leaves a workflow out of HACKING.md's table of presets and workflows,
#     or lists one there that does not exist;
#   - links to a file that does not exist (a path from the linking
#     document's folder), or to an #anchor that no heading of the linked
#     document makes.
#
#   cmake -DSOURCE_DIR=<the project's folder> -P docs_check.cmake
cmake_minimum_required(VERSION 3.19)  # string(JSON)

set(documents README.md BUILDING.md HACKING.md docs/performance.md docs/decisions.md)
set(table_document HACKING.md)
set(table_heading "Presets and workflows")

# The names of each kind of preset: configure_presets, build_presets, ...
file(READ "${SOURCE_DIR}/CMakePresets.json" presets_json)
foreach(kind configure build test package workflow)
    set(${kind}_presets "")
    string(JSON count ERROR_VARIABLE none LENGTH "${presets_json}" "${kind}Presets")
    if(count GREATER 0)
        math(EXPR last "${count} - 1")
        foreach(i RANGE ${last})
            string(JSON name GET "${presets_json}" "${kind}Presets" ${i} name)
            list(APPEND ${kind}_presets "${name}")
        endforeach()
    endif()
endforeach()

set(problems "")
macro(problem text)
    string(APPEND problems "  ${text}\n")
endmacro()

# Splits a document into lines, a semicolon written as <semicolon> so that
# CMake's lists keep each line whole, and sets <var>_text (every line) and
# <var>_prose (the lines outside ``` code blocks).
function(read_document file var)
    file(READ "${SOURCE_DIR}/${file}" content)
    string(REPLACE ";" "<semicolon>" content "${content}")
    string(REPLACE "\n" ";" lines "${content}")
    set(prose "")
    set(in_code FALSE)
    foreach(line IN LISTS lines)
        if(line MATCHES "^ *```")
            if(in_code)
                set(in_code FALSE)
            else()
                set(in_code TRUE)
            endif()
        elseif(NOT in_code)
            list(APPEND prose "${line}")
        endif()
    endforeach()
    set(${var}_text "${lines}" PARENT_SCOPE)
    set(${var}_prose "${prose}" PARENT_SCOPE)
endfunction()

# The anchors a document's headings make, as GitHub makes them: lower case,
# everything but letters, digits, spaces, hyphens and underscores dropped,
# spaces turned into hyphens.
function(anchors_of file result)
    read_document("${file}" doc)
    set(anchors "")
    foreach(line IN LISTS doc_prose)
        if(line MATCHES "^#+ +(.*)$")
            string(TOLOWER "${CMAKE_MATCH_1}" anchor)
            string(REPLACE "<semicolon>" "" anchor "${anchor}")
            string(REGEX REPLACE "[^a-z0-9 _-]" "" anchor "${anchor}")
            string(REPLACE " " "-" anchor "${anchor}")
            list(APPEND anchors "${anchor}")
        endif()
    endforeach()
    set(${result} "${anchors}" PARENT_SCOPE)
endfunction()

# Reports each name in <names> that is not among the presets of <kind>.
macro(check_names file kind what names)
    foreach(name IN LISTS ${names})
        if(NOT name IN_LIST ${kind}_presets)
            problem("${file} names the ${what} `${name}`, which CMakePresets.json does not have")
        endif()
    endforeach()
endmacro()

# Collects into <result> the names that <pattern> captures in <lines>.
function(names_matching lines pattern result)
    set(names "")
    foreach(line IN LISTS ${lines})
        string(REGEX MATCHALL "${pattern}" matches "${line}")
        foreach(match IN LISTS matches)
            string(REGEX REPLACE "${pattern}" "\\1" name "${match}")
            list(APPEND names "${name}")
        endforeach()
    endforeach()
    set(${result} "${names}" PARENT_SCOPE)
endfunction()

set(name "([a-zA-Z0-9_-]+)")
foreach(file IN LISTS documents)
    if(NOT EXISTS "${SOURCE_DIR}/${file}")
        problem("${file} is missing")
        continue()
    endif()
    read_document("${file}" doc)

    # Presets named in commands and in words.
    names_matching(doc_text "cmake --workflow --preset[ =]${name}" workflows)
    names_matching(doc_text "cmake --build --preset[ =]${name}" builds)
    names_matching(doc_text "ctest --preset[ =]${name}" tests)
    names_matching(doc_text "cpack --preset[ =]${name}" packages)
    names_matching(doc_text "cmake --preset[ =]${name}" configures)
    names_matching(doc_prose "`${name}` workflow" more_workflows)
    names_matching(doc_prose "`${name}` build preset" more_builds)
    names_matching(doc_prose "`${name}` presets?[^a-z]" more_configures)
    list(APPEND workflows ${more_workflows})
    list(APPEND builds ${more_builds})
    list(APPEND configures ${more_configures})
    check_names("${file}" workflow "workflow" workflows)
    check_names("${file}" build "build preset" builds)
    check_names("${file}" test "test preset" tests)
    check_names("${file}" package "package preset" packages)
    check_names("${file}" configure "preset" configures)

    # Links: [text](target), outside code blocks, other than web addresses.
    names_matching(doc_prose "\\]\\(([^) ]+)\\)" targets)
    foreach(target IN LISTS targets)
        if(target MATCHES "^[a-z]+:")
            continue()
        endif()
        string(REGEX REPLACE "#.*$" "" target_file "${target}")
        if(target_file STREQUAL "")
            set(target_file "${file}")
        else()
            # From the linking document's folder, as the project's root.
            get_filename_component(folder "${file}" DIRECTORY)
            get_filename_component(target_file "${SOURCE_DIR}/${folder}/${target_file}" ABSOLUTE)
            file(RELATIVE_PATH target_file "${SOURCE_DIR}" "${target_file}")
        endif()
        if(NOT EXISTS "${SOURCE_DIR}/${target_file}")
            problem("${file} links to ${target}, but there is no ${target_file}")
        elseif(target MATCHES "#(.+)$")
            set(anchor "${CMAKE_MATCH_1}")
            anchors_of("${target_file}" anchors)
            if(NOT anchor IN_LIST anchors)
                problem("${file} links to ${target}, but no heading of ${target_file} makes #${anchor}")
            endif()
        endif()
    endforeach()

    # The table of workflows: every row a workflow, every workflow a row.
    if(file STREQUAL table_document)
        set(in_table_section FALSE)
        set(rows "")
        foreach(line IN LISTS doc_prose)
            if(line MATCHES "^## ")
                set(in_table_section FALSE)
                if(line STREQUAL "## ${table_heading}")
                    set(in_table_section TRUE)
                endif()
            elseif(in_table_section AND line MATCHES "^\\| `${name}` \\|")
                list(APPEND rows "${CMAKE_MATCH_1}")
            endif()
        endforeach()
        check_names("${file}" workflow "workflow" rows)
        foreach(workflow IN LISTS workflow_presets)
            if(NOT workflow IN_LIST rows)
                problem("${file}'s table under \"${table_heading}\" has no row for the workflow `${workflow}`")
            endif()
        endforeach()
    endif()
endforeach()

if(problems)
    message(FATAL_ERROR "The documents do not match the project:\n${problems}")
endif()
message(STATUS "The documents name only presets that exist, and every link resolves")
