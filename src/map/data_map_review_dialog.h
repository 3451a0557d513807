// Step 5's look at the data map: before the update dialog, the findings of
// the configuration's data map (bytes read that nothing writes, bytes written
// twice, sizes that differ on the same bytes, requests nothing reads), with
// Continue and Cancel. The device accepts every finding; this only makes sure
// they are seen before it is updated.
#pragma once

#include <filesystem>

#include <QDialog>

#include "map/data_map.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace tessitor {

class TextTable;

class TFDataMapReview : public QDialog {
  Q_OBJECT
public:
  explicit TFDataMapReview(const TextTable &texts, QWidget *parent = nullptr);
  void set_map(const DataMap &map);
  void Set_Lang();

  QLabel *L_Findings = nullptr;
  QListWidget *LB_Findings = nullptr;
  QPushButton *Btn_Continue = nullptr;
  QPushButton *Btn_Cancel = nullptr;

private:
  const TextTable &texts_;
};

// Shows the review when the data map of the saved documents has findings;
// true when the update goes on (no findings, a map that cannot be read, or
// Continue).
bool review_data_map_before_update(QWidget *parent, const TextTable &texts,
                                   const std::filesystem::path &config_dir);

} // namespace tessitor
