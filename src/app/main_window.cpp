#include "app/main_window.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QUrl>

#include "app/about_dialog.h"
#include "app/configurations.h"
#include "app/new_project_dialog.h"
#include "app/open_conf_dialog.h"
#include "app/settings.h"
#include "app/soft_options_dialog.h"
#include "app/update_step.h"
#include "app/version_check.h"
#include "common/paths.h"
#include "common/product.h"
#include "grid/grid_table_widget.h"
#include "i18n/language_folders.h"
#include "map/data_map_review_dialog.h"
#include "map/data_map_window.h"
#include "mqtt/mqtt_set_topic_window.h"
#include "mqtt/topic_template_dialog.h"
#include "params/par_gen_window.h"
#include "snmp/request_document.h"
#include "snmp/snmp_manager_access_window.h"
#include "update/boot_dialog.h"
#include "update/last_update.h"
#include "update/operations_file.h"
#include "update/update_review_dialog.h"
#include "widgets/message_box_dialog.h"
#include "widgets/window_header_widget.h"

namespace tessitor {

namespace {
// The maker's site; the home page link carries the software code.
constexpr const char *maker_site = "www.veltrix.example";
constexpr int step_pitch = 44;
} // namespace

TFTessitoreFirmWare::TFTessitoreFirmWare(const std::filesystem::path &exe_dir, Messages &messages,
                                         QWidget *parent)
    : TFTessitoreFirmWare(portable_data_place(exe_dir), messages, parent) {}

TFTessitoreFirmWare::TFTessitoreFirmWare(const DataPlace &place, Messages &messages,
                                         QWidget *parent)
    : QWidget(parent), ws_(place), messages_(messages) {
  setObjectName("TFTessitoreFirmWare");
  FormCreate();
  create_windows();
}

TFTessitoreFirmWare::~TFTessitoreFirmWare() = default;

QPushButton *TFTessitoreFirmWare::step_button(const char *name, int left, int top) {
  auto *b = make_button(this, name, left, top, 170, 36);
  connect(b, &QPushButton::clicked, this, [this, b] { Btn_Click(b); });
  return b;
}

QPushButton *TFTessitoreFirmWare::icon_button(const char *name, int left,
                                              QStyle::StandardPixmap icon) {
  auto *b = make_button(this, name, left, 8, 50, 50);
  b->setIcon(style()->standardIcon(icon));
  b->setIconSize(QSize(32, 32));
  b->setFlat(true);
  // A flat button shows no focus of its own: a frame marks the one Tab
  // reached.
  b->setStyleSheet(
      QStringLiteral("QPushButton { border: 2px solid transparent; border-radius: 4px; }"
                     "QPushButton:hover { border-color: #c0c0c0; }"
                     "QPushButton:focus { border-color: #3d7dd6; }"));
  connect(b, &QPushButton::clicked, this, [this, b] { Btn_Click(b); });
  return b;
}

void TFTessitoreFirmWare::FormCreate() {
  // The table starts empty; it is filled once the language is known.
  ws_.Text_Table.entries().clear();

  // The window and its controls.
  setFixedSize(694, 440);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  if (const QScreen *screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  L_SW_Code = make_code_label(this);
  L_SW_Desc = make_label(this, "L_SW_Desc", 16, 42, true);
  Btn_Info = icon_button("Btn_Info", 516, QStyle::SP_MessageBoxInformation);
  Btn_Opz = icon_button("Btn_Opz", 574, QStyle::SP_FileDialogDetailedView);
  Btn_Close = icon_button("Btn_Close", 632, QStyle::SP_DialogCloseButton);
  // Between the header and the icon buttons, wrapped onto two lines when the
  // language makes the link long.
  LL_Update = make_label(this, "LL_Update", 250, 10, false);
  LL_Update->setGeometry(250, 10, 256, 48);
  LL_Update->setWordWrap(true);
  LL_Update->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LL_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  connect(LL_Update, &QLabel::linkActivated, this,
          [](const QString &url) { QDesktopServices::openUrl(QUrl(url)); });
  LL_Update->hide();
  L_Begin = make_label(this, "L_Begin", 16, 84, true);
  conf_frame = new QFrame(this);
  conf_frame->setObjectName("conf_frame");
  conf_frame->setFrameShape(QFrame::Box);
  conf_frame->setGeometry(80, 70, 348, 36);
  L_Name_Conf = make_label(this, "L_Name_Conf", 87, 75, false);
  L_Name_Conf_L2 = make_label(this, "L_Name_Conf_L2", 87, 88, true);
  static const char *const step_labels[] = {"L_Step_1", "L_Step_2", "L_Step_3", "L_Step_4",
                                            "L_Step_5"};
  for (int i = 0; i < 5; ++i)
    L_Step[static_cast<std::size_t>(i)] =
        make_label(this, step_labels[i], 16, 128 + step_pitch * i, true);
  Btn_New = step_button("Btn_New", 80, 112);
  Btn_Open = step_button("Btn_Open", 258, 112);
  Btn_Prm_Gen = step_button("Btn_Prm_Gen", 80, 112 + step_pitch);
  Btn_MQTT_Set_Topic = step_button("Btn_MQTT_Set_Topic", 80, 112 + 2 * step_pitch);
  Btn_SNMP_Manager_Access = step_button("Btn_SNMP_Manager_Access", 80, 112 + 3 * step_pitch);
  Btn_CreateBin = step_button("Btn_CreateBin", 80, 112 + 4 * step_pitch);
  // Not a step: a look at how the tables of steps 3 and 4 meet, beside them.
  Btn_Data_Map = step_button("Btn_Data_Map", 258, 112 + 3 * step_pitch);
  L_Veltrix = make_label(this, "L_Veltrix", 565, 128 + 4 * step_pitch, false);
  L_Veltrix->setText(QString("<a href=\"#\">%1</a>").arg(maker_site));
  L_Veltrix->adjustSize();
  L_Veltrix->setCursor(Qt::PointingHandCursor);
  connect(L_Veltrix, &QLabel::linkActivated, this, [this] { L_VeltrixClick(); });
  auto *line = new QFrame(this);
  line->setObjectName("line");
  line->setFrameShape(QFrame::HLine);
  line->setGeometry(10, 339, 674, 1);
  Timer_Update = new QTimer(this);
  Timer_Update->setObjectName("Timer_Update");
  Timer_Update->setInterval(60000);
  connect(Timer_Update, &QTimer::timeout, this, &TFTessitoreFirmWare::Timer_UpdateTimer);

  // Working folders (next to the executable, or the per-user folder).
  create_workspace_folders(ws_);

  // The remembered configuration, address, language and options.
  ws_.Project_Name.clear();
  ws_.Last_Read_Back = true;
  read_settings(ws_);

  // The update timer as the options say, and the product's names.
  enable_update_timer();
  setWindowTitle(QString::fromLatin1(Window_Title));
  L_SW_Code->setText(QString::fromLatin1(Software_Code));
  L_SW_Code->adjustSize();
  set_label_text(L_SW_Desc, QString::fromLatin1(Software_Desc));

  // Texts for the remembered language.
  Select_Language(ws_.Text_Table, ws_.language_dirs(), ws_.Language);
  use_qt_translation(ws_.Language);

  // The remembered configuration is active only while its folder exists;
  // its name is kept either way and saved again at exit. A hand-edited name
  // that climbs out of the projects folder never makes a folder elsewhere the
  // one the editors write into.
  std::error_code ec;
  if (is_configuration_folder_name(ws_.Project_Name) &&
      std::filesystem::is_directory(ws_.Projects_Dir / path_from_utf8(ws_.Project_Name), ec))
    ws_.Project_Dir = ws_.Projects_Dir / path_from_utf8(ws_.Project_Name);
  else
    ws_.Project_Dir.clear();

  // Captions in that language, the document paths of the active
  // configuration and an empty row clipboard.
  Set_Lang();
  Set_Files();
  ws_.Row_Clipboard.clear();
}

void TFTessitoreFirmWare::create_windows() {
  // Created once, in the order of the program's windows, and kept to the end.
  par_gen_ = new TFParGen(ws_, messages_, this);
  new_project_ = new TFNew_Project(ws_, messages_, this);
  open_conf_ = new TFOpenConf(ws_, this);
  about_ = new TFAbout(ws_.Text_Table, messages_, this);
  options_ = new TFSoftOptions(
      ws_, messages_, [this] { Change_Language(); }, this);
  topics_ = new TFMQTT_Set_Topic(ws_, messages_, this);
  boot_ = new TFBoot(ws_, messages_, this);
  requests_ = new TFSNMPManagerAccess(ws_, messages_, this);
  data_map_ = new TFDataMap(ws_, messages_, this);
  data_map_->Open_Row = [this](const MapRow &row) { open_row(row); };
}

void TFTessitoreFirmWare::set_elided_name(const QString &text) {
  // A long name is cut with an ellipsis inside its frame; the hint holds it
  // whole.
  int room = conf_frame->geometry().right() - L_Name_Conf_L2->x() - 4;
  QString shown = L_Name_Conf_L2->fontMetrics().elidedText(text, Qt::ElideMiddle, room);
  set_label_text(L_Name_Conf_L2, shown);
  L_Name_Conf_L2->setToolTip(shown == text ? QString() : text);
}

void TFTessitoreFirmWare::set_configuration_labels() {
  const TextTable &t = ws_.Text_Table;
  if (ws_.active()) {
    set_label_text(L_Name_Conf, qtext(t, 11));
    set_elided_name(QString::fromStdString(ws_.Project_Name));
  } else {
    set_label_text(L_Name_Conf, qtext(t, 9));
    set_elided_name(qtext(t, 10));
  }
}

void TFTessitoreFirmWare::Set_Lang() {
  const TextTable &t = ws_.Text_Table;
  set_label_text(L_Begin, qtext(t, 0));
  for (int i = 0; i < 5; ++i)
    set_label_text(L_Step[static_cast<std::size_t>(i)], qtext(t, 1 + i));
  Btn_Info->setToolTip(qtext(t, 12));
  Btn_Opz->setToolTip(qtext(t, 13));
  Btn_Close->setToolTip(qtext(t, 14));
  const struct {
    QPushButton *button;
    int caption, hint;
  } steps[] = {
      {Btn_New, 15, 22},
      {Btn_Open, 16, 23},
      {Btn_Prm_Gen, 20, 24},
      {Btn_MQTT_Set_Topic, 21, 25},
      {Btn_SNMP_Manager_Access, 64, 65},
      {Btn_CreateBin, 17, 26},
      {Btn_Data_Map, 1300, 1301},
  };
  for (const auto &s : steps) {
    s.button->setText(qtext(t, s.caption));
    s.button->setToolTip(qtext(t, s.hint));
  }
  set_configuration_labels();
}

// Every window that shows texts from the table takes them again here; a new
// window adds its line.
void TFTessitoreFirmWare::Change_Language() {
  Set_Lang();
  new_project_->Set_Lang();
  open_conf_->Set_Lang();
  options_->Set_Lang();
  boot_->Set_Lang();
  par_gen_->Set_Lang();
  topics_->Set_Lang();
  topics_->template_editor()->Set_Lang();
  requests_->Set_Lang();
  data_map_->Set_Lang();
  if (!LL_Update->isHidden())
    show_update_link();
}

void TFTessitoreFirmWare::Btn_Click(QPushButton *button) {
  if (button == Btn_New) {
    Create_New_Project();
  } else if (button == Btn_Open) {
    Open_Project();
  } else if (button == Btn_Close) {
    close();
  } else if (button == Btn_Info) {
    about_->exec();
  } else if (button == Btn_Opz) {
    if (options_->exec() == QDialog::Accepted) {
      Save_Setting();
      enable_update_timer();
    }
  } else if (!ws_.active()) {
    messages_.error(ws_.Text_Table[18]);
  } else if (button == Btn_Prm_Gen) {
    par_gen_->exec();
  } else if (button == Btn_MQTT_Set_Topic) {
    topics_->exec();
  } else if (button == Btn_SNMP_Manager_Access) {
    requests_->exec();
  } else if (button == Btn_CreateBin) {
    Update_Device();
  } else if (button == Btn_Data_Map) {
    data_map_->exec();
  }
}

void TFTessitoreFirmWare::open_row(const MapRow &row) {
  // The editor loads its document when shown; the row is selected once it
  // is on screen.
  if (row.table == MapTable::requests) {
    QTimer::singleShot(0, requests_,
                       [this, r = row.row] { requests_->table()->reveal_cell(r, rq_position); });
    requests_->exec();
  } else {
    QTimer::singleShot(
        0, topics_, [this, row] { topics_->show_row(row.table == MapTable::subscribe, row.row); });
    topics_->exec();
  }
}

void TFTessitoreFirmWare::Create_New_Project() {
  if (new_project_->exec() == QDialog::Accepted)
    set_configuration_labels();
}

void TFTessitoreFirmWare::Open_Project() {
  if (open_conf_->exec() != QDialog::Accepted)
    return;
  activate_configuration(ws_, open_conf_->Name_Conf());
  set_configuration_labels();
}

void TFTessitoreFirmWare::Update_Device() {
  UpdateStepRequest request;
  request.config_dir = ws_.Project_Dir;
  UpdateStepOutcome step = build_and_write_images(request, ws_.Text_Table);
  if (!step.ok()) {
    messages_.error(step.message);
    return;
  }
  // What the new images change on the device since the last update; on a
  // first update there is nothing to compare with and the update goes on.
  if (step.review.state != LastUpdateReview::State::no_copy) {
    TFUpdateReview review(ws_.Text_Table, this);
    review.set_review(step.review);
    if (review.exec() != QDialog::Accepted)
      return;
  }
  // The data map's findings are advice the device accepts; they are shown
  // here so they are seen before it is updated.
  if (!review_data_map_before_update(this, ws_.Text_Table, ws_.Project_Dir))
    return;
  // The update dialog checks that the device answers, writes the operations
  // file and starts the updater. Once the updater has sent the
  // configuration, these images are what the next review compares against.
  boot_->on_updater_ran = [this, &step](int option) {
    if (option == Update_Firmware)
      return;
    if (auto error = store_last_update(ws_.Project_Dir, step.images))
      messages_.warning(ws_.Text_Table[1244] + compose(*error, ws_.Text_Table));
  };
  boot_->Form_Type = 1;
  boot_->exec();
  boot_->on_updater_ran = nullptr;
}

void TFTessitoreFirmWare::Save_Setting() {
  // Losing the remembered configuration and options silently would surprise
  // the engineer at the next start.
  if (auto error = tessitor::Save_Setting(ws_))
    messages_.error(ws_.Text_Table[90] + compose(*error, ws_.Text_Table));
}

void TFTessitoreFirmWare::enable_update_timer() {
  if (ws_.Enable_Internet && ws_.Enable_Update)
    Timer_Update->start();
  else
    Timer_Update->stop();
}

void TFTessitoreFirmWare::show_update_link() {
  set_link(LL_Update, qtext(ws_.Text_Table, 19),
           QString::fromStdString(download_page_url(options_->version_server().toStdString())));
  LL_Update->setGeometry(250, 10, 256, 48);
  LL_Update->show();
}

void TFTessitoreFirmWare::Timer_UpdateTimer() {
  Timer_Update->stop();
  // The answer comes later, without holding up the window.
  options_->Check_Version([this](bool newer) {
    if (newer)
      show_update_link();
    else
      LL_Update->hide();
  });
  Timer_Update->setInterval(7200000);
  enable_update_timer();
}

void TFTessitoreFirmWare::L_VeltrixClick() {
  QDesktopServices::openUrl(
      QUrl(QString("http://%1/HOME/default.asp?frompg=%2").arg(maker_site, Software_Code)));
}

void TFTessitoreFirmWare::closeEvent(QCloseEvent *event) {
  Save_Setting();
  event->accept();
}

} // namespace tessitor
