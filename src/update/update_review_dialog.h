// "Changes since the last update": before the device is updated, what the
// new images change against the copy of the last update, with Continue and
// Cancel.
#pragma once

#include <filesystem>
#include <vector>

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "i18n/text_table.h"
#include "image/image_builder.h"
#include "update/last_update.h"

namespace tessitor {

class ReviewLinesModel;

class TFUpdateReview : public QDialog {
  Q_OBJECT
public:
  explicit TFUpdateReview(const TextTable &texts, QWidget *parent = nullptr);
  ~TFUpdateReview() override;

  // Shows the changes of the review, or the one line of identical images.
  void set_review(const LastUpdateReview &review);
  void Set_Lang();

  QLabel *L_SW_Code = nullptr;
  QLabel *L_SW_Desc = nullptr;
  QLabel *L_Identical = nullptr;
  QTableView *ACG_Review = nullptr;
  QPushButton *Btn_Continue = nullptr;
  QPushButton *Btn_Cancel = nullptr;

protected:
  void showEvent(QShowEvent *event) override;

private:
  const TextTable &texts_;
  ReviewLinesModel *model_ = nullptr;
};

// The review step of the update: compares the images about to be sent with
// the copy of the last update and, when there is one, shows the review
// window. True when the update goes on (no copy, or Continue).
bool review_changes_before_update(QWidget *parent, const TextTable &texts,
                                  const std::filesystem::path &config_dir,
                                  const BuiltImages &images);

} // namespace tessitor
