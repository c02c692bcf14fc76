#include "hall/Visitors.h"

#include <algorithm>
#include <array>

#include "hall/HallDraws.h"

namespace pachislot::hall {
namespace {

// Relative arrivals per hour: the morning after opening, a lull in the afternoon, the rush after
// work from 17:00, thin at the end.
constexpr std::array<double, kArrivalSlots> kShape{1.0, 0.9, 0.8, 0.7, 0.7, 0.8, 0.9,
                                                   1.3, 1.5, 1.3, 1.0, 0.6, 0.3};
constexpr Tenths kHour = 36000;

double slotHours(int slot) {
  const Tenths from = slot * kHour;
  const Tenths to = std::min<Tenths>(kClosing, from + kHour);
  return static_cast<double>(to - from) / kHour;
}

// The shape's mean over the day, weighed by the slots' lengths.
double shapeMean() {
  double sum = 0.0;
  double hours = 0.0;
  for (int s = 0; s < kArrivalSlots; ++s) {
    sum += kShape[static_cast<std::size_t>(s)] * slotHours(s);
    hours += slotHours(s);
  }
  return sum / hours;
}

void drawRules(const VisitorModel& model, Visitor& v, UniformRandom& stream) {
  v.budget = model.budgets[drawIndex(model.budgetWeights, stream)];
  const bool hamari = drawChance(model.hamariShare, stream);
  const auto hamariAt = drawWhole(model.hamariFrom, model.hamariTo, stream);
  const bool profit = drawChance(model.profitShare, stream);
  const auto profitAt = drawWhole(model.profitFrom, model.profitTo, stream);
  v.advisor = drawChance(model.advisorShare, stream);
  v.hamariQuit = hamari ? static_cast<std::int32_t>(hamariAt) : 0;
  v.profitTake = profit ? static_cast<std::int32_t>(profitAt) : 0;
}

}  // namespace

double arrivalShape(int slot) {
  static const double mean = shapeMean();
  return kShape.at(static_cast<std::size_t>(slot)) / mean;
}

std::vector<Visitor> drawVisitors(const VisitorModel& model, bool eventDay, UniformRandom& stream) {
  std::vector<Visitor> visitors;
  const double opening = eventDay ? model.openingShare.event : model.openingShare.normal;
  const double perHour = eventDay ? model.arrivalsPerHour.event : model.arrivalsPerHour.normal;
  if (drawChance(opening, stream)) {
    Visitor v;
    v.arrival = kOpening;
    drawRules(model, v, stream);
    visitors.push_back(v);
  }
  if (perHour <= 0.0) return visitors;
  // Thinning: candidates at the highest rate of the day, each kept with the rate of its hour
  // over that one.
  double top = 0.0;
  for (int s = 0; s < kArrivalSlots; ++s) top = std::max(top, arrivalShape(s));
  const double topPerTenth = perHour * top / kHour;
  double at = 0.0;
  for (;;) {
    at += drawWait(topPerTenth, stream);
    const bool keep = drawChance(
        arrivalShape(std::min(kArrivalSlots - 1, static_cast<int>(at / kHour))) / top, stream);
    if (at >= kClosing) break;
    if (!keep) continue;
    Visitor v;
    v.arrival = std::max<Tenths>(1, static_cast<Tenths>(at));
    drawRules(model, v, stream);
    visitors.push_back(v);
  }
  return visitors;
}

}  // namespace pachislot::hall
