// printf, puts and putchar for a learner's own list.cpp, which the build
// compiles after this header (see antrian_compile_as_learners): what they
// print goes through std::cout, so that it comes in order with what
// std::cout prints and goes wherever std::cout is sent (a test's capture,
// the explorer's watch over an operation, the page's output). A call of
// each, with `std::` or without, is one of the functions below: the names
// stand for them from here on, C's own being declared already.
#ifndef ANTRIAN_PRINTF_H
#define ANTRIAN_PRINTF_H

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <iostream>
#include <string>

namespace antrian_printf {

// What printf is handed for one of its arguments: the argument itself,
// unless an overload found with it (the traced node's value and links, in
// trace/list.h) gives the plain value it stands for.
template <typename T>
const T& printable(const T& argument) {
    return argument;
}

// Formats as std::printf does, and writes the text to std::cout.
inline int print(const char* format, ...) {  // NOLINT(cert-dcl50-cpp): printf's own form
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    if (length > 0) {
        std::string text(static_cast<std::size_t>(length) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), format, again);
        text.pop_back();
        std::cout << text;
    }
    va_end(again);
    return length;
}

}  // namespace antrian_printf

template <typename... Arguments>
int antrian_printf_call(const char* format, const Arguments&... arguments) {
    using antrian_printf::printable;
    return antrian_printf::print(format, printable(arguments)...);
}

inline int antrian_puts_call(const char* text) {
    std::cout << text << '\n';
    return 1;
}

inline int antrian_putchar_call(int character) {
    std::cout.put(static_cast<char>(character));
    return static_cast<unsigned char>(character);
}

namespace std {  // NOLINT(cert-dcl58-cpp): so that std::printf is the same
using ::antrian_printf_call;
using ::antrian_putchar_call;
using ::antrian_puts_call;
}  // namespace std

#undef printf
#undef puts
#undef putchar
#define printf antrian_printf_call
#define puts antrian_puts_call
#define putchar antrian_putchar_call

#endif  // ANTRIAN_PRINTF_H
