// printf, as C's, for a learner's own list.cpp, which the build gives this
// header before anything else: what printf prints goes through std::cout,
// so that it comes in order with what std::cout prints and goes wherever
// std::cout is sent (a test's capture, the page's output, the explorer's
// watch over an operation). Declared before <cstdio>, whose `std::printf`
// then names it too; a call with a format alone still goes to C's printf,
// which stdout, kept in step with std::cout, prints in order.
#ifndef ANTRIAN_PRINTF_H
#define ANTRIAN_PRINTF_H

#include <cstdarg>
#include <cstddef>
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
    va_start(arguments, format);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    std::va_list again;
    va_copy(again, arguments);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    if (length > 0) {
        std::string text(static_cast<std::size_t>(length) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), format, again);
        text.pop_back();
        std::cout << text;
    }
    va_end(again);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    return length;
}

}  // namespace antrian_printf

template <typename... Arguments>
int printf(const char* format, const Arguments&... arguments) {
    using antrian_printf::printable;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg)
    return antrian_printf::print(format, printable(arguments)...);
}

#include <cstdio>

#endif  // ANTRIAN_PRINTF_H
