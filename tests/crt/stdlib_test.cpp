// atoi with the 16-bit int of the real machine, the rand rule, exit.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "crt/stdio.h"
#include "crt/stdlib.h"
#include "tests/support/program_runner.h"

namespace {

TEST(Atoi, ReadsAsTheRealMachine) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {
      {"0", 0},
      {"7", 7},
      {" 7", 7},  // a bank header's " 7": question 7
      {"07", 7},
      {"\t \t12x", 12},
      {"+5", 5},
      {"-3", -3},
      {"40", 40},
      {"32767", 32767},
      {"32768", -32768},
      {"40000", -25536},  // 40000 - 65536
      {"65536", 0},
      {"-32768", -32768},
      {"-40000", 25536},
      {"123456", -7616},  // 123456 mod 65536 = 57920
      {"", 0},
      {"x", 0},
      {"-", 0},
      {"+-1", 0},
      {"- 1", 0},
      {"\n5", 0},  // only blanks and tabs are skipped
      {"3 4", 3},
      {"100000000000000000000", 0},  // wraps, never overflows: 10^20 mod 65536 = 0
      {"99999999999999999999", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(crt::atoi(c.text), c.value) << '"' << c.text << '"';
}

// The rule itself, step by step, for the expected values.
std::vector<int> expected_sequence(uint32_t seed, int n) {
  std::vector<int> out;
  uint64_t state = seed;
  for (int i = 0; i < n; ++i) {
    state = (state * 214013 + 2531011) % 4294967296ull;
    out.push_back(static_cast<int>((state / 65536) % 32768));
  }
  return out;
}

TEST(Rand, FollowsTheLinearCongruentialRule) {
  for (unsigned seed : {0u, 1u, 118u}) {
    crt::srand(seed);
    std::vector<int> got;
    for (int i = 0; i < 50; ++i) got.push_back(crt::rand());
    EXPECT_EQ(got, expected_sequence(seed, 50)) << "seed " << seed;
  }
  // Known first values of this generator.
  crt::srand(1);
  EXPECT_EQ(crt::rand(), 41);
  EXPECT_EQ(crt::rand(), 18467);
  crt::srand(0);
  EXPECT_EQ(crt::rand(), 38);
}

TEST(Rand, StartsAsSeededWithOneInEveryRun) {
  std::vector<int> first_run, second_run;
  test_support::run_program([&](int, char**) {
    for (int i = 0; i < 3; ++i) first_run.push_back(crt::rand());
    crt::srand(118);  // left behind for the next run
    return 0;
  });
  test_support::run_program([&](int, char**) {
    for (int i = 0; i < 3; ++i) second_run.push_back(crt::rand());
    return 0;
  });
  EXPECT_EQ(first_run, expected_sequence(1, 3));
  EXPECT_EQ(second_run, expected_sequence(1, 3));
}

TEST(Exit, StatusComesFromMainOrExit) {
  EXPECT_EQ(test_support::run_program([](int, char**) { return 0; }).status, 0);
  EXPECT_EQ(test_support::run_program([](int, char**) { return 1; }).status, 1);
  // int 21h 4Ch hands on AL only.
  EXPECT_EQ(test_support::run_program([](int, char**) { return 0x1FE; }).status, 0xFE);
  bool after_exit = false;
  auto result = test_support::run_program([&](int, char**) {
    crt::exit(7);
    after_exit = true;
    return 0;
  });
  EXPECT_EQ(result.status, 7);
  EXPECT_FALSE(after_exit);
}

}  // namespace
