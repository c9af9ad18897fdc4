// The workshop module's own C++ exceptions (web/bengkel/modul/), run under
// WASI by tests/modul.test.mjs: each case prints its name and "ok", or what
// went wrong, and the program exits with the number of cases that failed.
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>

namespace {

int failures = 0;
void check(bool ok, const char* what) {
    std::printf("%s: %s\n", what, ok ? "ok" : "FAILED");
    if (!ok) ++failures;
}

struct Stop {};
// Counts its destructions: of locals unwound past, and of thrown objects.
struct Counted {
    static int destroyed;
    Counted() = default;
    Counted(const Counted&) = default;
    Counted& operator=(const Counted&) = default;
    ~Counted() { ++destroyed; }
};
int Counted::destroyed = 0;

[[gnu::noinline]] void throwFrom(int depth) {
    const Counted local;
    if (depth == 0) throw Stop();
    throwFrom(depth - 1);
}

}  // namespace

int main() {
    // Through frames, each with a local whose destructor runs.
    Counted::destroyed = 0;
    bool caught = false;
    try {
        throwFrom(3);
    } catch (const Stop&) {
        caught = true;
    }
    check(caught && Counted::destroyed == 4, "through four frames, destructors run");

    // The clause of the exact type, past one of another type.
    const char* taken = "none";
    try {
        throw std::bad_alloc();
    } catch (const Stop&) {
        taken = "Stop";
    } catch (const std::bad_alloc&) {
        taken = "bad_alloc";
    }
    check(std::string(taken) == "bad_alloc", "the clause of its type");

    // Past a function whose clauses do not take it, to the one that does.
    caught = false;
    try {
        try {
            throw Stop();
        } catch (int) {
        }
    } catch (const Stop&) {
        caught = true;
    }
    check(caught, "passes a clause of another type");

    // catch (...), and a value read from the object.
    int value = 0;
    try {
        throw 42;
    } catch (...) {
        value = 1;
    }
    try {
        throw 42;
    } catch (int v) {
        value += v;
    }
    check(value == 43, "catch (...) and by value");

    // An object that needs the alignment of any type.
    struct alignas(16) Aligned {
        long double value;
    };
    bool aligned = false;
    try {
        throw Aligned{1.5L};
    } catch (const Aligned& a) {
        aligned = reinterpret_cast<std::uintptr_t>(&a) % 16 == 0 && a.value == 1.5L;
    }
    check(aligned, "aligned as its type needs");

    // Rethrown, and destroyed once, when the last clause ends.
    Counted::destroyed = 0;
    int destroyedInOuter = -1;
    try {
        try {
            throw Counted();
        } catch (const Counted&) {
            throw;
        }
    } catch (const Counted&) {
        destroyedInOuter = Counted::destroyed;
    }
    check(destroyedInOuter == 0 && Counted::destroyed == 1, "rethrown, destroyed once after");

    // Many stops, as a session makes: each object destroyed and its memory
    // given back, so that the module's memory does not grow.
    Counted::destroyed = 0;
    const auto pages = __builtin_wasm_memory_size(0);
    for (int i = 0; i < 100000; ++i) {
        try {
            throw Counted();
        } catch (const Counted&) {
        }
    }
    check(Counted::destroyed == 100000 && __builtin_wasm_memory_size(0) == pages,
          "a hundred thousand throws, each destroyed and freed");
    return failures;
}
