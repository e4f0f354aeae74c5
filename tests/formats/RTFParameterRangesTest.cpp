// The range table of numeric control words: every word whose value comes from the file has
// a range, and clamping keeps the extremes a file can carry inside it.
#include <gtest/gtest.h>

#include <climits>

#include "formats/RTFControlWords.h"
#include "formats/RTFParameterRanges.h"

namespace pagora {
namespace {

TEST(RTFParameterRanges, EveryWordThatTakesANumberHasARangeThatHoldsItsExtremes) {
  for (const TRTFControlWord& w : ControlWordTable()) {
    if (w.Kind != TRTFWordKind::Property) continue;
    SCOPED_TRACE(std::string(w.Name));
    const TRTFParameterRange* range = RTFParameterRange(w.Word());
    if (w.ForceDefault) continue;  // the value is fixed
    ASSERT_NE(range, nullptr) << "a word that takes a number has no range";
    ASSERT_LE(range->Min, range->Max);
    for (const int value : {INT_MIN, -1, 0, 1, INT_MAX}) {
      const int clamped = ClampRTFParameter(w.Word(), value);
      EXPECT_GE(clamped, range->Min);
      EXPECT_LE(clamped, range->Max);
    }
    // A word's own default is a value of its range.
    EXPECT_EQ(ClampRTFParameter(w.Word(), w.Default), range->Switch ? (w.Default != 0 ? 1 : 0) : w.Default);
  }
}

TEST(RTFParameterRanges, SwitchesAreOnForAnyValueButZero) {
  EXPECT_EQ(ClampRTFParameter(TRTFWord::b, -1), 1);
  EXPECT_EQ(ClampRTFParameter(TRTFWord::b, INT_MIN), 1);
  EXPECT_EQ(ClampRTFParameter(TRTFWord::b, 0), 0);
}

}  // namespace
}  // namespace pagora
