// What tampil and cariDLL print, byte for byte. Each case builds a list,
// searches it and then shows it, as the demonstration does after the prompt;
// the search leaves the list as it was.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "list.h"
#include "list_checks.h"

namespace {

struct ReportCase {
    const char* name;
    std::vector<std::int32_t> list;  // appended with insertKANAN, left to right
    std::int32_t sought;
    std::string printed;  // by cariDLL(sought) and then tampil()
};

const std::string kEmpty = "\nTampilan tidak ada, Antrian kosong\n";
const std::string kDemoListing =
    "Tampilan Antrian \n55  33  10  40  12  22     Head : 55 dan Tail : 22\n";
const std::vector<std::int32_t> kDemoList = {55, 33, 10, 40, 12, 22};

// One case to a row where it fits.
// clang-format off
const ReportCase kCases[] = {
    {"EmptyList", {}, 7, kEmpty + "7  Tidak ditemukan dalam Antrian \n" + kEmpty},
    {"OneNodeFound", {9}, 9,
     "Data : 9 Lokasi di HEAD\nTampilan Antrian \n9     Head : 9 dan Tail : 9\n"},
    {"OneNodeNotFound", {9}, 1,
     "1  Tidak ditemukan dalam Antrian \nTampilan Antrian \n9     Head : 9 dan Tail : 9\n"},
    {"FoundAtHead", kDemoList, 55, "Data : 55 Lokasi di HEAD\n" + kDemoListing},
    {"FoundOneStepOn", kDemoList, 33, "Data : 33 Lokasi 1 langkah didepan HEAD\n" + kDemoListing},
    {"FoundFurtherOn", kDemoList, 10, "Data : 10 Lokasi 2 langkah didepan HEAD\n" + kDemoListing},
    {"FoundAtTail", kDemoList, 22, "Data : 22 Lokasi 5 langkah didepan HEAD\n" + kDemoListing},
    {"NotFound", kDemoList, 7, "7  Tidak ditemukan dalam Antrian \n" + kDemoListing},
    {"FirstOfEqualValues", {1, 8, 3, 8}, 8,
     "Data : 8 Lokasi 1 langkah didepan HEAD\n"
     "Tampilan Antrian \n1  8  3  8     Head : 1 dan Tail : 8\n"},
    {"NegativeFound", {-5, -3}, -3,
     "Data : -3 Lokasi 1 langkah didepan HEAD\n"
     "Tampilan Antrian \n-5  -3     Head : -5 dan Tail : -3\n"},
    {"NegativeNotFound", {-5, -3}, -4,
     "-4  Tidak ditemukan dalam Antrian \n"
     "Tampilan Antrian \n-5  -3     Head : -5 dan Tail : -3\n"},
    {"LimitsOfTheRange", {INT32_MIN, 0, INT32_MAX}, INT32_MAX,
     "Data : 2147483647 Lokasi 2 langkah didepan HEAD\n"
     "Tampilan Antrian \n-2147483648  0  2147483647     Head : -2147483648 dan Tail : 2147483647\n"},
};
// clang-format on

// A case as a failure names it: the list and the value sought.
void PrintTo(const ReportCase& c, std::ostream* out) {
    *out << "cariDLL(" << c.sought << ") on the list " << ::testing::PrintToString(c.list);
}

class Report : public ::testing::TestWithParam<ReportCase> {
protected:
    void SetUp() override {
        calling("clear()");
        clear();
    }
    void TearDown() override {
        calling("clear()");
        clear();
    }

    CapturedCout printed_;
};

TEST_P(Report, SearchThenListingPrintExactly) {
    const ReportCase& c = GetParam();
    ASSERT_TRUE(AppendChecked(c.list));

    calling("cariDLL(" + std::to_string(c.sought) + ")");
    cariDLL(c.sought);
    EXPECT_TRUE(IsLinkedAs(c.list)) << "cariDLL(" << c.sought << ") changed the list it searched";
    calling("tampil()");
    tampil();

    EXPECT_EQ(printed_.take(), c.printed);
}

INSTANTIATE_TEST_SUITE_P(Lists, Report, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
