// The check every equation test shares: the model is valid (equal lines, runs covering every
// position, a well-formed text), its group tree parses, and its tape reads back byte for byte.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "equation/cEqGroup.h"
#include "equation/eqModel.h"

inline ::testing::AssertionResult eqInvariantHolds(cEqModel& m) {
    if (m.chars.size() != m.kinds.size()) return ::testing::AssertionFailure() << "lines differ in length";
    if (!eqModelIsValid(m)) return ::testing::AssertionFailure() << "model invalid";
    cEqGroupList tree;
    if (!tree.rebuild(m, 0)) return ::testing::AssertionFailure() << "tree does not parse";
    cTape out;
    writeEquationTape(out, m);
    std::vector<uint8_t> first(out.buffer(), out.buffer() + out.position());
    cTape in = cTape::cTapeOnBuffer(static_cast<const void*>(first.data()), uint32_t(first.size()));
    cEqModel back;
    if (!readEquationTape(in, back) || !eqModelIsValid(back)) return ::testing::AssertionFailure() << "tape unreadable";
    cTape again;
    writeEquationTape(again, back);
    if (std::vector<uint8_t>(again.buffer(), again.buffer() + again.position()) != first)
        return ::testing::AssertionFailure() << "tape differs when written again";
    return ::testing::AssertionSuccess();
}
