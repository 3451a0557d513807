/*
 * Shows the findings of a configuration's data map in a list, with Continue and Cancel, before an
 * update goes ahead. review_data_map_before_update reads the map from the configuration directory
 * and builds the dialog only when there are findings; the constructor lays out the widgets and
 * names them through Set_Lang, set_map fills the list, and exec gives the answer.
 */
#include "map/data_map_review_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/window_header_widget.h"

namespace tessitor {

namespace {
// Indices into the text table: the title, the intro above the list, and each button's caption and
// tooltip, all read by Set_Lang.
constexpr int text_title = 1330, text_intro = 1331, text_continue = 1332, text_cancel = 1333,
              text_continue_hint = 1334, text_cancel_hint = 1335;
} // namespace

TFDataMapReview::TFDataMapReview(const TextTable &texts, QWidget *parent)
    : QDialog(parent), texts_(texts) {
  setObjectName("TFDataMapReview");
  auto *layout = new QVBoxLayout(this);
  L_Findings = new QLabel(this);
  L_Findings->setObjectName("L_Findings");
  L_Findings->setWordWrap(true);
  layout->addWidget(L_Findings);
  LB_Findings = new QListWidget(this);
  LB_Findings->setObjectName("LB_Findings");
  layout->addWidget(LB_Findings, 1);
  auto *buttons = new QHBoxLayout;
  Btn_Continue = make_layout_button(this, "Btn_Continue");
  Btn_Cancel = make_layout_button(this, "Btn_Cancel");
  buttons->addStretch();
  buttons->addWidget(Btn_Continue);
  buttons->addWidget(Btn_Cancel);
  layout->addLayout(buttons);
  connect(Btn_Continue, &QPushButton::clicked, this, &QDialog::accept);
  connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(640, 320);
  // Set_Lang comes last because it writes into L_Findings and both buttons, which must exist by
  // then.
  Set_Lang();
}

void TFDataMapReview::Set_Lang() {
  setWindowTitle(qtext(texts_, text_title));
  L_Findings->setText(qtext(texts_, text_intro));
  Btn_Continue->setText(qtext(texts_, text_continue));
  Btn_Continue->setToolTip(qtext(texts_, text_continue_hint));
  Btn_Cancel->setText(qtext(texts_, text_cancel));
  Btn_Cancel->setToolTip(qtext(texts_, text_cancel_hint));
}

// The list is cleared first, so a second call replaces the items rather than adding to them; one
// item per finding, in the map's order.
void TFDataMapReview::set_map(const DataMap &map) {
  LB_Findings->clear();
  for (const MapFinding &f : map.findings)
    LB_Findings->addItem(QString::fromStdString(f.message));
}

bool review_data_map_before_update(QWidget *parent, const TextTable &texts,
                                   const std::filesystem::path &config_dir) {
  // The images were just built from these documents, so the map reads them;
  // should it not, the build's own checks have spoken and the update goes on.
  DataMapOutcome m = read_data_map(config_dir, texts);
  // An unreadable map returns true just as an empty one does, so only a readable map with at least
  // one finding stops for the engineer.
  if (!m.ok || m.map.findings.empty())
    return true;
  TFDataMapReview dialog(texts, parent);
  dialog.set_map(m.map);
  // Anything but Continue, including closing the window, gives Rejected, and the update does not
  // go on.
  return dialog.exec() == QDialog::Accepted;
}

} // namespace tessitor
