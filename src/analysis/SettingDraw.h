// A setting drawn at random, as a hall sets a machine for the day: setting s (1..6) with the
// chance of its weight over the sum of the six. The weights are those the estimate takes as its
// prior (a Prior: six non-negative finite numbers with a positive sum, checkPrior), so that a
// hall's weights serve both as what the day is drawn from and what the estimate believes; a
// setting of weight 0 is never drawn.
//
// Pure but for the stream it draws from: one value of `random` per draw, so a test gives it a
// stream of its own or a scripted source (UniformRandom::setSource). Threads: any, each caller
// with a stream of its own.
#pragma once

#include "analysis/SettingEstimate.h"
#include "runtime/Random.h"

namespace pachislot::analysis {

// Setting 1..6 drawn from the weights. Weights that fail checkPrior raise std::invalid_argument
// before anything is drawn.
int drawSetting(const Prior& weights, UniformRandom& random);

}  // namespace pachislot::analysis
