// The main window "メイン", the program's start-up window: handed the Day it shows (player/Day.h),
// it shows the machine through a SlotPanelWidget, the record window through a RecordWindow and
// the day's data through a DataWindow, and is the day's MainWindowDisplay (the read-only boxes,
// the auto-play button's caption, the three lamps). load() runs the day's start-up (Form_Load)
// once, before the window is first shown; closing this window ends the program. The button 練習
// is there only once the program gives the practice's handlers (setPracticeHandlers);
// setConcealment hands a hidden day's Concealment to the panel, the machine, the record window and
// the data window. README's "Run the simulator" and "練習" say what the player sees and types.
//
// Ownership: the window owns its Day (handed over at construction), the panel widget (a child),
// the record window and the data window (separate top-level windows). The widgets hold
// references into the day and are taken down first, so they never outlive what they show. The
// window's own handlers reach the day through the window at each call; a new day for the window
// means taking down the widgets that show the old one and building them on the new one.
// Threads: the window thread; the data window's analysis alone runs on a worker.
#pragma once

#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "player/Day.h"
#include "player/MainWindowDisplay.h"
#include "ui/data/DataWindow.h"
#include "ui/widgets/AutoSpeed.h"
#include "ui/widgets/HiddenDayList.h"

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace pachislot {

class EditableComboBox;
class LampShape;
class RecordWindow;
class SlotPanelWidget;

class MainWindow final : public QWidget, public MainWindowDisplay {
 public:
  // The designed outer size in twips (the client area here: the program draws no frame of its
  // own and leaves the title bar to the window manager).
  static constexpr int kWidthTwips = 6915;
  static constexpr int kHeightTwips = 8070;
  static constexpr int kLampIntervalMs = 160;

  // Shows `day`, which must be given and keep its data (std::invalid_argument otherwise); load()
  // starts it. The data window's analysis table is made by `analysis`; an empty one is the exact
  // analysis of the day's machine (another is, e.g., a quick stand-in for tests that do not look
  // at the table).
  explicit MainWindow(std::unique_ptr<Day> day, DataWindow::AnalysisFunction analysis = {},
                      QWidget* parent = nullptr);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Runs Form_Load unless it has run; show() does it first.
  void load();
  bool loaded() const noexcept { return m_bLoaded; }
  void setVisible(bool visible) override;

  // The practice menu's work, each run on the window thread after its item is picked; the button
  // 練習 shows from the first call on.
  struct PracticeHandlers {
    std::function<void()> hideSetting;  // 設定を伏せて打つ…
    std::function<void()> guess;        // 答え合わせ…
    std::function<void()> record;       // 練習の記録…
  };
  void setPracticeHandlers(PracticeHandlers handlers);
  QPushButton* practiceButton() const { return m_pPractice; }
  QAction* hideSettingAction() const { return m_pHideSetting; }
  QAction* guessAction() const { return m_pGuess; }
  QAction* practiceRecordAction() const { return m_pPracticeRecord; }

  // The hall (ホール in the bottom row's free left corner), there once the program gives its work;
  // without it the window is as designed.
  void setHallHandler(std::function<void()> handler);
  QPushButton* hallButton() const { return m_pHall; }
  // A hall's sitting: 離れる in the practice's place gets up from the machine.
  void setLeaveHandler(std::function<void()> handler);
  QPushButton* leaveButton() const { return m_pLeave; }
  // A hall's sitting: closing the window hands the close to `handler` (run once the close event
  // is over) instead of ending the program; empty, closing ends it as designed.
  void setCloseHandler(std::function<void()> handler) { m_onClose = std::move(handler); }
  // Takes the windows down (the panel, record and data windows go, the day's displays are
  // detached) and hands the day back to the caller, for a front end that lent it (a hall's
  // sitting); the window is then an empty shell to delete, and is hidden.
  std::unique_ptr<Day> releaseDay();
  // Asked when the player closes the window, before the program ends: false keeps it open (the
  // day's keeper asks whether to close with play that could not be kept). None: it closes.
  void setCloseGuard(std::function<bool()> guard) { m_closeGuard = std::move(guard); }

  // What the day keeps from the player, or shown again (as the machine stands then).
  void setConcealment(const Concealment& concealment);
  const Concealment& concealment() const noexcept { return m_concealment; }
  bool settingHidden() const noexcept { return m_concealment.setting; }
  // The pace of auto play, the player's option (the speed box shows it); a change takes effect
  // at once, also while auto play runs.
  AutoSpeed autoSpeed() const noexcept { return m_speed; }
  void setAutoSpeed(AutoSpeed speed);

  // MainWindowDisplay.
  void showText1(int index, std::string_view text) override;
  void showCommand2Caption(std::string_view caption) override;
  void showLampColor(Lamp lamp, std::uint32_t colour) override;

  Day& day() noexcept { return *m_pDay; }
  Tarnis& tarnis() noexcept { return m_pDay->tarnis(); }
  SlotPanelWidget* panel() const { return m_pPanel; }
  RecordWindow* recordWindow() const { return m_pRecordWindow.get(); }
  DataWindow* dataWindow() const { return m_pDataWindow.get(); }
  DayData& dayData() noexcept { return *m_pDay->data(); }
  QLineEdit* text1(int index) const { return m_apText1.at(static_cast<std::size_t>(index)); }
  QLineEdit* text2() const { return m_pText2; }
  EditableComboBox* combo1() const { return m_pCombo1; }
  QPushButton* command2() const { return m_pCommand2; }
  QComboBox* speedBox() const { return m_pSpeed; }
  LampShape* lamp(Lamp which) const { return m_apLamps.at(static_cast<std::size_t>(which)); }
  const QTimer& lampTimer() const { return m_lampTimer; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::function<bool()> m_closeGuard;
  // A caption at its designed place, kept clear of the control whose left is at `right` (twips).
  void addLabel(int index, const char* caption, int left, int top, int right);
  void placeWindows();
  QLineEdit* addTextBox(int index, int left, int top, int width, int height);
  // Holds the boxes' texts during a run of games, or shows the last of each and stops holding.
  void holdBoxes(bool hold);
  // The widgets that show the day go, and the day's displays are detached.
  void takeDownWidgets();
  void setText1Now(int index, const QString& shown);

  std::unique_ptr<Day> m_pDay;
  bool m_bLoaded = false;
  SlotPanelWidget* m_pPanel = nullptr;
  std::unique_ptr<RecordWindow> m_pRecordWindow;
  std::unique_ptr<DataWindow> m_pDataWindow;
  std::array<QLineEdit*, 11> m_apText1{};
  std::array<LampShape*, 3> m_apLamps{};  // indexed by Lamp
  QLineEdit* m_pText2 = nullptr;
  EditableComboBox* m_pCombo1 = nullptr;
  QPushButton* m_pCommand2 = nullptr;
  QPushButton* m_pPractice = nullptr;
  QPushButton* m_pHall = nullptr;
  QPushButton* m_pLeave = nullptr;
  std::function<void()> m_onHall;
  std::function<void()> m_onLeave;
  QAction* m_pHideSetting = nullptr;
  QAction* m_pGuess = nullptr;
  QAction* m_pPracticeRecord = nullptr;
  PracticeHandlers m_practice;
  std::function<void()> m_onClose;
  Concealment m_concealment;
  QComboBox* m_pSpeed = nullptr;
  AutoSpeed m_speed = AutoSpeed::Designed;
  bool m_bHoldingBoxes = false;
  std::array<std::optional<std::string>, 11> m_heldText1;
  QTimer m_lampTimer;
};

}  // namespace pachislot
