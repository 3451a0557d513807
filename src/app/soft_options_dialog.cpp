/*
 * Builds a fixed-size options dialog with three tabs: language choice in pages of icon-and-name
 * slots, connection options with an online version check, and two software settings. A confirmed
 * language click loads the text table at once and re-captions the windows. The chosen language,
 * held in language_in_use_, and the check-box values reach the workspace only through OK. The
 * version check runs asynchronously through a QNetworkAccessManager owned by the dialog. The
 * counter showing_ lets an answer that arrives after the dialog was closed and reopened be
 * recognised as stale.
 */
#include "app/soft_options_dialog.h"

#include <algorithm>

#include <QDesktopServices>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>
#include <QTimer>
#include <QUrl>

#include "app/language_list.h"
#include "app/version_check.h"
#include "common/paths.h"
#include "i18n/language_folders.h"
#include "widgets/message_box_dialog.h"
#include "widgets/window_header_widget.h"

namespace tessitor {

namespace {
// Used both as the transfer timeout and as a hard abort timer on each version request.
constexpr int version_timeout_ms = 10000;
// A version answer is a few bytes; a server that sends more is not the
// version service.
constexpr qint64 version_answer_limit = 64 * 1024;
// Used to right-align the Next button and to centre the page caption inside the tab.
constexpr int tab_width = 493;
} // namespace

// Both the URL and the caption are HTML-escaped, so a stray & or < cannot break the anchor markup.
// adjustSize() then fits the label to the link.
void set_link(QLabel *label, const QString &text, const QString &url) {
  label->setText(QString("<a href=\"%1\" style=\"color:#0000FF;\">%2</a>")
                     .arg(url.toHtmlEscaped(), text.toHtmlEscaped()));
  label->adjustSize();
}

TFSoftOptions::TFSoftOptions(Workspace &ws, Messages &messages,
                             std::function<void()> change_language, QWidget *parent)
    : QDialog(parent), ws_(ws), messages_(messages), change_language_(std::move(change_language)),
      version_server_(QString::fromStdString(configured_version_server())) {
  setObjectName("TFSoftOptions");
  setFixedSize(509, 373);
  // Parented to the dialog, so its replies are children that the destructor can find with
  // findChildren.
  http_ = new QNetworkAccessManager(this);

  L_SW_Code = make_code_label(this);
  L_SW_Desc = make_label(this, "L_SW_Desc", 16, 42, true);

  tabs = new QTabWidget(this);
  tabs->setObjectName("tabs");
  tabs->setGeometry(8, 68, tab_width, 256);
  TS_Language = new QWidget;
  TS_Language->setObjectName("TS_Language");
  TS_Con_Options = new QWidget;
  TS_Con_Options->setObjectName("TS_Con_Options");
  TS_Soft_Settings = new QWidget;
  TS_Soft_Settings->setObjectName("TS_Soft_Settings");
  tabs->addTab(TS_Language, QString());
  tabs->addTab(TS_Con_Options, QString());
  tabs->addTab(TS_Soft_Settings, QString());

  // Language page: three slots in a left and three in a right column.
  L_Sel_Lang = make_label(TS_Language, "L_Sel_Lang", 10, 8, true);
  for (int k = 0; k < languages_per_page; ++k) {
    const int left = k < 3 ? 16 : 250;
    // For example, k=4 lies in the right column at x=250, top 34+56=90, and its name label sits at
    // (308, 106).
    const int top = 34 + 56 * (k % 3);
    const auto i = static_cast<std::size_t>(k);
    I_L[i] = new QLabel(TS_Language);
    I_L[i]->setObjectName(QString("I_L%1").arg(k + 1));
    I_L[i]->setGeometry(left, top, 48, 48);
    I_L[i]->setAlignment(Qt::AlignCenter);
    L_L[i] = make_label(TS_Language, "", left + 58, top + 16, false);
    L_L[i]->setObjectName(QString("L_L%1").arg(k + 1));
    // Both the icon and the name are watched, so clicking either one selects the slot in
    // eventFilter().
    for (QLabel *l : {I_L[i], L_L[i]})
      l->installEventFilter(this);
  }
  L_Page_Lang = make_label(TS_Language, "L_Page_Lang", 0, 202, false);
  Btn_Prev = make_button(TS_Language, "Btn_Prev", 10, 196, 100, 28);
  // Placed at 493-16-100=377, so it ends 16 pixels inside the tab's right edge.
  Btn_Next = make_button(TS_Language, "Btn_Next", tab_width - 16 - 100, 196, 100, 28);
  connect(Btn_Prev, &QPushButton::clicked, this, [this] { Btn_NextClick(false); });
  connect(Btn_Next, &QPushButton::clicked, this, [this] { Btn_NextClick(true); });

  // Connection page.
  CB_En_Con = new QCheckBox(TS_Con_Options);
  CB_En_Con->setObjectName("CB_En_Con");
  CB_En_Con->move(16, 16);
  CB_Update = new QCheckBox(TS_Con_Options);
  CB_Update->setObjectName("CB_Update");
  CB_Update->move(40, 44);
  Btn_Check_Update = make_button(TS_Con_Options, "Btn_Check_Update", 16, 82, 220, 30);
  L_Checking = make_label(TS_Con_Options, "L_Checking", 0, 89, false);
  // Shown only while a version check is running, by show_check_state().
  L_Checking->hide();
  LL_Check_Update = make_label(TS_Con_Options, "LL_Check_Update", 16, 124, false);
  LL_Check_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse |
                                           Qt::LinksAccessibleByKeyboard);
  connect(LL_Check_Update, &QLabel::linkActivated, this,
          [](const QString &url) { QDesktopServices::openUrl(QUrl(url)); });
  connect(Btn_Check_Update, &QPushButton::clicked, this, &TFSoftOptions::Btn_Check_UpdateClick);

  // Software settings page.
  CB_Soft_Set_Jump_Table = new QCheckBox(TS_Soft_Settings);
  CB_Soft_Set_Jump_Table->setObjectName("CB_Soft_Set_Jump_Table");
  CB_Soft_Set_Jump_Table->move(16, 16);
  CB_DoubleClick_Auto_Size = new QCheckBox(TS_Soft_Settings);
  CB_DoubleClick_Auto_Size->setObjectName("CB_DoubleClick_Auto_Size");
  CB_DoubleClick_Auto_Size->move(16, 44);
  for (QCheckBox *cb : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
    connect(cb, &QCheckBox::toggled, this, &TFSoftOptions::Update_CheckBox);

  // Bottom panel.
  Btn_OK = make_button(this, "Btn_OK", 509 - 8 - 2 * 96 - 6, 334, 96, 30);
  Btn_Cancel = make_button(this, "Btn_Cancel", 509 - 8 - 96, 334, 96, 30);
  connect(Btn_OK, &QPushButton::clicked, this, &TFSoftOptions::Btn_OKClick);
  connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

  // Holds the pending language shown on the page until OK writes it to the workspace.
  language_in_use_ = ws_.Language;
  Set_Lang();
  Update_CheckBox();
}

TFSoftOptions::~TFSoftOptions() {
  // A version request still under way must not report to windows that are
  // going away.
  for (QNetworkReply *reply : http_->findChildren<QNetworkReply *>()) {
    // Disconnected before the abort, because aborting emits finished, whose handler would call
    // back into this dialog.
    reply->disconnect();
    reply->abort();
  }
}

void TFSoftOptions::Set_Lang() {
  const TextTable &t = ws_.Text_Table;
  setWindowTitle(qtext(t, 300));
  set_label_text(L_SW_Desc, qtext(t, 301));
  tabs->setTabText(0, qtext(t, 302));
  tabs->setTabText(1, qtext(t, 303));
  tabs->setTabText(2, qtext(t, 319));
  // Pairs each button or check box with its text id, so one loop sets every caption.
  const struct {
    QAbstractButton *control;
    int text;
  } captions[] = {
      {Btn_Prev, 307},
      {Btn_Next, 308},
      {CB_En_Con, 309},
      {CB_Update, 310},
      {Btn_Check_Update, 311},
      {CB_Soft_Set_Jump_Table, 320},
      {CB_DoubleClick_Auto_Size, 321},
      {Btn_OK, 312},
      {Btn_Cancel, 313},
  };
  for (const auto &c : captions)
    c.control->setText(qtext(t, c.text));
  for (QCheckBox *cb : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
    cb->adjustSize();
  // The check button grows with a longer caption; the others have room.
  Btn_Check_Update->resize(std::max(220, Btn_Check_Update->sizeHint().width() + 16), 30);
  show_check_state();
  Update_Lang_Page();
}

void TFSoftOptions::showEvent(QShowEvent *event) {
  // Bumped at every showing. Btn_Check_UpdateClick() compares it to drop answers that belong to an
  // earlier showing.
  ++showing_;
  language_in_use_ = ws_.Language;
  Create_Lang_List();
  Update_CheckBox();
  check_state_ = CheckState::none;
  show_check_state();
  tabs->setCurrentWidget(TS_Language);
  CB_En_Con->setChecked(ws_.Enable_Internet);
  CB_Update->setChecked(ws_.Enable_Update);
  CB_Soft_Set_Jump_Table->setChecked(ws_.Jump_Field_Tables);
  CB_DoubleClick_Auto_Size->setChecked(ws_.Auto_Size_Columns);
  // Needed again after the checks are set, because setChecked emits no toggled signal when the
  // state does not change.
  Update_CheckBox();
  QDialog::showEvent(event);
}

void TFSoftOptions::Create_Lang_List() {
  // Rebuilt from the language folders at every showing, always starting back at page 1.
  SL_Languages = tessitor::Create_Lang_List(ws_.language_dirs());
  show_page_ = 1;
  Update_Lang_Page();
}

void TFSoftOptions::Update_Lang_Page() {
  const TextTable &t = ws_.Text_Table;
  const Lang_Page page = tessitor::Update_Lang_Page(SL_Languages, show_page_);
  set_label_text(L_Sel_Lang, qtext(t, 304) + QString::fromStdString(language_in_use_));
  set_label_text(L_Page_Lang, QString::fromStdString(page_caption(t, page)));
  // Centres the caption in the tab. For example, a caption 113 wide is placed at
  // x=(493-113)/2=190.
  L_Page_Lang->move((tab_width - L_Page_Lang->width()) / 2, L_Page_Lang->y());
  Btn_Prev->setVisible(page.prev_visible);
  Btn_Next->setVisible(page.next_visible);
  for (std::size_t k = 0; k < I_L.size(); ++k) {
    if (k >= page.names.size()) {
      // Slot 1 stays on the page even without a language, showing nothing.
      I_L[k]->clear();
      L_L[k]->clear();
      L_L[k]->unsetCursor();
      I_L[k]->setVisible(false);
      L_L[k]->setVisible(k == 0);
      continue;
    }
    const std::string &name = page.names[k];
    set_label_text(L_L[k], QString::fromStdString(name));
    L_L[k]->setCursor(Qt::PointingHandCursor);
    L_L[k]->show();
    // With no flag file, or one that fails to load, the icon is hidden and only the name stays
    // clickable.
    const auto flag = flag_picture(ws_.language_dirs(), name);
    QPixmap picture;
    if (flag)
      picture.load(QString::fromStdString(utf8_from_path(*flag)));
    if (picture.isNull()) {
      I_L[k]->clear();
      I_L[k]->hide();
    } else {
      // Fits the picture into 48x48 while keeping its aspect ratio.
      I_L[k]->setPixmap(picture.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
      I_L[k]->setCursor(Qt::PointingHandCursor);
      I_L[k]->show();
    }
  }
}

void TFSoftOptions::Btn_NextClick(bool forward) {
  // next_page() chooses the new page. Update_Lang_Page() then recomputes which of Prev and Next
  // are visible.
  show_page_ = next_page(SL_Languages, show_page_, forward);
  Update_Lang_Page();
}

bool TFSoftOptions::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
    for (std::size_t k = 0; k < I_L.size(); ++k)
      if (watched == I_L[k] || watched == L_L[k]) {
        // Slots are numbered from 1, so k=0 becomes slot 1.
        LangClick(static_cast<int>(k) + 1);
        return true;
      }
  }
  return QDialog::eventFilter(watched, event);
}

void TFSoftOptions::LangClick(int slot) {
  const auto name = slot_language(SL_Languages, show_page_, slot);
  if (!name) // the empty slot of an empty folder
    return;
  if (!messages_.ask_yes_no(language_question(ws_.Text_Table, language_in_use_, *name)))
    return;
  // A file that has gone since the list was made gives the English texts;
  // the selection then says so instead of naming a language not in effect.
  std::string chosen = *name;
  Select_Language(ws_.Text_Table, ws_.language_dirs(), chosen);
  language_in_use_ = chosen;
  // Switches Qt's own translations to the new language too.
  use_qt_translation(language_in_use_);
  // When a callback was supplied, it runs instead of this dialog's own Set_Lang().
  if (change_language_)
    change_language_();
  else
    Set_Lang();
  // Redrawn so that L_Sel_Lang names the language now in use.
  Update_Lang_Page();
}

void TFSoftOptions::Update_CheckBox() {
  // The enable states come from the free Update_CheckBox(), which uses only the two connection
  // checks.
  const Option_Checks c = tessitor::Update_CheckBox(CB_En_Con->isChecked(), CB_Update->isChecked());
  CB_Update->setEnabled(c.update_enabled);
  Btn_Check_Update->setEnabled(c.check_enabled);
}

void TFSoftOptions::show_link(QLabel *label, int text) {
  set_link(label, qtext(ws_.Text_Table, text),
           QString::fromStdString(download_page_url(version_server_.toStdString())));
}

void TFSoftOptions::show_check_state() {
  const TextTable &t = ws_.Text_Table;
  // While checking, only "Checking..." shows. After an answer, only the link or the text shows. In
  // the none state, neither shows.
  L_Checking->setVisible(check_state_ == CheckState::checking);
  if (check_state_ == CheckState::checking) {
    set_label_text(L_Checking, qtext(t, 1471));
    // Placed 10 pixels right of the button, so it follows the button when a longer caption widens
    // it.
    L_Checking->move(Btn_Check_Update->geometry().right() + 10, L_Checking->y());
  }
  LL_Check_Update->setVisible(check_state_ == CheckState::newer ||
                              check_state_ == CheckState::not_newer);
  if (check_state_ == CheckState::newer)
    show_link(LL_Check_Update, 314);
  else if (check_state_ == CheckState::not_newer)
    set_label_text(LL_Check_Update, qtext(t, 315));
}

void TFSoftOptions::Btn_Check_UpdateClick() {
  // The button stays off, "Checking..." beside it and the cursor busy until
  // the answer is in, at most ten seconds; the window keeps working meanwhile.
  Btn_Check_Update->setEnabled(false);
  check_state_ = CheckState::checking;
  show_check_state();
  setCursor(Qt::BusyCursor);
  // A snapshot of the counter, compared in the callback to tell whether the dialog was reshown
  // meanwhile.
  const unsigned showing = showing_;
  Check_Version([this, showing](bool newer) {
    // The cursor and the button are restored even for a stale answer. Only the result display is
    // skipped.
    unsetCursor();
    // Re-enables the check button according to the current checks rather than unconditionally.
    Update_CheckBox();
    if (showing != showing_)
      return;
    check_state_ = newer ? CheckState::newer : CheckState::not_newer;
    show_check_state();
  });
}

void TFSoftOptions::Check_Version(std::function<void(bool)> done) {
  QNetworkRequest request(
      QUrl(QString::fromStdString(version_request_url(version_server_.toStdString()))));
  request.setRawHeader("Accept", Version_Accept);
  request.setHeader(QNetworkRequest::UserAgentHeader, QString("Tessitor/%1").arg(Software_Version));
  // HTTP/2 is turned off for this request.
  request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  request.setTransferTimeout(version_timeout_ms);
  QNetworkReply *reply = http_->get(request);
  // Parented to the reply, so the timer dies with it. This aborts after ten seconds in total,
  // whereas the transfer timeout fires only after ten seconds without data.
  QTimer::singleShot(version_timeout_ms, reply, [reply] { reply->abort(); });
  connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
    // Stops a reply as soon as more than 64 KiB have arrived.
    if (received > version_answer_limit)
      reply->abort();
  });
  connect(reply, &QNetworkReply::finished, this, [reply, done = std::move(done)] {
    // Deferred deletion, since the reply is still emitting this very signal.
    reply->deleteLater();
    std::string answer;
    // On any error, an abort included, answer stays empty and done still runs, so the caller
    // always gets its callback.
    if (reply->error() == QNetworkReply::NoError)
      answer = reply->readAll().toStdString();
    done(is_newer_version(answer));
  });
}

void TFSoftOptions::Btn_OKClick() {
  // The language and the four flags reach the workspace only here. Cancel leaves them as they
  // were.
  ws_.Language = language_in_use_;
  ws_.Enable_Internet = CB_En_Con->isChecked();
  ws_.Enable_Update = CB_Update->isChecked(); // also while it is disabled
  ws_.Jump_Field_Tables = CB_Soft_Set_Jump_Table->isChecked();
  ws_.Auto_Size_Columns = CB_DoubleClick_Auto_Size->isChecked();
  accept();
}

} // namespace tessitor
