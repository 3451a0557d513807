/*
 * Shows the review of changes against the last update in a modal dialog.
 * review_changes_before_update compares the images and skips the dialog when no copy exists.
 * Otherwise it fills a TFUpdateReview through set_review and runs it: Continue accepts, Cancel
 * rejects. ReviewLinesModel feeds the table view from the flat ReviewLine list without an item per
 * cell. Set_Lang retitles the widgets and tells the model to refresh its column titles.
 */
#include "update/update_review_dialog.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "widgets/window_header_widget.h"

namespace tessitor {

// The review lines as a table; a full diff of two large images has tens of
// thousands of lines, so no item per cell.
class ReviewLinesModel : public QAbstractTableModel {
public:
  explicit ReviewLinesModel(const TextTable &texts, QObject *parent)
      : QAbstractTableModel(parent), texts_(texts) {}

  // A reset replaces all rows at once, so the view drops its selection and rereads the row count.
  void set_lines(std::vector<ReviewLine> lines) {
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
  }
  // Called after a language change so the view rereads every column title from the text table.
  void titles_changed() { emit headerDataChanged(Qt::Horizontal, 0, columnCount({}) - 1); }

  int rowCount(const QModelIndex &parent) const override {
    // A flat table: only the invisible root has rows, so no row has children.
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
  }
  int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : 5; }
  QVariant data(const QModelIndex &index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid())
      return {};
    const ReviewLine &l = lines_[static_cast<std::size_t>(index.row())];
    // The cell order matches ReviewLine's fields and the header texts 1226 to 1230; columnCount
    // must stay five for this array.
    const std::string *cells[] = {&l.file, &l.offset, &l.field, &l.old_value, &l.new_value};
    return QString::fromStdString(*cells[index.column()]);
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole)
      return {};
    if (orientation == Qt::Vertical)
      return section + 1;
    return qtext(texts_, 1226 + section);
  }

private:
  // Held by reference, so the TextTable must outlive the model and the dialog.
  const TextTable &texts_;
  std::vector<ReviewLine> lines_;
};

TFUpdateReview::TFUpdateReview(const TextTable &texts, QWidget *parent)
    : QDialog(parent), texts_(texts) {
  setObjectName("TFUpdateReview");
  auto *layout = new QVBoxLayout(this);
  L_SW_Code = make_code_label(this);
  L_SW_Desc = make_label(this, "L_SW_Desc", 16, 42, true);
  layout->addWidget(L_SW_Code);
  layout->addWidget(L_SW_Desc);

  L_Identical = new QLabel(this);
  L_Identical->setObjectName("L_Identical");
  L_Identical->setWordWrap(true);
  layout->addWidget(L_Identical);

  ACG_Review = new QTableView(this);
  ACG_Review->setObjectName("ACG_Review");
  // The model must exist before Set_Lang runs at the end of the constructor, because Set_Lang
  // calls titles_changed.
  model_ = new ReviewLinesModel(texts_, this);
  ACG_Review->setModel(model_);
  ACG_Review->setSelectionBehavior(QAbstractItemView::SelectRows);
  ACG_Review->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ACG_Review->setWordWrap(false);
  ACG_Review->verticalHeader()->setDefaultSectionSize(ACG_Review->fontMetrics().height() + 6);
  ACG_Review->horizontalHeader()->setStretchLastSection(true);
  // Tab goes on to the buttons; the arrows move within the table.
  ACG_Review->setTabKeyNavigation(false);
  layout->addWidget(ACG_Review, 1);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  Btn_Continue = make_layout_button(this, "Btn_Continue");
  Btn_Cancel = make_layout_button(this, "Btn_Cancel");
  buttons->addWidget(Btn_Continue);
  buttons->addWidget(Btn_Cancel);
  layout->addLayout(buttons);
  // Nothing here takes Enter for itself: it continues, as the focused
  // Continue says (on a focused Cancel it cancels).
  Btn_Cancel->setAutoDefault(true);
  Btn_Continue->setAutoDefault(true);
  Btn_Continue->setDefault(true);
  connect(Btn_Continue, &QPushButton::clicked, this, &QDialog::accept);
  connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  Set_Lang();
}

TFUpdateReview::~TFUpdateReview() = default;

void TFUpdateReview::Set_Lang() {
  setWindowTitle(qtext(texts_, 1220));
  set_label_text(L_SW_Desc, qtext(texts_, 1220));
  L_Identical->setText(qtext(texts_, 1225));
  Btn_Continue->setText(qtext(texts_, 1221));
  Btn_Continue->setToolTip(qtext(texts_, 1223));
  Btn_Cancel->setText(qtext(texts_, 1222));
  Btn_Cancel->setToolTip(qtext(texts_, 1224));
  model_->titles_changed();
}

void TFUpdateReview::set_review(const LastUpdateReview &review) {
  // no_copy also counts as identical here and shows the label; review_changes_before_update never
  // passes that state.
  const bool identical = review.state != LastUpdateReview::State::changed;
  model_->set_lines(identical ? std::vector<ReviewLine>{} : review_lines(review, texts_));
  L_Identical->setVisible(identical);
  ACG_Review->setVisible(!identical);
  if (identical) {
    // Clearing the minimum size lets the window shrink if an earlier review had made it larger.
    setMinimumSize(0, 0);
    resize(460, 160);
  } else {
    ACG_Review->resizeColumnsToContents();
    for (int c = 0; c < model_->columnCount({}); ++c)
      ACG_Review->setColumnWidth(c, std::min(ACG_Review->columnWidth(c), 320));
    resize(900, 480);
  }
}

void TFUpdateReview::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // Focus as if reached by the keyboard, so the style draws its frame: the
  // engineer sees at once which button Enter presses.
  setAttribute(Qt::WA_KeyboardFocusChange);
  // Focus is set after the base showEvent, once the window is actually shown.
  Btn_Continue->setFocus(Qt::TabFocusReason);
}

bool review_changes_before_update(QWidget *parent, const TextTable &texts,
                                  const std::filesystem::path &config_dir,
                                  const BuiltImages &images) {
  const LastUpdateReview review = compare_with_last_update(config_dir, images, texts);
  // On the first update there is nothing to compare against, so the update goes on without the
  // dialog.
  if (review.state == LastUpdateReview::State::no_copy)
    return true;
  TFUpdateReview dialog(texts, parent);
  dialog.set_review(review);
  // Closing the window counts as a rejection, the same as Cancel.
  return dialog.exec() == QDialog::Accepted;
}

} // namespace tessitor
