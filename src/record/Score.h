// One bonus record and the singly linked list of records in the order the bonuses ended.
//
// Ownership: records link to each other with plain pointers; the record grid that holds the list
// owns every record in it (ScoreGrid). A record is filled by the main window between the bonus's
// start and end and is read-only once appended.
#pragma once

#include <cstdint>
#include <string>

namespace pachislot {

class Score {
 public:
  std::int16_t Hamari = 0;    // games since the previous bonus ended, when this one began
  std::int32_t Tounyu = 0;    // medals bet minus medals paid since the previous boundary
  std::int32_t Gold = 0;      // yen spent on medals since the previous bonus began
  std::string Pattern;        // kept empty
  bool isBig = false;         // Big (true) or Reg (false)
  std::int16_t Medals = 0;    // net medals won in the bonus; may be negative
  std::int32_t sCounter = 0;  // small-role counter at the start of the bonus's last game
  std::int16_t inJacs = 0;    // JAC-ins in the bonus

  // Big small-role games played: m_iGames for a Big, always 0 for a Reg.
  std::int16_t inGames() const noexcept { return isBig ? m_iGames : 0; }
  // Stores the games whatever isBig holds.
  void setInGames(std::int16_t vNewValue) noexcept { m_iGames = vNewValue; }

  // Puts addScore at the end of the list that starts at this record.
  void append(Score* addScore) noexcept;
  Score* getNext() const noexcept { return m_pNext; }
  void setNext(Score* nxObj) noexcept { m_pNext = nxObj; }

 private:
  std::int16_t m_iGames = 0;
  Score* m_pNext = nullptr;
};

}  // namespace pachislot
