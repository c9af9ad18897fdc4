// How the cost of each list operation grows with the length of the list.
// Each benchmark works on a list of `n` nodes and asks Google Benchmark to fit
// the measured times to a complexity: insertKIRI is constant, while
// insertKANAN (it walks from HEAD to find the end), cariDLL for an absent
// value and clear visit every node.
//
// Built twice: on the plain list (list_bench) and on the traced list that
// the explorer runs (list_bench_traced), where each operation is watched as
// the explorer watches it with the trace off, so that the cost of the watch
// can be compared with the list's own.

#include <cstdint>
#include <iostream>
#include <streambuf>

#include <benchmark/benchmark.h>

#include "list.h"
#ifdef ANTRIAN_BENCH_TRACED
#include "trace/trace.h"
#endif

namespace {

// Runs one operation of the list: on the traced list, under a
// trace::Operation that records nothing, as the explorer runs a command
// with the trace off.
template <typename Run>
void operation(Run run) {
#ifdef ANTRIAN_BENCH_TRACED
    trace::Operation watched("bench", false);
    run();
    benchmark::DoNotOptimize(watched.finish());
#else
    run();
#endif
}

// Builds a list of `n` nodes in constant time per node.
void fill(std::int64_t n) {
    clear();
    for (std::int64_t i = 0; i < n; ++i) insertKIRI(static_cast<std::int32_t>(i));
}

// The benchmarks take the node just inserted off again, so that every
// iteration starts from a list of the same length. The list has no removal
// of its own; these unlink by hand, in constant time.
void dropHead() {
    Node* const first = HEAD;
    HEAD = first->next;
    HEAD->prev = nullptr;
    delete first;
}

void dropTail() {
    Node* const last = TAIL;
    TAIL = last->prev;
    TAIL->next = nullptr;
    delete last;
}

// Accepts and forgets everything written to it, so that cariDLL's message
// is formatted as usual but not printed.
class DiscardingBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// Inserts one value into a list of `n` nodes; `drop` takes it off again.
void BM_insert(benchmark::State& state, void (*insert)(std::int32_t), void (*drop)()) {
    fill(state.range(0));
    for (auto _ : state) {
        operation([&] { insert(-1); });
        drop();
    }
    clear();
    state.SetComplexityN(state.range(0));
}

void BM_cariDLL_absent(benchmark::State& state) {
    fill(state.range(0));
    DiscardingBuffer discard;
    std::streambuf* const saved = std::cout.rdbuf(&discard);
    for (auto _ : state) {
        operation([] { cariDLL(-1); });  // fill() stores 0 .. n-1 only
    }
    std::cout.rdbuf(saved);
    clear();
    state.SetComplexityN(state.range(0));
}

void BM_clear(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        fill(state.range(0));
        state.ResumeTiming();
        operation([] { clear(); });
    }
    state.SetComplexityN(state.range(0));
}

// Lengths from 256 to 16,384 nodes, a factor of 4 apart. (dropHead and
// dropTail need a second node to become the new end, so n must not be 0.)
void listLengths(benchmark::internal::Benchmark* lengths) {
    lengths->RangeMultiplier(4)->Range(256, 16 << 10);
}

BENCHMARK_CAPTURE(BM_insert, insertKIRI, insertKIRI, dropHead)
    ->Apply(listLengths)
    ->Complexity(benchmark::o1);
BENCHMARK_CAPTURE(BM_insert, insertKANAN, insertKANAN, dropTail)
    ->Apply(listLengths)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_cariDLL_absent)->Apply(listLengths)->Complexity(benchmark::oN);
BENCHMARK(BM_clear)->Apply(listLengths)->Complexity(benchmark::oN);

}  // namespace
