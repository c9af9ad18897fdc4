// C++ exceptions in the workshop's module. The compiler that the workshop
// runs ships its C++ runtime for wasm32-wasip1 built without exceptions: it
// has no __cxa_throw, no personality routine and no unwinder. Yet an
// operation is stopped by throwing trace::Stop out of the learner's code,
// and the session catches it, as in every other build. So the module is
// compiled with WebAssembly's own exceptions (-fwasm-exceptions), in which
// the engine unwinds the stack, and this file is the small runtime that the
// compiler's code calls around them:
//   - __cxa_allocate_exception and __cxa_throw, which throw the object with
//     the C++ tag;
//   - _Unwind_CallPersonality, which each landing pad calls to learn which
//     of its catch clauses, if any, takes the exception: it reads the
//     function's exception table (the LSDA) at the landing pad's index;
//   - __cxa_begin_catch, __cxa_end_catch and __cxa_rethrow.
// A catch clause takes an exception of exactly its type, or any (catch
// (...)): the module's own code catches no base class, and a learner's
// list.cpp that did would let the exception pass. No exception escapes a
// function that the table says may not throw: the compiler's code calls
// std::terminate there itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <typeinfo>

#include "dwarf/reader.h"

namespace {

// What is thrown: this header, and the object after it, aligned as
// anything may need. A WebAssembly destructor returns its argument.
struct Thrown {
    const std::type_info* type = nullptr;
    void* (*destroy)(void*) = nullptr;
    int handlers = 0;       // catch clauses running that took it
    bool rethrown = false;  // thrown again by `throw;` from one of them
    Thrown* caughtBefore = nullptr;
};
constexpr std::size_t kObjectAlignment = 16;
constexpr std::size_t kHeaderSize =
    (sizeof(Thrown) + kObjectAlignment - 1) / kObjectAlignment * kObjectAlignment;

void* objectOf(Thrown* thrown) {
    return reinterpret_cast<unsigned char*>(thrown) + kHeaderSize;
}
Thrown* thrownOf(void* object) {
    return reinterpret_cast<Thrown*>(static_cast<unsigned char*>(object) - kHeaderSize);
}

// The exceptions being handled, the innermost first.
Thrown* caught = nullptr;

// --- The exception table ----------------------------------------------
// DWARF's pointer encodings that the table uses.
constexpr std::uint8_t kOmit = 0xff;
constexpr std::uint8_t kAbsolute = 0x00;
constexpr std::uint8_t kUnsigned4 = 0x03;
constexpr std::uint8_t kSigned4 = 0x0b;

// A reader of an exception table, at `at`: the tables lie in the module's
// memory, so its reads stop at that memory's end.
dwarf::Reader readerAt(const unsigned char* at) {
    constexpr std::uintptr_t kPageSize = 65536;
    const std::uintptr_t end = __builtin_wasm_memory_size(0) * kPageSize;
    return {at, reinterpret_cast<const unsigned char*>(end)};
}

// A 4-byte pointer of the table, stored in `encoding`; any other encoding
// is not one this compiler writes for WebAssembly.
std::uintptr_t readPointer(const unsigned char* at, std::uint8_t encoding) {
    if (encoding != kAbsolute && encoding != kUnsigned4 && encoding != kSigned4) std::abort();
    return readerAt(at).fixed<std::uint32_t>();
}

// The number of the catch clause, at landing pad `pad` of the function with
// exception table `table`, that takes an exception of `type`; 0 if none
// does (the pad only cleans up, and the exception goes on).
std::uintptr_t catchingClause(const unsigned char* table, std::uintptr_t pad,
                              const std::type_info* type) {
    dwarf::Reader header = readerAt(table);
    // A landing pad base: not written for WebAssembly.
    if (header.fixed<std::uint8_t>() != kOmit) std::abort();
    const auto typeEncoding = header.fixed<std::uint8_t>();
    const unsigned char* types = nullptr;  // the table of types ends here
    if (typeEncoding != kOmit) {
        const std::uint64_t offset = header.unsignedLeb();
        types = header.at() + offset;
    }
    header.skip(1);  // the call sites' encoding: in WebAssembly, each is two ULEB128s
    const std::uint64_t sitesLength = header.unsignedLeb();
    const unsigned char* const actions = header.at() + sitesLength;
    // Call site `pad`: its landing pad, and its first action plus one, or
    // 0 for none.
    std::uint64_t action = 0;
    for (std::uintptr_t site = 0; site <= pad; ++site) {
        if (!header.good() || header.at() >= actions) return 0;
        header.unsignedLeb();
        action = header.unsignedLeb();
    }
    if (action == 0) return 0;
    dwarf::Reader record = readerAt(actions + action - 1);
    while (record.good()) {
        const std::int64_t clause = record.signedLeb();
        const unsigned char* const nextAt = record.at();
        const std::int64_t next = record.signedLeb();
        if (clause > 0 && types != nullptr) {
            const auto* const catches = reinterpret_cast<const std::type_info*>(
                readPointer(types - clause * 4, typeEncoding));
            if (catches == nullptr || *catches == *type) return static_cast<std::uintptr_t>(clause);
        }
        // (A negative clause lists the types that a function's throw(...)
        // lets through, which this compiler does not write: it goes on as
        // no match.)
        if (next == 0) return 0;
        record = readerAt(nextAt + next);
    }
    return 0;
}

}  // namespace

extern "C" {

// Where the compiler's landing pad tells the personality which pad it is,
// and reads back the clause that takes the exception (the selector).
struct LandingPadContext {
    std::uintptr_t pad;
    const unsigned char* table;
    std::uintptr_t selector;
};
// NOLINTNEXTLINE: the name and form the compiler's code uses
thread_local LandingPadContext __wasm_lpad_context;

// The personality of every landing pad that has catch clauses: sets the
// selector to the clause that takes `exception`, 0 if none. Returns what
// an unwinder's personality returns: a handler found (6), or go on (8).
int _Unwind_CallPersonality(void* exception) {
    const auto* const thrown = static_cast<const Thrown*>(exception);
    __wasm_lpad_context.selector =
        catchingClause(__wasm_lpad_context.table, __wasm_lpad_context.pad, thrown->type);
    return __wasm_lpad_context.selector != 0 ? 6 : 8;
}

void* __cxa_allocate_exception(std::size_t size) noexcept {
    // (aligned_alloc takes a size that is a multiple of the alignment.)
    const std::size_t total =
        (kHeaderSize + size + kObjectAlignment - 1) / kObjectAlignment * kObjectAlignment;
    void* const block = std::aligned_alloc(kObjectAlignment, total);
    if (block == nullptr) std::abort();  // no memory even to say so
    std::memset(block, 0, total);
    return objectOf(new (block) Thrown);
}

void __cxa_free_exception(void* object) noexcept {
    std::free(thrownOf(object));
}

[[noreturn]] void __cxa_throw(void* object, std::type_info* type, void* (*destroy)(void*)) {
    Thrown* const thrown = thrownOf(object);
    thrown->type = type;
    thrown->destroy = destroy;
    __builtin_wasm_throw(0, thrown);
}

void* __cxa_get_exception_ptr(void* exception) noexcept {
    return objectOf(static_cast<Thrown*>(exception));
}

void* __cxa_begin_catch(void* exception) noexcept {
    auto* const thrown = static_cast<Thrown*>(exception);
    thrown->rethrown = false;
    if (thrown->handlers++ == 0) {
        thrown->caughtBefore = caught;
        caught = thrown;
    }
    return objectOf(thrown);
}

void __cxa_end_catch() {
    Thrown* const thrown = caught;
    if (thrown == nullptr || --thrown->handlers > 0) return;
    caught = thrown->caughtBefore;
    if (thrown->rethrown) return;  // it goes on, to the next clause that takes it
    if (thrown->destroy != nullptr) thrown->destroy(objectOf(thrown));
    std::free(thrown);
}

[[noreturn]] void __cxa_rethrow() {
    Thrown* const thrown = caught;
    if (thrown == nullptr) std::abort();  // `throw;` with nothing caught
    thrown->rethrown = true;
    __builtin_wasm_throw(0, thrown);
}

}  // extern "C"
