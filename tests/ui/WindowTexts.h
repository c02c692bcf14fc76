// Every text the windows show, walked widget by widget: what a player reads (titles, captions,
// boxes, table cells, the charts' series and points, actions) and, walked whole, which controls
// are enabled and shown. The practice's tests compare such walks; the tool window_texts writes
// one of a scripted day, which a change that should show nothing new leaves byte for byte.
#pragma once

#include <QAbstractBarSeries>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStringList>
#include <QTabWidget>
#include <QTableWidget>
#include <QValueAxis>
#include <QXYSeries>

namespace pachislot::uitest {

// Texts only, or with the controls' state (enabled, shown) besides.
enum class Walk { Texts, Whole };

// Every text a widget shows or says of itself, and its children's, one line each, keyed by the
// object names on the way down (which are no text the player reads).
inline void collectTexts(const QWidget* widget, const QString& path, QStringList& out,
                         Walk walk = Walk::Texts) {
  const QString at = path + QLatin1Char('/') + widget->metaObject()->className() +
                     QLatin1Char(':') + widget->objectName();
  const auto add = [&](const char* what, const QString& text) {
    if (!text.isEmpty()) out << at + QLatin1Char(' ') + QString::fromUtf8(what) + '=' + text;
  };
  if (walk == Walk::Whole) {
    add("disabled", widget->isEnabled() ? QString() : QStringLiteral("1"));
    add("hidden", widget->isVisibleTo(widget->window()) ? QString() : QStringLiteral("1"));
  }
  add("title", widget->windowTitle());
  add("tooltip", widget->toolTip());
  add("status", widget->statusTip());
  add("whatsThis", widget->whatsThis());
  add("accessibleName", widget->accessibleName());
  add("accessibleDescription", widget->accessibleDescription());
  if (const auto* label = qobject_cast<const QLabel*>(widget)) add("text", label->text());
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
    add("text", button->text());
    add("checked", button->isChecked() ? QStringLiteral("1") : QString());
  }
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
    add("text", edit->text());
    add("placeholder", edit->placeholderText());
  }
  if (const auto* box = qobject_cast<const QComboBox*>(widget)) {
    add("current", box->currentText());
    add("index", QString::number(box->currentIndex()));
    if (walk == Walk::Whole) {
      for (int i = 0; i < box->count(); ++i) add("item", box->itemText(i));
    }
  }
  if (const auto* group = qobject_cast<const QGroupBox*>(widget)) add("title", group->title());
  if (const auto* tabs = qobject_cast<const QTabWidget*>(widget); tabs && walk == Walk::Whole) {
    for (int i = 0; i < tabs->count(); ++i) add("tab", tabs->tabText(i));
    add("currentTab", QString::number(tabs->currentIndex()));
  }
  if (const auto* table = qobject_cast<const QTableWidget*>(widget)) {
    for (int c = 0; c < table->columnCount(); ++c) {
      if (const QTableWidgetItem* header = table->horizontalHeaderItem(c)) {
        add("header", header->text());
        if (walk == Walk::Whole) add("headerTip", header->toolTip());
      }
      for (int r = 0; r < table->rowCount(); ++r) {
        if (const QTableWidgetItem* item = table->item(r, c)) {
          add(qPrintable(QStringLiteral("cell(%1,%2)").arg(r).arg(c)), item->text());
          add("cellTip", item->toolTip());
        }
      }
    }
  }
  if (const auto* view = qobject_cast<const QChartView*>(widget)) {
    const QChart* chart = view->chart();
    add("chart", chart->title());
    for (const QAbstractSeries* series : chart->series()) {
      add("series", series->name());
      if (const auto* bars = qobject_cast<const QAbstractBarSeries*>(series)) {
        for (const QBarSet* set : bars->barSets()) {
          if (walk == Walk::Whole) add("barSet", set->label());
          for (int i = 0; i < set->count(); ++i) add("bar", QString::number(set->at(i)));
        }
      }
      if (const auto* line = qobject_cast<const QXYSeries*>(series)) {
        add("points", QString::number(line->count()));
        for (const QPointF& point : line->points()) {
          add("point", QStringLiteral("%1,%2").arg(point.x()).arg(point.y(), 0, 'g', 17));
        }
      }
    }
    for (const QAbstractAxis* axis : chart->axes()) {
      add("axis", axis->titleText());
      if (auto* categories = qobject_cast<QBarCategoryAxis*>(const_cast<QAbstractAxis*>(axis))) {
        add("categories", categories->categories().join(QLatin1Char(',')));
      }
      if (const auto* values = qobject_cast<const QValueAxis*>(axis)) {
        add("range", QStringLiteral("%1..%2").arg(values->min()).arg(values->max()));
      }
    }
  }
  for (const QAction* action : widget->actions()) {
    add("action", action->text());
    add("actionTip", action->toolTip());
    if (walk == Walk::Whole) add("shortcut", action->shortcut().toString());
  }
  for (const QObject* child : widget->children()) {
    if (const auto* w = qobject_cast<const QWidget*>(child)) collectTexts(w, at, out, walk);
  }
}

// The times of day in a text, which are the clock's, as "<time>".
inline void maskTimes(QStringList& texts) {
  static const QRegularExpression time(QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d"));
  for (QString& text : texts) text.replace(time, QStringLiteral("<time>"));
}

// Every text of every window the program shows, the times of day aside, sorted.
inline QStringList everyText() {
  QStringList texts;
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible()) collectTexts(window, QString(), texts);
  }
  maskTimes(texts);
  texts.sort();
  return texts;
}

}  // namespace pachislot::uitest
