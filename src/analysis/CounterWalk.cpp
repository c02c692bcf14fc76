#include "analysis/CounterWalk.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace pachislot::analysis {
namespace {

// One term of a step: from flags `from`, q moving by `medals` less the bet's share, with this
// chance.
struct Term {
  int from;
  int medals;
  double chance;
};

// A term's source row, placed so that its cell for target q is source[q].
struct Source {
  const double* cells;
  double chance;
};

// Two doubles side by side, which the compiler keeps in one vector register on every target.
using Pair = double __attribute__((vector_size(16)));

inline Pair loadPair(const double* cells) {
  Pair pair;
  std::memcpy(&pair, cells, sizeof pair);
  return pair;
}

inline void storePair(double* cells, Pair pair) {
  std::memcpy(cells, &pair, sizeof pair);
}

// target[j] = sum over the sources of chance * cells[j], for j in [first, last). Eight targets
// at a time in four pairs, so that the adds of one source do not wait on each other; each target
// is summed over the sources in their order, so every target's sum runs the same way.
void gather(double* target, std::int64_t first, std::int64_t last, const Source* sources,
            std::size_t count) {
  std::int64_t j = first;
  for (; j + 8 <= last; j += 8) {
    Pair a0{0.0, 0.0};
    Pair a1{0.0, 0.0};
    Pair a2{0.0, 0.0};
    Pair a3{0.0, 0.0};
    for (std::size_t t = 0; t < count; ++t) {
      const double* cells = sources[t].cells + j;
      const Pair chance{sources[t].chance, sources[t].chance};
      a0 += chance * loadPair(cells);
      a1 += chance * loadPair(cells + 2);
      a2 += chance * loadPair(cells + 4);
      a3 += chance * loadPair(cells + 6);
    }
    storePair(target + j, a0);
    storePair(target + j + 2, a1);
    storePair(target + j + 4, a2);
    storePair(target + j + 6, a3);
  }
  for (; j < last; ++j) {
    double sum = 0.0;
    for (std::size_t t = 0; t < count; ++t) sum += sources[t].chance * sources[t].cells[j];
    target[j] = sum;
  }
}

// The chances of (q, flags) for q in a window of the array, q = index - zero.
class Cells {
 public:
  explicit Cells(std::int64_t size) : m_zero(size / 2) {
    for (auto& row : m_rows) row.assign(static_cast<std::size_t>(size), 0.0);
  }
  double* row(int flags) { return m_rows[static_cast<std::size_t>(flags)].data() + m_zero; }
  std::int64_t lowest() const { return -m_zero; }
  std::int64_t highest() const { return static_cast<std::int64_t>(m_rows[0].size()) - 1 - m_zero; }
  // Makes room for q in [lo, hi]. Growing starts every row afresh at 0: the walk writes the
  // whole next step (and its margins) after making room, so nothing needs to be kept.
  void fit(std::int64_t lo, std::int64_t hi) {
    if (lo >= lowest() && hi <= highest()) return;
    const std::int64_t span = hi - lo + 1;
    const std::int64_t size =
        std::max<std::int64_t>(2 * span, 2 * static_cast<std::int64_t>(m_rows[0].size()));
    for (auto& row : m_rows) row.assign(static_cast<std::size_t>(size), 0.0);
    m_zero = size / 2 - (lo + hi) / 2;
  }

 private:
  std::array<std::vector<double>, kFlagSets> m_rows;
  std::int64_t m_zero;
};

// The sum of [first, last), in four interleaved parts so that the adds do not wait on each
// other; the order is fixed, so the same cells give the same sum.
double sum(const double* first, const double* last) {
  double part[4] = {0.0, 0.0, 0.0, 0.0};
  const std::int64_t n = last - first;
  std::int64_t i = 0;
  for (; i + 4 <= n; i += 4) {
    part[0] += first[i];
    part[1] += first[i + 1];
    part[2] += first[i + 2];
    part[3] += first[i + 3];
  }
  for (; i < n; ++i) part[0] += first[i];
  return (part[0] + part[1]) + (part[2] + part[3]);
}

}  // namespace

WalkResult walkCounter(const std::array<std::array<StepKernel, kFlagSets>, 2>& kernels,
                       std::int32_t inc, std::int32_t dec, std::int32_t bet, int startFlags,
                       const WalkLimits& limits) {
  WalkResult result;
  // The bet moves the counter by -dec * bet = -(inc * whole + part), 0 <= part < inc.
  const std::int64_t betMove = std::int64_t{dec} * bet;
  const std::int64_t whole = betMove / inc;
  const std::int64_t part = betMove % inc;

  // terms[s][to]: the terms of a step from state s that end holding `to`.
  std::array<std::array<std::vector<Term>, kFlagSets>, 2> terms;
  std::array<std::array<double, kFlagSets>, 2> keepsInAll{};  // chance a step keeps the counter
  std::int64_t reach = 0;  // the largest number of medals a step can pay and keep the counter
  for (int s = 0; s < 2; ++s) {
    for (int f = 0; f < kFlagSets; ++f) {
      const StepKernel& kernel = kernels[static_cast<std::size_t>(s)][static_cast<std::size_t>(f)];
      for (int to = 0; to < kFlagSets; ++to) {
        const std::vector<double>& row = kernel.keeps[static_cast<std::size_t>(to)];
        for (std::size_t m = 0; m < row.size(); ++m) {
          if (row[m] == 0.0) continue;
          terms[static_cast<std::size_t>(s)][static_cast<std::size_t>(to)].push_back(
              {f, static_cast<int>(m), row[m]});
          keepsInAll[static_cast<std::size_t>(s)][static_cast<std::size_t>(f)] += row[m];
          reach = std::max(reach, static_cast<std::int64_t>(m));
        }
      }
    }
  }
  std::vector<Source> sources;

  Cells now(4096);
  Cells next(4096);
  now.row(startFlags)[0] = 1.0;
  std::array<bool, kFlagSets> alive{};
  alive[static_cast<std::size_t>(startFlags)] = true;
  std::int64_t lo = 0;
  std::int64_t hi = 0;
  std::int64_t r = 0;  // counter = inc * q + r
  double previous = 1.0;

  for (std::int64_t step = 0; step < limits.stepBound; ++step) {
    const std::int64_t shift = whole + (r < part ? 1 : 0);
    // q >= lowFrom is the low state: the counter is above 0 for q > 0, and for q = 0 when r > 0.
    const std::int64_t lowFrom = r > 0 ? 0 : 1;

    double surviving = 0.0;  // the chance that goes on to the next step
    for (int f = 0; f < kFlagSets; ++f) {
      if (!alive[static_cast<std::size_t>(f)]) continue;
      const double* cells = now.row(f);
      std::array<double, 2> inState{};
      const std::int64_t split = std::clamp(lowFrom, lo, hi + 1);
      inState[1] = sum(cells + lo, cells + split);
      inState[0] = sum(cells + split, cells + hi + 1);
      for (int s = 0; s < 2; ++s) {
        const double mass = inState[static_cast<std::size_t>(s)];
        if (mass == 0.0) continue;
        surviving += mass * keepsInAll[static_cast<std::size_t>(s)][static_cast<std::size_t>(f)];
        const StepKernel& kernel =
            kernels[static_cast<std::size_t>(s)][static_cast<std::size_t>(f)];
        result.occupancy[static_cast<std::size_t>(s)][static_cast<std::size_t>(f)] += mass;
        for (int to = 0; to < kFlagSets; ++to) {
          result.clearings[static_cast<std::size_t>(to)] +=
              mass * kernel.clears[static_cast<std::size_t>(to)];
        }
        result.lost += mass * kernel.lost;
      }
    }

    // Every target cell gathers what the terms bring it. Sources outside [lo, hi] are empty:
    // the margins of `reach` cells on either side are kept at 0.
    const std::int64_t nextLo = lo - shift;
    const std::int64_t nextHi = hi + reach - shift;
    next.fit(nextLo - reach - 1, nextHi + reach + 1);
    // Targets from which every source lies in the high state, and from which every one lies in
    // the low state; the band between takes each source's own state.
    const std::int64_t highEnd = std::min(nextHi + 1, lowFrom - shift);
    const std::int64_t lowBegin = std::max(nextLo, lowFrom + reach - shift);
    for (int to = 0; to < kFlagSets; ++to) {
      bool reached = alive[static_cast<std::size_t>(to)];
      for (int s = 0; s < 2 && !reached; ++s) {
        for (const Term& term : terms[static_cast<std::size_t>(s)][static_cast<std::size_t>(to)]) {
          reached = reached || alive[static_cast<std::size_t>(term.from)];
        }
      }
      if (!reached) continue;
      double* target = next.row(to);
      for (int s = 0; s < 2; ++s) {
        const std::int64_t first = s == 0 ? lowBegin : nextLo;
        const std::int64_t last = s == 0 ? nextHi + 1 : highEnd;
        sources.clear();
        for (const Term& term : terms[static_cast<std::size_t>(s)][static_cast<std::size_t>(to)]) {
          if (!alive[static_cast<std::size_t>(term.from)]) continue;
          sources.push_back({now.row(term.from) + shift - term.medals, term.chance});
        }
        if (first < last) gather(target, first, last, sources.data(), sources.size());
      }
      for (std::int64_t j = std::max(nextLo, highEnd); j < std::min(nextHi + 1, lowBegin); ++j) {
        double sum = 0.0;
        for (int s = 0; s < 2; ++s) {
          for (const Term& term :
               terms[static_cast<std::size_t>(s)][static_cast<std::size_t>(to)]) {
            const std::int64_t q = j + shift - term.medals;
            if ((q >= lowFrom) != (s == 0)) continue;
            sum += term.chance * now.row(term.from)[q];
          }
        }
        target[j] = sum;
      }
      std::fill(target + nextLo - reach - 1, target + nextLo, 0.0);
      std::fill(target + nextHi + 1, target + nextHi + reach + 2, 0.0);
      alive[static_cast<std::size_t>(to)] = true;
    }

    // Drop the edges whose chance is below the floor.
    auto cellMass = [&](std::int64_t q) {
      double mass = 0.0;
      for (int f = 0; f < kFlagSets; ++f) mass += next.row(f)[q];
      return mass;
    };
    lo = nextLo;
    hi = nextHi;
    while (lo <= hi && cellMass(lo) < limits.cellFloor) {
      const double dropped = cellMass(lo);
      result.lost += dropped;
      surviving -= dropped;
      for (int f = 0; f < kFlagSets; ++f) next.row(f)[lo] = 0.0;
      ++lo;
    }
    while (hi >= lo && cellMass(hi) < limits.cellFloor) {
      const double dropped = cellMass(hi);
      result.lost += dropped;
      surviving -= dropped;
      for (int f = 0; f < kFlagSets; ++f) next.row(f)[hi] = 0.0;
      --hi;
    }
    result.widest = std::max(result.widest, hi - lo + 1);
    result.steps = step + 1;
    result.decay = previous > 0.0 ? 1.0 - surviving / previous : 1.0;
    previous = surviving;
    std::swap(now, next);
    r -= part;
    if (r < 0) r += inc;
    if (surviving < limits.tolerance) {
      result.lost += surviving;
      result.settled = true;
      break;
    }
  }
  return result;
}

}  // namespace pachislot::analysis
