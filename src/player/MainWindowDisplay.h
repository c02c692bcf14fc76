// What the main window shows besides the machine's panel: its read-only boxes, the caption of the
// auto-play button and the colours of the three bonus lamps.
#pragma once

#include <cstdint>
#include <string_view>

namespace pachislot {

// The three lamps across the top of the main window.
enum class Lamp { Shape1Left, Shape1Right, Shape2 };  // Shape1(0), Shape1(1), Shape2

class MainWindowDisplay {
 public:
  virtual ~MainWindowDisplay() = default;
  // Text1(0..10): 0 money, 1 held medals, 2 total games, 3 hamari, 4 Big count, 5 games per Big,
  // 6 Reg count, 7 games per Reg, 8 medals per Big, 9 medals per Reg, 10 balance.
  virtual void showText1(int index, std::string_view text) = 0;
  virtual void showCommand2Caption(std::string_view caption) = 0;
  // Colour as &H00BBGGRR& (blue, green, red bytes).
  virtual void showLampColor(Lamp lamp, std::uint32_t colour) = 0;
};

}  // namespace pachislot
