/*
 * Pins how text is read as a number and how numbers are written back as text. The lenient reader
 * takes the longest number at the front and falls back to zero; the strict one accepts one number
 * with blanks around it, or fails with an error number. Written numbers are rounded to a fixed
 * count of significant digits. Results are compared exactly, with no tolerance.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "runtime/Value.h"
#include "support/ErrorNumber.h"

namespace pachislot {
namespace {

TEST(TextTest, LenientReadingTakesTheLeadingNumberAndZeroWhenThereIsNone) {
  struct Case {
    const char* text;
    double value;
  };
  // An unfinished exponent is dropped rather than spoiling the number: 1e and 1e+ give 1. The case
  // -0.0e5 matches 0 because negative zero compares equal, so the sign of that result is left
  // open.
  const Case cases[] = {
      {"", 0},       {"abc", 0},           {"12abc", 12}, {" 7", 7},
      {"\t 7", 7},   {"-5", -5},           {"+5", 5},     {"2.5", 2.5},
      {"1e3", 1000}, {"2.5E-2", 0.025},    {"1e", 1},     {"1e+", 1},
      {"1.5x", 1.5}, {".5", 0.5},          {"5.", 5},     {".", 0},
      {"-", 0},      {"- 5", 0},           {"3..4", 3},   {"1,000", 1},
      {"0x10", 0},   {"32767.5", 32767.5}, {"007", 7},    {"1e-400", 0},
      {"-0.0e5", 0}, {"12 34", 12},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(valLenient(c.text), c.value) << '"' << c.text << '"';
  }
  EXPECT_EQ(valLenient("1e999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(valLenient("-1e999"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(valLenient(std::string(400, '9')), std::numeric_limits<double>::infinity());
  // The value is 1e-401, below the smallest double, and underflow is no error.
  EXPECT_EQ(valLenient("0." + std::string(400, '0') + "1"), 0.0);
}

TEST(TextTest, StrictReadingNeedsTheWholeTextToBeOneNumber) {
  struct Good {
    const char* text;
    double value;
  };
  const Good good[] = {{"1.5", 1.5},  {" 1.5 ", 1.5},       {"-2", -2},    {"+3", 3},
                       {"1e3", 1000}, {"297.891", 297.891}, {".25", 0.25}, {"1E-05", 1e-5}};
  for (const Good& c : good) {
    EXPECT_EQ(toNumberStrict(c.text), c.value) << c.text;
  }
  const char* mismatched[] = {"", " ", "1.5x", "abc", "1e", "1 2", "--1", ".", "1,5", "0x10"};
  for (const char* text : mismatched) {
    EXPECT_EQ(errorNumberOf([&] { toNumberStrict(text); }), kErrTypeMismatch) << text;
  }
  // A well-formed number too large for a double has an error of its own, while one too small
  // becomes 0.
  EXPECT_EQ(errorNumberOf([] { toNumberStrict("1e999"); }), kErrOverflow);
  EXPECT_EQ(toNumberStrict("1e-999"), 0.0);
}

TEST(TextTest, NumbersAreWrittenAsTheRunTimeWritesThem) {
  EXPECT_EQ(integerText(0), "0");
  EXPECT_EQ(integerText(-32768), "-32768");
  EXPECT_EQ(integerText(2147483647), "2147483647");

  struct SingleCase {
    float value;
    const char* text;
  };
  // At most seven significant digits: 1234567 is written in full, 12345678 has eight and turns
  // into 1.234568E+07.
  const SingleCase singles[] = {
      {1111.0f / 3.0f, "370.3333"},
      {1234.0f / 3.0f, "411.3333"},
      {1.5f, "1.5"},
      {2.0f, "2"},
      {-0.25f, "-0.25"},
      {1.5e20f, "1.5E+20"},
      {1e-5f, "1E-05"},
      {0.0001f, "0.0001"},
      {1234567.0f, "1234567"},
      {12345678.0f, "1.234568E+07"},
      {297.891f, "297.891"},
      {-0.0f, "0"},
      {3.4028235e38f, "3.402823E+38"},
  };
  for (const SingleCase& c : singles) {
    EXPECT_EQ(singleText(c.value), c.text) << c.text;
  }

  struct DoubleCase {
    double value;
    const char* text;
  };
  // Fifteen digits here: 123456789012345 fits, 1e15 has sixteen and takes an exponent. The
  // rounding also turns 0.30000000000000004, the sum of 0.1 and 0.2, into 0.3.
  const DoubleCase doubles[] = {
      {1000.0 / 3.0, "333.333333333333"},
      {-1000.0 / 3.0, "-333.333333333333"},
      {0.1 + 0.2, "0.3"},
      {1e15, "1E+15"},
      {123456789012345.0, "123456789012345"},
      {1.5e20, "1.5E+20"},
      {1e-5, "1E-05"},
      {2.5e-7, "2.5E-07"},
      {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
      {100.0, "100"},
  };
  for (const DoubleCase& c : doubles) {
    EXPECT_EQ(doubleText(c.value), c.text) << c.text;
  }
}

TEST(ValueTest, ANumberIsTakenAsItIsAndATextIsReadStrictly) {
  EXPECT_EQ(numberOf(Value{297.891}), 297.891);
  EXPECT_EQ(numberOf(Value{std::string("256")}), 256.0);
  EXPECT_EQ(errorNumberOf([] { numberOf(Value{std::string("12abc")}); }), kErrTypeMismatch);
  EXPECT_EQ(errorNumberOf([] { numberOf(Value{std::string()}); }), kErrTypeMismatch);
}

}  // namespace
}  // namespace pachislot
