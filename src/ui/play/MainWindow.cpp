#include "ui/play/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QString>
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

#include "analysis/DayEstimate.h"
#include "runtime/Text.h"
#include "ui/data/DataWindow.h"
#include "ui/play/LampShape.h"
#include "ui/play/RecordWindow.h"
#include "ui/play/SlotPanelWidget.h"
#include "ui/widgets/CaptionLabel.h"
#include "ui/widgets/EditableComboBox.h"
#include "ui/widgets/EntryBinding.h"
#include "ui/widgets/EntryLineEdit.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/FittingLineEdit.h"
#include "ui/widgets/PlayHold.h"
#include "ui/widgets/Twips.h"
#include "ui/widgets/Utf8Text.h"
#include "ui/widgets/WindowPlacement.h"

namespace pachislot {

namespace {

constexpr std::uint32_t kBlack = 0x00000000u;

// The window's icon: the three lamps over a dark machine.
QIcon machineIcon() {
  QPixmap pixmap(32, 32);
  pixmap.fill(QColor(40, 40, 48));
  QPainter painter(&pixmap);
  painter.fillRect(2, 4, 9, 8, LampShape::fromBgr(kYellow));
  painter.fillRect(11, 4, 10, 8, LampShape::fromBgr(kRed));
  painter.fillRect(21, 4, 9, 8, LampShape::fromBgr(kYellow));
  painter.fillRect(4, 16, 24, 12, QColor(230, 230, 230));
  painter.setPen(QColor(200, 0, 0));
  painter.drawText(QRect(4, 16, 24, 12), Qt::AlignCenter, QStringLiteral("777"));
  return QIcon(pixmap);
}

// The day must be there, and keep its data for the data window.
std::unique_ptr<Day> checkedDay(std::unique_ptr<Day> day) {
  if (day == nullptr || day->data() == nullptr) {
    throw std::invalid_argument("the main window shows a day that keeps its data");
  }
  return day;
}

}  // namespace

MainWindow::MainWindow(std::unique_ptr<Day> day, DataWindow::AnalysisFunction analysis,
                       QWidget* parent)
    : QWidget(parent), m_pDay(checkedDay(std::move(day))) {
  Tarnis& tarnis = m_pDay->tarnis();
  setObjectName(QStringLiteral("Tarnis"));
  setWindowTitle(QStringLiteral("メイン"));
  setWindowIcon(machineIcon());
  resize(Twips::size(kWidthTwips, kHeightTwips));

  // The three bonus lamps across the top, in their resting colours.
  auto* left = new LampShape(kDarkYellow, kBlack, this);
  left->setObjectName(QStringLiteral("Shape1(0)"));
  left->setGeometry(Twips::rect(0, 0, 2175, 375));
  auto* middle = new LampShape(kDarkRed, kBlack, this);
  middle->setObjectName(QStringLiteral("Shape2"));
  middle->setGeometry(Twips::rect(2160, 0, 2535, 375));
  auto* right = new LampShape(kDarkYellow, kBlack, this);
  right->setObjectName(QStringLiteral("Shape1(1)"));
  right->setGeometry(Twips::rect(4680, 0, 2175, 375));
  m_apLamps.at(static_cast<std::size_t>(Lamp::Shape1Left)) = left;
  m_apLamps.at(static_cast<std::size_t>(Lamp::Shape1Right)) = right;
  m_apLamps.at(static_cast<std::size_t>(Lamp::Shape2)) = middle;

  // The machine.
  m_pPanel = new SlotPanelWidget(m_pDay->slot(), this);
  m_pPanel->setGeometry(Twips::rect(120, 480, 6615, 5415));

  // Money, medals, statistics and balance.
  addLabel(0, "お金", 120, 6240, 720);
  m_apText1[0] = addTextBox(0, 720, 6120, 800, 375);
  addLabel(2, "総ゲーム数", 2400, 6240, 3480);
  m_apText1[2] = addTextBox(2, 3480, 6120, 615, 375);
  addLabel(3, "ハマリ数", 4200, 6240, 4920);
  m_apText1[3] = addTextBox(3, 4920, 6120, 615, 375);
  addLabel(10, "平均獲得枚数", 5640, 6360, kWidthTwips);
  addLabel(1, "持ち玉", 120, 6720, 720);
  m_apText1[1] = addTextBox(1, 720, 6600, 800, 375);
  addLabel(4, "Ｂｉｇ回数", 2400, 6720, 3480);
  m_apText1[4] = addTextBox(4, 3480, 6600, 615, 375);
  addLabel(5, "出現率", 4200, 6720, 4920);
  m_apText1[5] = addTextBox(5, 4920, 6600, 615, 375);
  m_apText1[8] = addTextBox(8, 5640, 6600, 615, 375);
  addLabel(9, "枚", 6360, 6720, kWidthTwips);
  addLabel(11, "収支", 120, 7200, 720);
  m_apText1[10] = addTextBox(10, 720, 7080, 800, 375);
  addLabel(6, "Ｒｅｇ回数", 2400, 7200, 3480);
  m_apText1[6] = addTextBox(6, 3480, 7080, 615, 375);
  addLabel(7, "出現率", 4200, 7200, 4920);
  m_apText1[7] = addTextBox(7, 4920, 7080, 615, 375);
  m_apText1[9] = addTextBox(9, 5640, 7080, 615, 375);
  addLabel(8, "枚", 6360, 7200, kWidthTwips);

  // The exchange rate: typing goes to Combo1's change handler at every key, a pick from the list
  // to its click.
  m_pCombo1 = new EditableComboBox({QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
                                    QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10")},
                                   this);
  m_pCombo1->setObjectName(QStringLiteral("Combo1"));
  m_pCombo1->setGeometry(Twips::rect(720, 7560, 750, 300));
  new EntryBinding(m_pCombo1->lineEdit(), tarnis.Combo1, EntryBinding::Shown::ByBinding,
                   EntryBinding::Commit::AtOnce);
  m_pCombo1->setPickHandler([this](int listIndex) {
    ErrorBoundary::guardHandler([&] { m_pDay->tarnis().pickCombo1(listIndex); });
  });
  addLabel(12, "枚交換", 1560, 7680, 2400);

  // Auto play: the limit in total games and the start/stop button.
  addLabel(13, "自動プレイ", 2400, 7680, 3480);
  m_pText2 = new EntryLineEdit(QString(), this);
  m_pText2->setObjectName(QStringLiteral("Text2"));
  m_pText2->setGeometry(Twips::rect(3480, 7560, 615, 375));
  new EntryBinding(m_pText2, tarnis.Text2, EntryBinding::Shown::ByBinding,
                   EntryBinding::Commit::OnFinish,
                   [this] { return integerText(m_pDay->tarnis().autoGames()); });
  m_pCommand2 = new QPushButton(fromUtf8(tarnis.command2Caption()), this);
  m_pCommand2->setObjectName(QStringLiteral("Command2"));
  m_pCommand2->setGeometry(Twips::rect(4200, 7560, 735, 375));
  m_pCommand2->setAutoDefault(false);
  connect(m_pCommand2, &QPushButton::clicked, this, [this] {
    if (PlayHold::held()) {
      return;
    }
    // A limit typed just before counts for the auto play the press starts.
    EntryBinding::finishEdits();
    ErrorBoundary::guardHandler([this] { m_pDay->tarnis().Command2_Click(); });
  });

  // The pace of auto play, beside the auto-play button.
  m_pSpeed = new QComboBox(this);
  m_pSpeed->setObjectName(QStringLiteral("SpeedCombo"));
  for (const AutoSpeed speed : kAutoSpeeds) {
    m_pSpeed->addItem(fromUtf8(autoSpeedCaption(speed)));
  }
  m_pSpeed->setGeometry(Twips::rect(5040, 7560, 855, 300));
  m_pSpeed->setToolTip(QStringLiteral("自動プレイの速さ"));
  connect(m_pSpeed, &QComboBox::activated, this, [this](int listIndex) {
    if (listIndex >= 0 && listIndex < static_cast<int>(kAutoSpeeds.size())) {
      setAutoSpeed(kAutoSpeeds.at(static_cast<std::size_t>(listIndex)));
    }
  });
  m_pPanel->setHoldHandler([this](bool hold) { holdBoxes(hold); });

  // Practice at reading the setting, in the free corner beside the speed box: there only once the
  // program gives its work (setPracticeHandlers). Each item also has a key of its own in every
  // window.
  m_pPractice = new QPushButton(QStringLiteral("練習"), this);
  m_pPractice->setObjectName(QStringLiteral("Practice"));
  m_pPractice->setGeometry(Twips::rect(5985, 7560, 750, 375));
  m_pPractice->setAutoDefault(false);
  auto* menu = new QMenu(m_pPractice);
  menu->setObjectName(QStringLiteral("PracticeMenu"));
  const auto addItem = [this, menu](const char* caption, QKeySequence key,
                                    std::function<void()> PracticeHandlers::*work) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setShortcut(key);
    action->setShortcutContext(Qt::ApplicationShortcut);
    connect(action, &QAction::triggered, this, [this, work] {
      if (PlayHold::held() || !(m_practice.*work)) return;
      EntryBinding::finishEdits();
      ErrorBoundary::guardHandler([&] { (m_practice.*work)(); });
    });
    addAction(action);  // its key works while the menu is closed
    return action;
  };
  m_pHideSetting = addItem("設定を伏せて打つ…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H),
                           &PracticeHandlers::hideSetting);
  m_pGuess = addItem("答え合わせ…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A),
                     &PracticeHandlers::guess);
  menu->addSeparator();
  m_pPracticeRecord = addItem("練習の記録…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R),
                              &PracticeHandlers::record);
  m_pPractice->setMenu(menu);
  m_pGuess->setEnabled(false);
  m_pPractice->hide();
  for (QAction* action : {m_pHideSetting, m_pGuess, m_pPracticeRecord}) action->setVisible(false);

  // The hall and a hall's sitting, each there only once the program gives its work: ホール in the
  // bottom row's free left corner, 離れる in the practice's place (a sitting has no practice).
  const auto addCornerButton = [this](const char* name, const char* caption, const char* tip,
                                      std::function<void()> MainWindow::*work) {
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    button->setObjectName(QString::fromUtf8(name));
    button->setToolTip(QString::fromUtf8(tip));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, work] {
      if (PlayHold::held() || !(this->*work)) return;
      EntryBinding::finishEdits();
      // Once the press is over: the work may take this window down.
      QTimer::singleShot(0, this, [this, work] {
        if (this->*work) ErrorBoundary::guardHandler([&] { (this->*work)(); });
      });
    });
    button->hide();
    return button;
  };
  m_pHall = addCornerButton("Hall", "ホール", "ホールで台を選んで打つ", &MainWindow::m_onHall);
  m_pHall->setGeometry(Twips::rect(60, 7560, 660, 375));
  m_pLeave = addCornerButton("Leave", "離れる", "台を離れてホールに戻る", &MainWindow::m_onLeave);
  m_pLeave->setGeometry(Twips::rect(5985, 7560, 750, 375));

  // The record window, a top-level window of its own, opened by Form_Load.
  m_pRecordWindow = std::make_unique<RecordWindow>(m_pDay->scoreGraph());

  // The data window, a third top-level window, fed with the day as the machine plays it. The
  // machine tells it the skill-stop rate and hazushi it plays by whenever it takes new ones.
  m_pDataWindow = std::make_unique<DataWindow>(*m_pDay->data(), m_pDay->slot(),
                                               m_pDay->scoreGraph().ScoreGrid1);
  m_pDay->slot().setPlayStyleListener(m_pDataWindow.get());
  m_pDataWindow->setMachine(m_pDay->machine());
  m_pDataWindow->setPlayedDay(*m_pDay);
  m_pDataWindow->setEstimator(&analysis::dayPosterior);
  if (!analysis) {
    // A copy of the description goes to the worker, which may still run after the day is gone.
    analysis = [machine = m_pDay->machine()](int stopRate, std::optional<int> hazushi) {
      return analysis::settingRows(machine, stopRate, hazushi);
    };
  }
  m_pDataWindow->setAnalysis(std::move(analysis));

  tarnis.setDisplay(this);

  // The lamp tick, from creation to the end of the program.
  connect(&m_lampTimer, &QTimer::timeout, this,
          [this] { ErrorBoundary::guardHandler([this] { m_pDay->tarnis().Timer1_Timer(); }); });
  m_lampTimer.start(kLampIntervalMs);
}

MainWindow::~MainWindow() {
  if (m_pDay != nullptr) takeDownWidgets();
}

void MainWindow::takeDownWidgets() {
  m_lampTimer.stop();
  m_pDay->tarnis().setDisplay(nullptr);
  m_pDay->slot().setPlayStyleListener(nullptr);
  // The widgets go before the day, whose machine, boxes, record grid and data they show.
  m_pDataWindow.reset();
  m_pRecordWindow.reset();
  delete m_pPanel;
  m_pPanel = nullptr;
  delete m_pText2;
  m_pText2 = nullptr;
  delete m_pCombo1;
  m_pCombo1 = nullptr;
}

std::unique_ptr<Day> MainWindow::releaseDay() {
  if (m_pDay == nullptr) throw std::logic_error("the main window has handed its day back");
  hide();
  takeDownWidgets();
  return std::move(m_pDay);
}

void MainWindow::setPracticeHandlers(PracticeHandlers handlers) {
  m_practice = std::move(handlers);
  const bool given = m_practice.hideSetting || m_practice.guess || m_practice.record;
  m_pPractice->setVisible(given);
  for (QAction* action : {m_pHideSetting, m_pGuess, m_pPracticeRecord}) action->setVisible(given);
}

void MainWindow::setHallHandler(std::function<void()> handler) {
  m_onHall = std::move(handler);
  m_pHall->setVisible(static_cast<bool>(m_onHall));
}

void MainWindow::setLeaveHandler(std::function<void()> handler) {
  m_onLeave = std::move(handler);
  m_pLeave->setVisible(static_cast<bool>(m_onLeave));
}

void MainWindow::setConcealment(const Concealment& concealment) {
  m_concealment = concealment;
  m_pDay->slot().setBonusDrawsConcealed(concealment.keeps(Kept::BonusDraws));
  m_pPanel->setConcealment(concealment);
  m_pRecordWindow->setCounterConcealed(concealment.keeps(Kept::RecordCounter));
  m_pDataWindow->setConcealment(concealment);
  m_pGuess->setEnabled(concealment.setting);
}

void MainWindow::addLabel(int index, const char* caption, int left, int top, int right) {
  auto* label = new CaptionLabel(QString::fromUtf8(caption),
                                 Twips::toPixelsX(right) - Twips::toPixelsX(left), this);
  label->setObjectName(QStringLiteral("Label1(%1)").arg(index));
  label->move(Twips::point(left, top));
  label->lower();
}

QLineEdit* MainWindow::addTextBox(int index, int left, int top, int width, int height) {
  auto* edit = new FittingLineEdit(QString(), this);
  edit->setObjectName(QStringLiteral("Text1(%1)").arg(index));
  edit->setGeometry(Twips::rect(left, top, width, height));
  edit->setReadOnly(true);
  // The player only reads it: the keyboard goes past it, to the buttons and the boxes to edit.
  edit->setFocusPolicy(Qt::NoFocus);
  return edit;
}

void MainWindow::load() {
  if (m_bLoaded) {
    return;
  }
  m_bLoaded = true;
  placeWindows();
  ErrorBoundary::guardHandler([this] { m_pDay->start(); });
  // The window opens with the keyboard on the live game button: Space plays.
  m_pPanel->focusLiveCommand();
  if (!ErrorBoundary::current().ending()) {
    m_pDataWindow->show();
  }
}

void MainWindow::placeWindows() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    return;
  }
  const WindowSizes sizes{size(), m_pRecordWindow->size(), RecordWindow::kLeastSize,
                          m_pDataWindow->wideLeast(), m_pDataWindow->minimumSize()};
  const auto places = WindowPlacement::arrange(screen->availableGeometry(), sizes);
  if (!places) {
    return;  // no room for all three: the system places them
  }
  move(places->main);
  m_pRecordWindow->move(places->record);
  m_pRecordWindow->resize(places->recordSize);
  m_pDataWindow->move(places->data);
  m_pDataWindow->resize(places->dataSize);
}

void MainWindow::setVisible(bool visible) {
  if (visible && !m_bLoaded) {
    load();
  }
  QWidget::setVisible(visible);
}

void MainWindow::setAutoSpeed(AutoSpeed speed) {
  m_speed = speed;
  const auto listIndex = static_cast<int>(std::find(kAutoSpeeds.begin(), kAutoSpeeds.end(), speed) -
                                          kAutoSpeeds.begin());
  if (m_pSpeed->currentIndex() != listIndex) {
    m_pSpeed->setCurrentIndex(listIndex);
  }
  m_pPanel->setAutoSpeed(speed);
}

void MainWindow::holdBoxes(bool hold) {
  m_bHoldingBoxes = hold;
  if (hold) {
    return;
  }
  for (std::size_t i = 0; i < m_heldText1.size(); ++i) {
    if (m_heldText1[i]) {
      setText1Now(static_cast<int>(i), fromUtf8(*m_heldText1[i]));
      m_heldText1[i].reset();
    }
  }
}

void MainWindow::showText1(int index, std::string_view text) {
  if (index < 0 || index >= static_cast<int>(m_apText1.size())) {
    return;
  }
  if (m_bHoldingBoxes) {
    m_heldText1.at(static_cast<std::size_t>(index)) = std::string(text);
    return;
  }
  setText1Now(index, fromUtf8(text));
}

void MainWindow::setText1Now(int index, const QString& shown) {
  QLineEdit* edit = m_apText1.at(static_cast<std::size_t>(index));
  if (edit->text() != shown) {
    edit->setText(shown);  // the box fits it, with the whole of it as its tooltip
  }
}

void MainWindow::showCommand2Caption(std::string_view caption) {
  m_pCommand2->setText(fromUtf8(caption));
}

void MainWindow::showLampColor(Lamp lamp, std::uint32_t colour) {
  const auto index = static_cast<std::size_t>(lamp);
  if (index < m_apLamps.size()) {
    m_apLamps.at(index)->setBackColor(colour);
  }
}

// Form_Unload: the program ends at once (unless the close guard keeps it open). Nothing more of
// the game runs, and the record window goes with the program without its close request.
void MainWindow::closeEvent(QCloseEvent* event) {
  if (m_onClose) {
    // A hall's sitting: the hall decides, once this event is over.
    event->ignore();
    QTimer::singleShot(0, this, [this] { ErrorBoundary::guardHandler([this] { m_onClose(); }); });
    return;
  }
  if (m_closeGuard && !ErrorBoundary::current().ending() && !m_closeGuard()) {
    event->ignore();  // the player chose to go on
    return;
  }
  event->accept();
  m_lampTimer.stop();
  if (m_pRecordWindow) {
    m_pRecordWindow->hide();
  }
  if (m_pDataWindow) {
    m_pDataWindow->hide();
  }
  ErrorBoundary::current().endProgram(0);
}

}  // namespace pachislot
