# Runs a command with a file on its standard input and checks, byte for byte,
# what it writes on standard output and standard error, and its exit status:
#
#   cmake -DINPUT=<file> [-DEXPECTED_OUT=<file>] [-DEXPECTED_ERR=<file>]
#         -DEXPECTED_EXIT=<status> -DACTUAL=<path prefix> [-DDEADLINE=<seconds>]
#         [-DCPU_LIMIT=<seconds>] [-DMEMORY_LIMIT=<kilobytes>]
#         -P check_run.cmake -- <command> [<argument>...]
#
# A stream with no expected file is not checked. What the command wrote is
# kept in <path prefix>.out and .err. A command still running after DEADLINE
# seconds (10 by default) is killed and reported as hung: a deadline finds a
# hang, and is far beyond what any run needs on a busy machine. How fast a
# command is, is bounded by CPU_LIMIT instead, in seconds of CPU time, which
# a busy machine does not stretch (on a POSIX host only); MEMORY_LIMIT bounds
# the address space it may take there. Files are compared
# as hex, because CMake reading them as text would drop the \r of the \r\n
# line ends that a Windows program writes.

# Shows the bytes of `hex` as readable text: \r and \n written out (a new line
# after each \n), and any other control or non-ASCII byte as \xNN.
function(hex_as_text hex result)
    set(text "")
    string(LENGTH "${hex}" length)
    set(at 0)
    while(at LESS length)
        string(SUBSTRING "${hex}" ${at} 2 byte)
        math(EXPR code "0x${byte}")
        if(byte STREQUAL "0a")
            string(APPEND text "\\n\n")
        elseif(byte STREQUAL "0d")
            string(APPEND text "\\r")
        elseif(code LESS 32 OR code GREATER 126)
            string(APPEND text "\\x${byte}")
        else()
            string(ASCII ${code} character)
            string(APPEND text "${character}")
        endif()
        math(EXPR at "${at} + 2")
    endwhile()
    set(${result} "${text}" PARENT_SCOPE)
endfunction()

# Compares the file `actual` with the file `expected`; on a difference, says
# where it starts and shows both (or, for a very long `actual`, its length).
function(compare what actual expected)
    file(SIZE "${actual}" actual_size)
    if(actual_size GREATER 65536)  # far beyond any expected text: no listing
        message(SEND_ERROR "${what} is ${actual_size} bytes long")
        return()
    endif()
    file(READ "${actual}" actual_hex HEX)
    file(READ "${expected}" expected_hex HEX)
    if(actual_hex STREQUAL expected_hex)
        return()
    endif()
    string(LENGTH "${actual_hex}" actual_length)
    string(LENGTH "${expected_hex}" expected_length)
    set(at 0)
    while(at LESS actual_length AND at LESS expected_length)
        string(SUBSTRING "${actual_hex}" ${at} 2 actual_byte)
        string(SUBSTRING "${expected_hex}" ${at} 2 expected_byte)
        if(NOT actual_byte STREQUAL expected_byte)
            break()
        endif()
        math(EXPR at "${at} + 2")
    endwhile()
    math(EXPR offset "${at} / 2")
    hex_as_text("${expected_hex}" expected_text)
    hex_as_text("${actual_hex}" actual_text)
    # Plain message() prints the texts as they are; SEND_ERROR would reflow them.
    message("--- expected ${what} ---\n${expected_text}\n--- actual ${what} ---\n${actual_text}")
    message(SEND_ERROR "${what} differs from byte ${offset} on")
endfunction()

set(command "")
set(after_dashes FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
    if(after_dashes)
        list(APPEND command "${CMAKE_ARGV${i}}")
    elseif("${CMAKE_ARGV${i}}" STREQUAL "--")
        set(after_dashes TRUE)
    endif()
endforeach()
if(NOT command)
    message(FATAL_ERROR "usage: cmake -D... -P check_run.cmake -- <command> [<argument>...]")
endif()
if(NOT DEADLINE)
    set(DEADLINE 10)
endif()
# On a POSIX host the command may not write more than 64 MiB to a file (131072
# of sh's 512-byte blocks): a program printing a list whose links run in a
# circle is stopped at once, instead of filling the disk until the deadline.
# With a CPU_LIMIT, the system stops it with SIGXCPU once it has used that
# much CPU time.
if(CMAKE_HOST_UNIX)
    set(limits "ulimit -f 131072")
    if(CPU_LIMIT)
        string(APPEND limits " && ulimit -St ${CPU_LIMIT}")
    endif()
    if(MEMORY_LIMIT)
        string(APPEND limits " && ulimit -v ${MEMORY_LIMIT}")
    endif()
    set(command sh -c "${limits} && exec \"$@\"" sh ${command})
endif()

execute_process(COMMAND ${command}
    INPUT_FILE "${INPUT}"
    OUTPUT_FILE "${ACTUAL}.out"
    ERROR_FILE "${ACTUAL}.err"
    RESULT_VARIABLE status
    TIMEOUT ${DEADLINE})

if(NOT status MATCHES "^-?[0-9]+$")
    # Not an exit status: "Process terminated due to timeout", or a signal.
    if(status MATCHES "timeout")
        set(status "hung: killed after ${DEADLINE} s")
    elseif(status MATCHES "SIGXFSZ")
        set(status "stopped after writing 64 MiB: does it print without end?")
    elseif(status MATCHES "SIGXCPU")
        string(CONCAT status "stopped after ${CPU_LIMIT} s of CPU time, far more than it "
            "needs: does a walk never end?")
    endif()
    message(SEND_ERROR "${status}")
elseif(NOT status EQUAL EXPECTED_EXIT)
    message(SEND_ERROR "exit status ${status}, expected ${EXPECTED_EXIT}")
endif()
if(DEFINED EXPECTED_OUT)
    compare("standard output" "${ACTUAL}.out" "${EXPECTED_OUT}")
endif()
if(DEFINED EXPECTED_ERR)
    compare("standard error" "${ACTUAL}.err" "${EXPECTED_ERR}")
endif()
