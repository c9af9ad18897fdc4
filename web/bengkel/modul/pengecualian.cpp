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

std::uintptr_t readUleb(const std::uint8_t*& p) {
    std::uintptr_t value = 0;
    unsigned shift = 0;
    std::uint8_t byte = 0;
    do {
        byte = *p++;
        value |= static_cast<std::uintptr_t>(byte & 0x7f) << shift;
        shift += 7;
    } while ((byte & 0x80) != 0);
    return value;
}

std::intptr_t readSleb(const std::uint8_t*& p) {
    std::uintptr_t value = 0;
    unsigned shift = 0;
    std::uint8_t byte = 0;
    do {
        byte = *p++;
        value |= static_cast<std::uintptr_t>(byte & 0x7f) << shift;
        shift += 7;
    } while ((byte & 0x80) != 0);
    if (shift < sizeof(value) * 8 && (byte & 0x40) != 0) value |= ~std::uintptr_t{0} << shift;
    return static_cast<std::intptr_t>(value);
}

// A 4-byte pointer of the table, stored in `encoding`; any other encoding
// is not one this compiler writes for WebAssembly.
std::uintptr_t readPointer(const std::uint8_t* p, std::uint8_t encoding) {
    if (encoding != kAbsolute && encoding != kUnsigned4 && encoding != kSigned4) std::abort();
    std::uint32_t value = 0;
    std::memcpy(&value, p, sizeof(value));
    return value;
}

// The number of the catch clause, at landing pad `pad` of the function with
// exception table `table`, that takes an exception of `type`; 0 if none
// does (the pad only cleans up, and the exception goes on).
std::uintptr_t catchingClause(const std::uint8_t* table, std::uintptr_t pad,
                              const std::type_info* type) {
    const std::uint8_t* p = table;
    if (*p++ != kOmit) std::abort();  // a landing pad base: not written for WebAssembly
    const std::uint8_t typeEncoding = *p++;
    const std::uint8_t* types = nullptr;  // the table of types ends here
    if (typeEncoding != kOmit) {
        const std::uintptr_t offset = readUleb(p);
        types = p + offset;
    }
    ++p;  // the call sites' encoding: in WebAssembly, each is two ULEB128s
    const std::uintptr_t sitesLength = readUleb(p);
    const std::uint8_t* const actions = p + sitesLength;
    // Call site `pad`: its landing pad, and its first action plus one, or
    // 0 for none.
    std::uintptr_t action = 0;
    for (std::uintptr_t site = 0; site <= pad; ++site) {
        if (p >= actions) return 0;
        readUleb(p);
        action = readUleb(p);
    }
    if (action == 0) return 0;
    const std::uint8_t* record = actions + action - 1;
    for (;;) {
        const std::intptr_t clause = readSleb(record);
        const std::uint8_t* const nextAt = record;
        const std::intptr_t next = readSleb(record);
        if (clause > 0 && types != nullptr) {
            const auto* const catches = reinterpret_cast<const std::type_info*>(
                readPointer(types - clause * 4, typeEncoding));
            if (catches == nullptr || *catches == *type) return static_cast<std::uintptr_t>(clause);
        }
        // (A negative clause is an exception specification, which this
        // compiler does not write: it goes on as no match.)
        if (next == 0) return 0;
        record = nextAt + next;
    }
}

}  // namespace

extern "C" {

// Where the compiler's landing pad tells the personality which pad it is,
// and reads back the clause that takes the exception (the selector).
struct LandingPadContext {
    std::uintptr_t pad;
    const std::uint8_t* table;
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
