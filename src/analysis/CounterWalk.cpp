#include "analysis/CounterWalk.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

#include "analysis/FlagMatrix.h"
#include "analysis/ReturnBound.h"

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

// The walk tries to end early (see its end) every kEndEvery steps once less than kEndWindow
// times its tolerance goes on.
constexpr double kEndWindow = 1e4;
constexpr std::int64_t kEndEvery = 64;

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
void gatherNarrow(double* target, std::int64_t first, std::int64_t last, const Source* sources,
                  std::size_t count) {
  auto block = [&](std::int64_t j) {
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
  };
  std::int64_t j = first;
  for (; j + 8 <= last; j += 8) block(j);
  if (j < last && last - first >= 8) {
    block(last - 8);  // the last eight again: the same sums, written twice
    return;
  }
  for (; j < last; ++j) {
    double sum = 0.0;
    for (std::size_t t = 0; t < count; ++t) sum += sources[t].chance * sources[t].cells[j];
    target[j] = sum;
  }
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define PACHISLOT_WIDE_GATHER 1

// Four doubles side by side, in one AVX register.
using Quad = double __attribute__((vector_size(32)));

__attribute__((target("avx"))) inline Quad loadQuad(const double* cells) {
  Quad quad;
  std::memcpy(&quad, cells, sizeof quad);
  return quad;
}

__attribute__((target("avx"))) inline void storeQuad(double* cells, Quad quad) {
  std::memcpy(cells, &quad, sizeof quad);
}

// Sixteen targets from j on, in four quads.
__attribute__((target("avx"))) inline void wideBlock(double* target, std::int64_t j,
                                                     const Source* sources, std::size_t count) {
  Quad a0{0.0, 0.0, 0.0, 0.0};
  Quad a1{0.0, 0.0, 0.0, 0.0};
  Quad a2{0.0, 0.0, 0.0, 0.0};
  Quad a3{0.0, 0.0, 0.0, 0.0};
  for (std::size_t t = 0; t < count; ++t) {
    const double* cells = sources[t].cells + j;
    const double c = sources[t].chance;
    const Quad chance{c, c, c, c};
    a0 += chance * loadQuad(cells);
    a1 += chance * loadQuad(cells + 4);
    a2 += chance * loadQuad(cells + 8);
    a3 += chance * loadQuad(cells + 12);
  }
  storeQuad(target + j, a0);
  storeQuad(target + j + 4, a1);
  storeQuad(target + j + 8, a2);
  storeQuad(target + j + 12, a3);
}

// The same as gatherNarrow with sixteen targets at a time, on a processor with AVX. Its adds and
// multiplies are the same single roundings in the same order (no fused multiply-add), so every
// target gets the same sum to the last bit.
__attribute__((target("avx"))) void gatherWide(double* target, std::int64_t first,
                                               std::int64_t last, const Source* sources,
                                               std::size_t count) {
  if (last - first < 16) {
    gatherNarrow(target, first, last, sources, count);
    return;
  }
  std::int64_t j = first;
  for (; j + 16 <= last; j += 16) wideBlock(target, j, sources, count);
  // The last sixteen again: the same sums, written twice.
  if (j < last) wideBlock(target, last - 16, sources, count);
}
#endif

void gather(double* target, std::int64_t first, std::int64_t last, const Source* sources,
            std::size_t count) {
#ifdef PACHISLOT_WIDE_GATHER
  static const bool wide = __builtin_cpu_supports("avx");
  if (wide) {
    gatherWide(target, first, last, sources, count);
    return;
  }
#endif
  gatherNarrow(target, first, last, sources, count);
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

// The sum of [first, last), in sixteen interleaved parts so that the adds do not wait on each
// other; the order is fixed, so the same cells give the same sum.
double sum(const double* first, const double* last) {
  Pair part[8] = {};
  const std::int64_t n = last - first;
  std::int64_t i = 0;
  for (; i + 16 <= n; i += 16) {
    for (int k = 0; k < 8; ++k) part[k] += loadPair(first + i + 2 * k);
  }
  double rest = 0.0;
  for (; i < n; ++i) rest += first[i];
  const Pair total =
      ((part[0] + part[1]) + (part[2] + part[3])) + ((part[4] + part[5]) + (part[6] + part[7]));
  return (total[0] + total[1]) + rest;
}

// Adds what `mass` of steps begun in state s holding f bring to the walk's result.
void visit(WalkResult& result, const StepKernel& kernel, int s, int f, double mass) {
  result.occupancy[static_cast<std::size_t>(s)][static_cast<std::size_t>(f)] += mass;
  for (int to = 0; to < kFlagSets; ++to) {
    result.clearings[static_cast<std::size_t>(to)] +=
        mass * kernel.clears[static_cast<std::size_t>(to)];
  }
  result.lost += mass * kernel.lost;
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
  // sides[s][f]: the cells of flags f around lowFrom that lie in state s (see the band below).
  std::array<std::array<std::vector<double>, kFlagSets>, 2> sides;
  for (auto& byFlags : sides) {
    for (auto& cells : byFlags) cells.assign(static_cast<std::size_t>(2 * reach), 0.0);
  }

  // Below 0 the high step moves every cell alike: cells deep enough that their chance of rising
  // above 0 again before a clearing is small go on as one pool per set of flags.
  std::optional<ReturnBound> bound;
  if (limits.foldFloor > 0.0) {
    bound.emplace(kernels[1], inc, betMove);
    if (!bound->usable()) bound.reset();
  }
  FlagMatrix carry{};  // carry[f][g]: the chance that a high step from f keeps the counter, to g
  for (std::size_t f = 0; f < kFlagSets; ++f) {
    for (std::size_t g = 0; g < kFlagSets; ++g) {
      for (const double chance : kernels[1][f].keeps[g]) carry[f][g] += chance;
    }
  }
  FlagVector pool{};
  bool pooled = false;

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
    std::int64_t nextR = r - part;  // the next step's r
    if (nextR < 0) nextR += inc;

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
        visit(result, kernels[static_cast<std::size_t>(s)][static_cast<std::size_t>(f)], s, f,
              mass);
      }
    }
    double pooledSurviving = 0.0;  // the same for the pool
    FlagVector nextPool{};
    if (pooled) {
      for (std::size_t f = 0; f < kFlagSets; ++f) {
        if (pool[f] == 0.0) continue;
        pooledSurviving += pool[f] * keepsInAll[1][f];
        visit(result, kernels[1][f], 1, static_cast<int>(f), pool[f]);
        for (std::size_t g = 0; g < kFlagSets; ++g) nextPool[g] += pool[f] * carry[f][g];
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
    const std::int64_t bandFirst = std::max(nextLo, highEnd);
    const std::int64_t bandLast = std::min(nextHi + 1, lowBegin);
    // The band's sources lie in [lowFrom - reach, lowFrom + reach). Their cells are copied twice,
    // once with those below lowFrom (the high state's) at 0 and once with the others at 0, so
    // that the band gathers every term of either state alike: a term's 0 changes no sum.
    if (bandFirst < bandLast) {
      for (int f = 0; f < kFlagSets; ++f) {
        if (!alive[static_cast<std::size_t>(f)]) continue;
        const double* cells = now.row(f);
        for (std::int64_t q = lowFrom - reach; q < lowFrom + reach; ++q) {
          const double mass = q >= lo && q <= hi ? cells[q] : 0.0;
          const std::size_t at = static_cast<std::size_t>(q - (lowFrom - reach));
          sides[0][static_cast<std::size_t>(f)][at] = q >= lowFrom ? mass : 0.0;
          sides[1][static_cast<std::size_t>(f)][at] = q >= lowFrom ? 0.0 : mass;
        }
      }
    }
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
      if (bandFirst < bandLast) {
        sources.clear();
        for (int s = 0; s < 2; ++s) {
          for (const Term& term :
               terms[static_cast<std::size_t>(s)][static_cast<std::size_t>(to)]) {
            if (!alive[static_cast<std::size_t>(term.from)]) continue;
            const double* cells =
                sides[static_cast<std::size_t>(s)][static_cast<std::size_t>(term.from)].data() -
                (lowFrom - reach);
            sources.push_back({cells + shift - term.medals, term.chance});
          }
        }
        gather(target, bandFirst, bandLast, sources.data(), sources.size());
      }
      std::fill(target + nextLo - reach - 1, target + nextLo, 0.0);
      std::fill(target + nextHi + 1, target + nextHi + reach + 2, 0.0);
      alive[static_cast<std::size_t>(to)] = true;
    }

    // Fold the deep edge into the pool while what it would bring back stays below the floor.
    auto cellMass = [&](std::int64_t q) {
      double mass = 0.0;
      for (int f = 0; f < kFlagSets; ++f) mass += next.row(f)[q];
      return mass;
    };
    lo = nextLo;
    hi = nextHi;
    while (bound && lo <= hi && inc * lo + nextR <= 0) {
      double returning = 0.0;
      for (int f = 0; f < kFlagSets; ++f) {
        const double mass = next.row(f)[lo];
        if (mass != 0.0) returning += mass * bound->at(inc * lo + nextR, f);
      }
      if (returning > limits.foldFloor) break;
      result.folded += returning;
      for (int f = 0; f < kFlagSets; ++f) {
        const double mass = next.row(f)[lo];
        nextPool[static_cast<std::size_t>(f)] += mass;
        surviving -= mass;
        pooledSurviving += mass;
        next.row(f)[lo] = 0.0;
      }
      pooled = true;
      ++lo;
    }
    // Drop the edges whose chance is below the floor.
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
    // The share that clears: folding moves chance into the pool, not out of the walk.
    const double total = surviving + pooledSurviving;
    result.decay = previous > 0.0 ? 1.0 - total / previous : 1.0;
    previous = total;
    std::swap(now, next);
    pool = nextPool;
    r = nextR;
    if (surviving < limits.tolerance) {
      result.lost += surviving;
      result.settled = true;
      break;
    }
    // Near its end the walk may stop early: its cells at or below 0 go into the pool, where
    // only their chance of rising again counts (twice, as for every fold), and those above 0
    // are dropped, once the two together are below the tolerance. The chance of rising again is
    // taken from the bound's steepest exponent alone, one multiplication a cell.
    if (bound && surviving < kEndWindow * limits.tolerance && result.steps % kEndEvery == 0) {
      const std::int64_t top = std::min(hi, r == 0 ? std::int64_t{0} : std::int64_t{-1});
      double above = 0.0;
      for (std::int64_t q = std::max(lo, top + 1); q <= hi; ++q) {
        for (int f = 0; f < kFlagSets; ++f) above += now.row(f)[q];
      }
      double returning = 0.0;
      if (above < limits.tolerance && top >= lo) {
        const double theta = bound->steepestExponent();
        const double perCell = std::exp(-theta * double(inc));
        double rise = std::exp(theta * double(inc * top + r));
        for (std::int64_t q = top; q >= lo; --q) {
          for (int f = 0; f < kFlagSets; ++f) {
            const double mass = now.row(f)[q];
            if (mass != 0.0) returning += mass * std::min(1.0, rise * bound->steepestWeight(f));
          }
          rise *= perCell;
        }
      }
      if (2.0 * returning + above < limits.tolerance) {
        for (std::int64_t q = lo; q <= top; ++q) {
          for (int f = 0; f < kFlagSets; ++f) pool[static_cast<std::size_t>(f)] += now.row(f)[q];
        }
        result.folded += returning;
        result.lost += above;
        pooled = true;
        result.settled = true;
        break;
      }
    }
  }
  if (result.settled && pooled) {
    // The pool's steps to come, sum over k of pool * carry^k, in one go.
    FlagMatrix transposed{};
    for (std::size_t f = 0; f < kFlagSets; ++f) {
      for (std::size_t g = 0; g < kFlagSets; ++g) transposed[g][f] = carry[f][g];
    }
    const std::optional<FlagVector> ahead = solveLeaving(transposed, pool);
    if (!ahead) throw std::logic_error("a pool that the high state never clears");
    for (std::size_t f = 0; f < kFlagSets; ++f) {
      if ((*ahead)[f] != 0.0) visit(result, kernels[1][f], 1, static_cast<int>(f), (*ahead)[f]);
    }
  }
  return result;
}

}  // namespace pachislot::analysis
