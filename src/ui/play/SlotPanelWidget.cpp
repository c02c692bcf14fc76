#include "ui/play/SlotPanelWidget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <algorithm>
#include <initializer_list>
#include <utility>

#include "runtime/Text.h"
#include "ui/widgets/CaptionLabel.h"
#include "ui/widgets/EntryBinding.h"
#include "ui/widgets/EntryLineEdit.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/FittingLineEdit.h"
#include "ui/widgets/PlayHold.h"
#include "ui/widgets/Twips.h"
#include "ui/widgets/Utf8Text.h"

namespace pachislot {

namespace {

// The box fits the text it is given (FittingLineEdit).
void setTextIfDifferent(QLineEdit* edit, const QString& text) {
  if (edit->text() != text) {
    edit->setText(text);
  }
}

// A control that only shows what the machine did (the role list, the state, the JAC lamps): the
// player may click it, which changes only what it shows, but the keyboard goes past it, so that
// no key marks a role as drawn.
void showOnly(QAbstractButton* control) {
  control->setFocusPolicy(Qt::NoFocus);
}

// Checks or unchecks without a click: the machine's own values raise no handler of the widget.
void setCheckedQuietly(QAbstractButton* button, bool checked) {
  if (button->isChecked() != checked) {
    button->setChecked(checked);
  }
}

// Selects one button of an exclusive group, or none for an index that has no button.
void selectInGroup(QButtonGroup* group, int index) {
  if (QAbstractButton* button = group->button(index)) {
    button->setChecked(true);
    return;
  }
  if (QAbstractButton* checked = group->checkedButton()) {
    group->setExclusive(false);
    checked->setChecked(false);
    group->setExclusive(true);
  }
}

// A frame as the panel was designed: its border runs through the middle of its caption, so that
// the controls placed close under the caption stand inside the border (the toolkit's own group
// box would put the border below the caption).
void styleAsFrame(QGroupBox* frame) {
  const int middle = frame->fontMetrics().height() / 2;
  frame->setStyleSheet(
      QStringLiteral("QGroupBox { border: 1px solid palette(mid); border-radius: 2px;"
                     " margin-top: %1px; }"
                     "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
                     " left: 6px; padding: 0px 1px; }")
          .arg(middle));
}

constexpr std::array<int, 12> kCheck3Left = {3120, 3360, 3600, 3840, 4200, 4440,
                                             4680, 4920, 5280, 5520, 5760, 6000};

// Option1(0), the model of every role button.
constexpr int kOption1Left = 240;
constexpr int kOption1Top = 360;
constexpr int kOption1Width = 2655;
constexpr int kOption1Height = 255;

}  // namespace

SlotPanelWidget::SlotPanelWidget(SlotInf& slot, QWidget* parent)
    : QWidget(parent), m_slot(slot), m_runner(slot) {
  setObjectName(QStringLiteral("SlotInf1"));
  resize(Twips::size(kWidthTwips, kHeightTwips));
  addBonusInfo();
  addFlagBoxes();
  addStyleBoxes();
  addRoleList();
  addGameButtons();
  addPayoutBoxes();
  addStateButtons();
  m_runner.setHoldHandler([this](bool holding) { hold(holding); });

  showFromMachine();
  m_slot.setDisplay(this);
  m_runner.attach();
}

// The bonus information row.
void SlotPanelWidget::addBonusInfo() {
  addLabel(8, "ボーナスゲーム情報", 120, 120, 1800);
  m_apText2[0] = addTextBox("Text2(0)", "", 1800, 120, 495, 270, true);
  m_apText2[1] = addTextBox("Text2(1)", "", 2520, 120, 495, 270, true);
  for (std::size_t i = 0; i < m_apCheck3.size(); ++i) {
    auto* lamp = new QCheckBox(this);
    lamp->setObjectName(QStringLiteral("Check3(%1)").arg(i));
    showOnly(lamp);
    lamp->setGeometry(Twips::rect(kCheck3Left.at(i), 120, 255, 255));
    m_apCheck3.at(i) = lamp;
  }
}

// The bonus flags.
void SlotPanelWidget::addFlagBoxes() {
  m_pFrame1 = new QGroupBox(QStringLiteral("ボーナス"), this);
  styleAsFrame(m_pFrame1);
  m_pFrame1->setObjectName(QStringLiteral("Frame1"));
  m_pFrame1->setGeometry(Twips::rect(3120, 600, 3135, 495));
  m_apCheck1[1] = new QCheckBox(QStringLiteral("Big"), m_pFrame1);
  m_apCheck1[1]->setGeometry(Twips::rect(120, 180, 735, 255));
  m_apCheck1[0] = new QCheckBox(QStringLiteral("Reg"), m_pFrame1);
  m_apCheck1[0]->setGeometry(Twips::rect(1560, 180, 615, 255));
  for (int i = 0; i < 2; ++i) {
    QCheckBox* box = m_apCheck1.at(static_cast<std::size_t>(i));
    box->setObjectName(QStringLiteral("Check1(%1)").arg(i));
    connect(box, &QCheckBox::clicked, this, [this, i](bool ticked) {
      if (m_bFlagsKept) return;
      ErrorBoundary::guardHandler([&] { m_slot.clickCheck1(i, ticked); });
    });
  }
}

// Setting, skill-stop rate and hazushi.
void SlotPanelWidget::addStyleBoxes() {
  m_pSettingLabel = addLabel(6, "設定", 600, 720, 1320);
  m_pCombo1 = new QComboBox(this);
  m_pCombo1->setObjectName(QStringLiteral("Combo1"));
  m_pCombo1->setEditable(false);
  for (int item = 1; item <= 6; ++item) {
    m_pCombo1->addItem(QString::number(item));
  }
  m_pCombo1->setCurrentIndex(-1);
  m_pCombo1->setGeometry(Twips::rect(1320, 660, 1095, 300));
  connect(m_pCombo1, &QComboBox::activated, this, [this](int listIndex) {
    if (m_bSettingKept) return;
    ErrorBoundary::guardHandler([&] { m_slot.selectCombo1(listIndex); });
  });

  addLabel(2, "目押し率", 360, 1140, 1320);
  m_apText1[2] = addTextBox("Text1(2)", "100", 1320, 1080, 735, 270, false);
  // A rate above 100 plays as 100: the finished edit shows, and the machine keeps, the rate it
  // plays by, so that the box, the data window and the saved files say one figure.
  new EntryBinding(m_apText1[2], m_slot.Text1(2), EntryBinding::Shown::ByOwner,
                   EntryBinding::Commit::OnFinish,
                   [this] { return integerText(playedStopRate(m_slot.stopRate())); });

  m_pCheck2 = new QCheckBox(QStringLiteral("ハズシ"), this);
  m_pCheck2->setObjectName(QStringLiteral("Check2"));
  m_pCheck2->setGeometry(Twips::rect(360, 1560, 855, 255));
  connect(m_pCheck2, &QCheckBox::clicked, this,
          [this](bool ticked) { ErrorBoundary::guardHandler([&] { m_slot.setCheck2(ticked); }); });
  m_apText1[6] = addTextBox("Text1(6)", "20", 1320, 1560, 735, 270, false);
  new EntryBinding(m_apText1[6], m_slot.Text1(6), EntryBinding::Shown::ByOwner,
                   EntryBinding::Commit::OnFinish,
                   [this] { return integerText(m_slot.hazushiGames()); });
  addLabel(9, "ゲームまで", 2160, 1605, 3120);
}

// The role list: "なし" and, from setGain on, one button per role, in one exclusive group.
void SlotPanelWidget::addRoleList() {
  m_pFrame2 = new QGroupBox(QStringLiteral("役"), this);
  styleAsFrame(m_pFrame2);
  m_pFrame2->setObjectName(QStringLiteral("Frame2"));
  m_pFrame2->setGeometry(Twips::rect(3120, 1200, 3135, 3495));
  m_pOption1Group = new QButtonGroup(this);
  m_pOption1Group->setExclusive(true);
  auto* none = new QRadioButton(QStringLiteral("なし"), m_pFrame2);
  none->setObjectName(QStringLiteral("Option1(0)"));
  showOnly(none);
  none->setGeometry(Twips::rect(kOption1Left, kOption1Top, kOption1Width, kOption1Height));
  m_pOption1Group->addButton(none, 0);
  m_apOption1.push_back(none);
}

// The game buttons, disabled until the machine's Reset.
void SlotPanelWidget::addGameButtons() {
  addLabel(7, "ＰＬＡＹ", 120, 1920, 3120);
  const std::array<const char*, 3> commandCaptions = {"コイン投入", "抽選", "ドラム停止"};
  for (int i = 0; i < 3; ++i) {
    auto* button =
        new QPushButton(QString::fromUtf8(commandCaptions.at(static_cast<std::size_t>(i))), this);
    button->setObjectName(QStringLiteral("Command1(%1)").arg(i));
    button->setGeometry(Twips::rect(840, 2160 + 480 * i, 1215, 375));
    button->setEnabled(false);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, i] { press(i); });
    m_apCommand1.at(static_cast<std::size_t>(i)) = button;
  }
}

// Payouts, credit, symbol and the small-role counter.
void SlotPanelWidget::addPayoutBoxes() {
  addLabel(3, "払い出し", 360, 3840, 1800);
  m_apText1[3] = addTextBox("Text1(3)", "", 480, 4080, 975, 375, true);
  addLabel(5, "Bonus 払い出し", 1800, 3840, 3120);
  m_apText1[5] = addTextBox("Text1(5)", "", 1920, 4080, 975, 375, true);
  addLabel(0, "クレジット", 120, 4680, 1680);
  m_apText1[0] = addTextBox("Text1(0)", "0", 480, 4920, 975, 375, true);
  addLabel(1, "絵柄", 1680, 4680, 3240);
  m_apText1[1] = addTextBox("Text1(1)", "", 1920, 4920, 975, 375, true);
  m_pCounterLabel = addLabel(4, "子役カウンタ", 3240, 4800, 4440);
  m_apText1[4] = addTextBox("Text1(4)", "", 3240, 5040, 975, 270, true);
}

// The machine state: the player may click these, which changes only what they show.
void SlotPanelWidget::addStateButtons() {
  m_pFrame3 = new QGroupBox(QStringLiteral("状態"), this);
  styleAsFrame(m_pFrame3);
  m_pFrame3->setObjectName(QStringLiteral("Frame3"));
  m_pFrame3->setGeometry(Twips::rect(4440, 4800, 1815, 615));
  m_apOption2[0] = new QRadioButton(QStringLiteral("低"), m_pFrame3);
  m_apOption2[0]->setGeometry(Twips::rect(240, 240, 495, 255));
  m_apOption2[1] = new QRadioButton(QStringLiteral("高"), m_pFrame3);
  m_apOption2[1]->setGeometry(Twips::rect(960, 240, 495, 255));
  m_apOption2[0]->setObjectName(QStringLiteral("Option2(0)"));
  m_apOption2[1]->setObjectName(QStringLiteral("Option2(1)"));
  showOnly(m_apOption2[0]);
  showOnly(m_apOption2[1]);
}

SlotPanelWidget::~SlotPanelWidget() {
  m_slot.setDisplay(nullptr);
}

QLabel* SlotPanelWidget::addLabel(int index, const char* caption, int left, int top, int right) {
  auto* label = new CaptionLabel(QString::fromUtf8(caption),
                                 Twips::toPixelsX(right) - Twips::toPixelsX(left), this);
  label->setObjectName(QStringLiteral("Label1(%1)").arg(index));
  label->move(Twips::point(left, top));
  return label;
}

QLineEdit* SlotPanelWidget::addTextBox(const char* name, const char* text, int left, int top,
                                       int width, int height, bool readOnly) {
  QLineEdit* edit = readOnly ? new FittingLineEdit(QString::fromUtf8(text), this)
                             : new EntryLineEdit(QString::fromUtf8(text), this);
  edit->setObjectName(QString::fromUtf8(name));
  edit->setGeometry(Twips::rect(left, top, width, height));
  edit->setReadOnly(readOnly);
  if (readOnly) {
    // The player only reads it: the keyboard goes past it, to the buttons and the boxes to edit.
    edit->setFocusPolicy(Qt::NoFocus);
  }
  return edit;
}

// The machine was created before this widget, and may have played: show what it stands at,
// every box, lamp and button.
void SlotPanelWidget::showFromMachine() {
  for (int i = 0; i < static_cast<int>(m_apText1.size()); ++i) {
    showText1(i, m_slot.Text1Shown(i));
  }
  for (int i = 0; i < static_cast<int>(m_apText2.size()); ++i) {
    showText2(i, m_slot.Text2Shown(i));
  }
  for (int i = 0; i < 3; ++i) {
    enableCommand1(i, m_slot.Command1Enabled(i));
  }
  for (int i = 0; i < static_cast<int>(m_apCheck1.size()); ++i) {
    showCheck1(i, m_slot.Check1(i));
  }
  for (int i = 0; i < static_cast<int>(m_apCheck3.size()); ++i) {
    showCheck3(i, m_slot.Check3(i));
  }
  setCheckedQuietly(m_pCheck2, m_slot.Check2());
  selectCombo1(m_slot.Combo1ListIndex());
  selectOption1(m_slot.Option1Selected());
  selectOption2(m_slot.Option2Selected());
}

void SlotPanelWidget::setConcealment(const Concealment& concealment) {
  const bool setting = concealment.keeps(Kept::SettingBox);
  const bool counter = concealment.keeps(Kept::CounterBox);
  const bool state = concealment.keeps(Kept::StateButtons);
  const bool flags = concealment.keeps(Kept::FlagBoxes);
  if (setting == m_bSettingKept && counter == m_bCounterKept && state == m_bStateKept &&
      flags == m_bFlagsKept) {
    return;
  }
  m_bSettingKept = setting;
  m_bCounterKept = counter;
  m_bStateKept = state;
  m_bFlagsKept = flags;
  // Disabled, a control takes no click, no key and no place in the Tab chain; emptied, it shows
  // nothing. The frames go with their boxes, the captions greyed beside theirs.
  m_pCombo1->setEnabled(!setting);
  m_pSettingLabel->setEnabled(!setting);
  m_apText1[4]->setEnabled(!counter);
  m_pCounterLabel->setEnabled(!counter);
  m_pFrame3->setEnabled(!state);
  m_pFrame1->setEnabled(!flags);
  if (setting) m_pCombo1->setCurrentIndex(-1);
  if (counter) m_apText1[4]->setText(QString());
  if (flags) {
    for (QCheckBox* box : m_apCheck1) setCheckedQuietly(box, false);
  }
  if (state) {
    for (QRadioButton* button : m_apOption2) {
      button->setAutoExclusive(false);
      button->setChecked(false);
      button->setAutoExclusive(true);
    }
  }
  // What is shown again shows the machine as it stands.
  showFromMachine();
}

void SlotPanelWidget::showText1(int index, std::string_view text) {
  if (m_bCounterKept && index == 4) return;
  if (index >= 0 && index < static_cast<int>(m_apText1.size())) {
    if (m_bHolding) {
      m_held.text1.at(static_cast<std::size_t>(index)) = std::string(text);
      return;
    }
    setTextIfDifferent(m_apText1.at(static_cast<std::size_t>(index)), fromUtf8(text));
  }
}

void SlotPanelWidget::showText2(int index, std::string_view text) {
  if (index >= 0 && index < static_cast<int>(m_apText2.size())) {
    if (m_bHolding) {
      m_held.text2.at(static_cast<std::size_t>(index)) = std::string(text);
      return;
    }
    setTextIfDifferent(m_apText2.at(static_cast<std::size_t>(index)), fromUtf8(text));
  }
}

void SlotPanelWidget::showCheck1(int index, bool ticked) {
  if (m_bFlagsKept) return;
  if (index >= 0 && index < static_cast<int>(m_apCheck1.size())) {
    if (m_bHolding) {
      m_held.check1.at(static_cast<std::size_t>(index)) = ticked;
      return;
    }
    setCheckedQuietly(m_apCheck1.at(static_cast<std::size_t>(index)), ticked);
  }
}

void SlotPanelWidget::showCheck3(int index, bool ticked) {
  if (index >= 0 && index < static_cast<int>(m_apCheck3.size())) {
    if (m_bHolding) {
      m_held.check3.at(static_cast<std::size_t>(index)) = ticked;
      return;
    }
    setCheckedQuietly(m_apCheck3.at(static_cast<std::size_t>(index)), ticked);
  }
}

void SlotPanelWidget::enableCommand1(int index, bool enabled) {
  if (index < 0 || index >= static_cast<int>(m_apCommand1.size())) {
    return;
  }
  if (m_bHolding) {
    m_held.command1.at(static_cast<std::size_t>(index)) = enabled;
    return;
  }
  QPushButton* button = m_apCommand1.at(static_cast<std::size_t>(index));
  // A game button that had the focus hands it to the button the machine has just made live, so
  // that the player can go on pressing Space; the toolkit would pass it down the tab order.
  if (!enabled && button->window()->focusWidget() == button) {
    for (int live = 0; live < kCommandCount; ++live) {
      if (live != index && m_slot.Command1Enabled(live)) {
        QPushButton* next = m_apCommand1.at(static_cast<std::size_t>(live));
        next->setEnabled(true);
        next->setFocus(Qt::OtherFocusReason);
        break;
      }
    }
  }
  button->setEnabled(enabled);
}

void SlotPanelWidget::focusLiveCommand() {
  for (int i = 0; i < kCommandCount; ++i) {
    if (m_slot.Command1Enabled(i)) {
      m_apCommand1.at(static_cast<std::size_t>(i))->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}

void SlotPanelWidget::press(int index) {
  if (PlayHold::held()) {
    return;  // no game phase behind a box that holds play
  }
  // What the player has typed counts before the press reads it.
  EntryBinding::finishEdits();
  ErrorBoundary::guardHandler([&] { m_slot.Command1_Click(static_cast<std::int16_t>(index)); });
}

void SlotPanelWidget::addOption1(int index, std::string_view caption, float top, float left) {
  if (index <= 0) {
    return;
  }
  auto* button = new QRadioButton(fromUtf8(caption), m_pFrame2);
  button->setObjectName(QStringLiteral("Option1(%1)").arg(index));
  showOnly(button);
  button->setGeometry(Twips::rect(left, top, kOption1Width, kOption1Height));
  m_pOption1Group->addButton(button, index);
  if (static_cast<std::size_t>(index) >= m_apOption1.size()) {
    m_apOption1.resize(static_cast<std::size_t>(index) + 1, nullptr);
  }
  m_apOption1.at(static_cast<std::size_t>(index)) = button;
  button->show();
}

QRadioButton* SlotPanelWidget::option1(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= m_apOption1.size()) {
    return nullptr;
  }
  return m_apOption1.at(static_cast<std::size_t>(index));
}

void SlotPanelWidget::selectOption1(int index) {
  if (m_bHolding) {
    m_held.option1 = index;
    return;
  }
  selectInGroup(m_pOption1Group, index);
}

void SlotPanelWidget::selectOption2(int index) {
  if (m_bStateKept) return;
  if (m_bHolding) {
    m_held.option2 = index;
    return;
  }
  if (index >= 0 && index < static_cast<int>(m_apOption2.size())) {
    setCheckedQuietly(m_apOption2.at(static_cast<std::size_t>(index)), true);
    return;
  }
  for (QRadioButton* button : m_apOption2) {
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
  }
}

void SlotPanelWidget::selectCombo1(int listIndex) {
  if (m_bSettingKept) return;
  if (m_bHolding) {
    m_held.combo1 = listIndex;
    return;
  }
  if (m_pCombo1->currentIndex() != listIndex) {
    m_pCombo1->setCurrentIndex(listIndex >= 0 && listIndex < m_pCombo1->count() ? listIndex : -1);
  }
}

void SlotPanelWidget::hold(bool holding) {
  if (m_onHold) m_onHold(holding);
  m_bHolding = holding;
  if (!holding) showHeld();
}

void SlotPanelWidget::showHeld() {
  Held held = std::move(m_held);
  m_held = Held{};
  for (std::size_t i = 0; i < held.text1.size(); ++i) {
    if (held.text1[i]) showText1(static_cast<int>(i), *held.text1[i]);
  }
  for (std::size_t i = 0; i < held.text2.size(); ++i) {
    if (held.text2[i]) showText2(static_cast<int>(i), *held.text2[i]);
  }
  for (std::size_t i = 0; i < held.check1.size(); ++i) {
    if (held.check1[i]) showCheck1(static_cast<int>(i), *held.check1[i]);
  }
  for (std::size_t i = 0; i < held.check3.size(); ++i) {
    if (held.check3[i]) showCheck3(static_cast<int>(i), *held.check3[i]);
  }
  // The live button first, so that a button losing the focus finds it enabled.
  for (const bool enabled : {true, false}) {
    for (std::size_t i = 0; i < held.command1.size(); ++i) {
      if (held.command1[i] == enabled) enableCommand1(static_cast<int>(i), enabled);
    }
  }
  if (held.option1) selectOption1(*held.option1);
  if (held.option2) selectOption2(*held.option2);
  if (held.combo1) selectCombo1(*held.combo1);
}

}  // namespace pachislot
