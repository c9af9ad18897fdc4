// A long random mix of operations, applied both to the list and to a
// std::list that serves as the model of what it must hold. After every step
// the links are checked in both directions, and every search must report the
// position that std::find gives on the model.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <list>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "list.h"
#include "list_checks.h"

namespace {

using Model = std::list<std::int32_t>;

constexpr int kSteps = 5000;
// Override with ANTRIAN_MODEL_SEED to try other sequences.
constexpr std::uint32_t kDefaultSeed = 20261215;

// What cariDLL(value) must print for a list holding `model`.
std::string expectedSearch(const Model& model, std::int32_t value) {
    std::ostringstream out;
    if (model.empty()) out << "\nTampilan tidak ada, Antrian kosong\n";
    const auto found = std::find(model.begin(), model.end(), value);
    if (found == model.end()) {
        out << value << "  Tidak ditemukan dalam Antrian \n";
    } else if (found == model.begin()) {
        out << "Data : " << value << " Lokasi di HEAD\n";
    } else {
        out << "Data : " << value << " Lokasi " << std::distance(model.begin(), found)
            << " langkah didepan HEAD\n";
    }
    return out.str();
}

TEST(ListModel, RandomOperationsMatchStdList) {
    const char* setting = std::getenv("ANTRIAN_MODEL_SEED");
    const auto seed = setting != nullptr
                          ? static_cast<std::uint32_t>(std::strtoul(setting, nullptr, 10))
                          : kDefaultSeed;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> operation(0, 99);
    // A narrow range of values, so that searches hit and values repeat.
    std::uniform_int_distribution<std::int32_t> value(-20, 20);

    clear();
    Model model;
    CapturedCout printed;
    std::size_t longest = 0;
    int emptied = 0;

    for (int step = 0; step < kSteps; ++step) {
        const int dice = operation(random);
        const std::int32_t v = value(random);
        std::ostringstream what;
        bool searched = false;
        // Weights: the list grows by about 0.7 of a node a step and is
        // cleared about every fifty steps, so it reaches dozens of nodes.
        if (dice < 35) {
            what << "insertKANAN(" << v << ")";
            calling(what.str());
            insertKANAN(v);
            model.push_back(v);
        } else if (dice < 70) {
            what << "insertKIRI(" << v << ")";
            calling(what.str());
            insertKIRI(v);
            model.push_front(v);
        } else if (dice < 98) {
            what << "cariDLL(" << v << ")";
            calling(what.str());
            cariDLL(v);
            searched = true;
        } else {
            what << "clear()";
            calling(what.str());
            clear();
            model.clear();
            ++emptied;
        }
        SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step) + ": " +
                     what.str());

        const std::string search = printed.take();
        if (searched) {
            ASSERT_EQ(search, expectedSearch(model, v));
        } else {
            ASSERT_EQ(search, "") << "only cariDLL prints";
        }
        ASSERT_TRUE(IsLinkedAs(Values(model.begin(), model.end())));
        longest = std::max(longest, model.size());
    }
    clear();

    // The mix must really have exercised long lists and emptying.
    EXPECT_GE(longest, 24U) << "seed " << seed;
    EXPECT_GE(emptied, 10) << "seed " << seed;
}

}  // namespace
