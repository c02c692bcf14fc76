// What a day whose setting is hidden keeps from the player until the answer, in one list: each
// entry says what is kept back, where (the controls by their object names, window first), what
// shows there instead, and whether it is kept on every hidden day or only when the player chose
// to keep the estimate back too. The windows ask the list (Concealment::keeps) for each of their
// parts, and the practice test walks it. Everything not in the list shows on a hidden day as on
// any other: the money, medals, games and counts, the bonuses with their records and medals, the
// slump graph, the hamari distribution, the analysis table and the play style.
//
// Ownership: constants. Threads: any.
#pragma once

#include <array>
#include <cstdint>

namespace pachislot {

// The parts a hidden day can keep back.
enum class Kept : std::uint8_t {
  SettingBox,        // the panel's setting and its caption
  CounterBox,        // the panel's small-role counter and its caption
  StateButtons,      // the panel's 低 / 高
  FlagBoxes,         // the panel's Big / Reg boxes
  BonusDraws,        // a BIG or REG drawn or missed, in the role list and the symbol box
  RecordCounter,     // the record window's small-role counter column
  SavedFiles,        // the data window's saved setting and the records' counter cells
  HistoryDay,        // the history's setting of the day and its records' counter cells
  EstimateBars,      // the data window's estimate: its six bars
  EstimateWords,     // its words above them
  EstimateCounts,    // its row of the estimate from the counts
  PosteriorPicture,  // the picture of each setting's posterior against games
  HistoryEstimate,   // the history's estimate of the day, in the table and its CSV
  AdvisorPanel,      // the data window's panel 判断: its advice and figures
};

enum class KeptWhen : std::uint8_t {
  SettingHidden,   // on every day whose setting is hidden
  EstimateHidden,  // on such a day when the player chose to keep the estimate back as well
};

struct KeptPart {
  Kept what;
  KeptWhen when;
  // Object names down from the window: "Tarnis/SlotInf1/Combo1". Unused places are null, and
  // a part no window has yet has none.
  std::array<const char*, 3> where;
  const char* instead;  // what shows there meanwhile
};

inline constexpr std::array<KeptPart, 14> kHiddenDayList{{
    {Kept::SettingBox,
     KeptWhen::SettingHidden,
     {"Tarnis/SlotInf1/Combo1", "Tarnis/SlotInf1/Label1(6)", nullptr},
     "nothing chosen, greyed, taking no click, key or Tab"},
    {Kept::CounterBox,
     KeptWhen::SettingHidden,
     {"Tarnis/SlotInf1/Text1(4)", "Tarnis/SlotInf1/Label1(4)", nullptr},
     "empty and greyed"},
    {Kept::StateButtons,
     KeptWhen::SettingHidden,
     {"Tarnis/SlotInf1/Frame3", nullptr, nullptr},
     "neither chosen, greyed, taking no click, key or Tab"},
    {Kept::FlagBoxes,
     KeptWhen::SettingHidden,
     {"Tarnis/SlotInf1/Frame1", nullptr, nullptr},
     "unticked, greyed, taking no click, key or Tab"},
    {Kept::BonusDraws,
     KeptWhen::SettingHidden,
     {"Tarnis/SlotInf1/Frame2", "Tarnis/SlotInf1/Text1(1)", nullptr},
     "なし in the role list for the draw (its BIG and REG buttons are never chosen), and None in "
     "the symbol box for a stop that missed one, as for a draw of nothing; a bonus shows once it "
     "is lined up, by its symbol and payout"},
    {Kept::RecordCounter,
     KeptWhen::SettingHidden,
     {"ScoreGraph/ScoreGrid1", nullptr, nullptr},
     "empty cells in the 子役カウンタ column"},
    {Kept::SavedFiles,
     KeptWhen::SettingHidden,
     {"DataWindow/SaveButton", nullptr, nullptr},
     "the summary without its setting, the records without their counter"},
    {Kept::HistoryDay,
     KeptWhen::SettingHidden,
     {"History/Days", "History/Records", nullptr},
     "? for the setting, empty counter cells"},
    {Kept::EstimateBars,
     KeptWhen::EstimateHidden,
     {"DataWindow/EstimatePanel/EstimateGraph", nullptr, nullptr},
     "six bars at 0"},
    {Kept::EstimateWords,
     KeptWhen::EstimateHidden,
     {"DataWindow/EstimatePanel/EstimateText", nullptr, nullptr},
     "答え合わせまで伏せています"},
    {Kept::EstimateCounts,
     KeptWhen::EstimateHidden,
     {"DataWindow/EstimatePanel/CountsEstimateText", nullptr, nullptr},
     "回数だけから: 答え合わせまで伏せています"},
    {Kept::PosteriorPicture,
     KeptWhen::EstimateHidden,
     {"DataWindow/PosteriorPanel/PosteriorGraph", "DataWindow/PosteriorPanel/PosteriorCaption",
      nullptr},
     "no lines, and the caption 各設定の事後確率は答え合わせまで伏せています"},
    {Kept::HistoryEstimate,
     KeptWhen::EstimateHidden,
     {"History/Days", nullptr, nullptr},
     "an empty 推定 cell, and no chances in the CSV"},
    {Kept::AdvisorPanel,
     KeptWhen::EstimateHidden,
     {"DataWindow/AdvicePanel/AdviceText", "DataWindow/AdvicePanel/ChoiceValues", nullptr},
     "答え合わせまで伏せています, every figure blank, and no advice made meanwhile"},
}};

// What the day being played keeps back: everything of the list's SettingHidden parts while its
// setting is hidden, and the EstimateHidden ones too when the player chose so.
struct Concealment {
  bool setting = false;
  bool estimate = false;  // counts only with the setting hidden

  constexpr bool keeps(Kept what) const noexcept {
    for (const KeptPart& part : kHiddenDayList) {
      if (part.what == what) {
        return setting && (part.when == KeptWhen::SettingHidden || estimate);
      }
    }
    return false;
  }
  bool operator==(const Concealment&) const = default;
};

}  // namespace pachislot
