/*
 * Copies the machine's role counts into a plain table and tests a run's draws against it. The fit
 * goes state by state, adding up the squared gaps between drawn and expected numbers. States with
 * draws and at least two possible outcomes feed the total, which gets its own p-value from the
 * summed figures.
 */
#include "sim/RoleFit.h"

#include <algorithm>

#include "sim/Statistics.h"

namespace pachislot::sim {

RoleTable machineRoles(const MachineDescription& machine) {
  RoleTable table;
  table.countRange = machine.rules.countRange;
  // This pointer owns the chain, so it must live through the walk below; the table keeps copies.
  const std::unique_ptr<Gain> chain = machine.buildRoleChain();
  for (const Gain* role = chain.get(); role != nullptr; role = role->m_pNext.get()) {
    table.names.push_back(role->getAttribString() + "：" + role->Pattern + "(" +
                          std::to_string(role->Medals) + ")");
    auto& counts = table.counts.emplace_back();
    for (int state = 0; state < kStateCount; ++state) {
      for (int level = 0; level < kSettingCount; ++level) {
        counts[static_cast<std::size_t>(state)][static_cast<std::size_t>(level)] =
            role->count(state, level);
      }
    }
  }
  return table;
}

RoleFit fitRoles(const std::array<std::array<std::int64_t, kDrawKinds>, kStateCount>& draws,
                 int setting, const RoleTable& table) {
  const double range = table.countRange;
  const auto level = static_cast<std::size_t>(setting - 1);
  // Capped so that a role's place stays a valid column of the tally.
  const std::size_t roles = std::min(table.counts.size(), static_cast<std::size_t>(kDrawKinds - 1));
  RoleFit result;
  double chiTotal = 0.0;
  int dfTotal = 0;
  for (int state = 0; state < kStateCount; ++state) {
    const auto& observed = draws[static_cast<std::size_t>(state)];
    StateFit& entry = result.states.emplace_back();
    entry.state = state;
    for (std::int64_t n : observed) {
      entry.draws += n;
    }
    double chi = 0.0;
    int categories = 0;
    int assigned = 0;
    // The roles in chain order (the tally's columns 1..n), then no role.
    for (std::size_t place = 1; place <= roles + 1; ++place) {
      const bool none = place > roles;
      RoleFitRow& row = entry.rows.emplace_back();
      if (none) {
        // The rest needs the roles summed first, so this row comes last: with 10000 of 16384
        // assigned, 6384 remain.
        row.count = table.countRange - assigned;
      } else {
        row.count = table.counts[place - 1][static_cast<std::size_t>(state)][level];
        assigned += row.count;
      }
      row.draws = observed[none ? static_cast<std::size_t>(kDrawNone) : place];
      row.expectedRate = row.count / range;
      if (entry.draws > 0) {
        row.observedRate = static_cast<double>(row.draws) / static_cast<double>(entry.draws);
      }
      if (row.count > 0) {
        const double expected = row.expectedRate * static_cast<double>(entry.draws);
        if (entry.draws > 0) {
          const double off = static_cast<double>(row.draws) - expected;
          // With a count of 4096 in 16384 and 1000 draws, 250 are expected; 270 seen add 400 / 250
          // = 1.6.
          chi += off * off / expected;
        }
        ++categories;
      } else {
        // An expected number of zero would divide by zero, so such a row stays out of chi-square
        // and is counted apart.
        entry.fit.impossibleDraws += row.draws;
      }
    }
    entry.fit.df = categories - 1;
    if (entry.fit.df > 0) {
      entry.fit.critical99 = chiSquareCritical(entry.fit.df, 0.01);
    }
    if (entry.draws > 0 && entry.fit.df > 0) {
      entry.fit.chiSquare = chi;
      // One impossible draw settles the matter, however well the other rows fit.
      entry.fit.pValue =
          entry.fit.impossibleDraws > 0 ? 0.0 : chiSquareUpperTail(chi, entry.fit.df);
      chiTotal += chi;
      dfTotal += entry.fit.df;
    }
    // Added outside the test above, so impossible draws count even in a state that has no
    // chi-square.
    result.fit.impossibleDraws += entry.fit.impossibleDraws;
  }
  if (dfTotal > 0) {
    result.fit.chiSquare = chiTotal;
    result.fit.df = dfTotal;
    result.fit.pValue =
        result.fit.impossibleDraws > 0 ? 0.0 : chiSquareUpperTail(chiTotal, dfTotal);
    result.fit.critical99 = chiSquareCritical(dfTotal, 0.01);
  }
  return result;
}

}  // namespace pachislot::sim
