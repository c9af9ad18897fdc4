# What the workshop's module needs from WebAssembly itself, which C++
# cannot say.

# The tag of every C++ exception that the module throws and catches
# (pengecualian.cpp): the compiler's code names it, and an unwinder, which
# the compiler's C++ runtime here lacks, would define it.
.globl __cpp_exception
.tagtype __cpp_exception i32
__cpp_exception:

# The stack pointer, for the recorder (src/trace/walk.cpp): a function
# without a frame of its own, so that it reads the pointer as its caller
# left it.
.globaltype __stack_pointer, i32
.globl antrian_stack_pointer
.type antrian_stack_pointer,@function
antrian_stack_pointer:
    .functype antrian_stack_pointer () -> (i32)
    global.get __stack_pointer
    end_function
