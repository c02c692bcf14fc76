#include "ui/widgets/EditableComboBox.h"

#include <QAbstractListModel>
#include <QListView>

#include "ui/widgets/FittingLineEdit.h"

namespace pachislot {

namespace {

// The combo box's rows: row 0 for a text that is no entry, then the entries. Row 0 reads as the
// text part's text at any moment, so that making it current never rewrites the text part; no
// view shows it (it is hidden from the list), so its changing text needs no signal.
class EntryRows final : public QAbstractListModel {
 public:
  EntryRows(const QStringList& entries, const QLineEdit& textPart, QObject* parent)
      : QAbstractListModel(parent), m_entries(entries), m_textPart(textPart) {}

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size()) + 1;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) {
      return {};
    }
    return index.row() == 0 ? m_textPart.text() : m_entries.value(index.row() - 1);
  }

  // Row 0 can be neither picked nor reached by the arrow keys, which skip disabled rows.
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid() || index.row() == 0) {
      return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  }

 private:
  const QStringList& m_entries;
  const QLineEdit& m_textPart;
};

}  // namespace

EditableComboBox::EditableComboBox(const QStringList& entries, QWidget* parent)
    : QComboBox(parent), m_entries(entries), m_pText(new FittingLineEdit()) {
  setLineEdit(m_pText);  // makes the box editable and gives it the text part
  setModel(new EntryRows(m_entries, *m_pText, this));
  setInsertPolicy(QComboBox::NoInsert);
  // No completion: a completed text would show a value that was never typed ("1" showing "10").
  setCompleter(nullptr);
  if (auto* list = qobject_cast<QListView*>(view())) {
    list->setRowHidden(0, true);
  }
  connect(m_pText, &QLineEdit::textChanged, this, [this] { followText(); });
  connect(this, &QComboBox::activated, this, [this](int row) {
    if (row >= 1 && m_onPick) {
      m_onPick(row - 1);
    }
  });
  followText();
}

void EditableComboBox::followText() {
  const int row = static_cast<int>(m_entries.indexOf(m_pText->text())) + 1;  // 0: no entry
  if (currentIndex() != row) {
    setCurrentIndex(row);  // the row's text is the text part's: the text part is left as it is
  }
}

}  // namespace pachislot
