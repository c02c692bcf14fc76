/*
 * Builds the advice sentence from a stop rule's values: the choice picks the template, yenText
 * formats the amounts, and leadWords supplies the closing reading, except when quitting before any
 * game is counted.
 */
#include "analysis/AdviceWords.h"

#include <cmath>

#include "analysis/LeadWords.h"

namespace pachislot::analysis {

std::string yenText(double yen) {
  const long long hundreds = std::llround(yen / 100.0);
  // Tested after rounding, so -49 yen gives a plain zero with no sign.
  if (hundreds == 0) return "0円";
  const unsigned long long whole =
      static_cast<unsigned long long>(hundreds < 0 ? -hundreds : hundreds) * 100ULL;
  std::string digits = std::to_string(whole);
  // Runs from the right so an insertion never shifts the positions still to come: 1234500 takes
  // commas at 4, then 1, giving 1,234,500.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return (hundreds < 0 ? "−" : "+") + digits + "円";
}

std::string adviceWords(const ChoiceValues& values,
                        const std::array<double, kSettingCount>& posterior, int gamesLeft,
                        long long gamesPlayed) {
  const std::string reading = leadWords(posterior);
  const std::string left = "残り" + std::to_string(gamesLeft) + "ゲーム";
  switch (values.choice) {
    case Choice::Continue:
      return std::string("続行: ") + left + "で" + yenText(values.play) + "の見込み。" + reading;
    case Choice::Move:
      return std::string("移動: 別の台のほうが見込みがある (移動") + yenText(values.move) +
             "、続行" + yenText(values.play) + ")。" + reading;
    // Leaves the switch because Quit has two wordings, chosen below by gamesPlayed.
    case Choice::Quit:
      break;
  }
  if (gamesPlayed == 0) {
    return std::string("ヤメ: この台は打たないのが得。打っても移っても見込みはマイナス (") + left +
           "で" + yenText(values.play) + ")";
  }
  return std::string("ヤメ: 続けても移っても見込みはマイナス (続行") + yenText(values.play) +
         ")。" + reading;
}

}  // namespace pachislot::analysis
