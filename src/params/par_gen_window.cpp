#include "params/par_gen_window.h"

#include "live/broker_probe.h"
#include "live/live_check_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QValidator>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <utility>

#include "common/collapsible_panel_widget.h"
#include "common/window_header_widget.h"
#include "params/certificate_selection.h"
#include "params/par_gen_validation.h"

namespace tessitor {

namespace {

constexpr int client_width = 460;
constexpr int header_strip = 69;
constexpr int button_strip = 40;
constexpr int value_left = 191;
constexpr int value_width = 238;
constexpr int field_height = 21;
constexpr int check_height = 17;
constexpr int byte_lefts[4] = {191, 252, 313, 374};
constexpr int dot_lefts[3] = {247, 308, 369};

// Limits what the user types (length in UTF-16 units, digits only) without
// touching a text the program sets, so a longer or non-numeric value read
// from the document is shown and saved whole. An edit is refused only when it
// makes the text longer than the limit or adds a non-digit.
class TypingLimit : public QValidator {
public:
  TypingLimit(int limit, bool digits_only, QLineEdit *edit)
      : QValidator(edit), limit_(limit), digits_only_(digits_only) {
    connect(edit, &QLineEdit::textChanged, this, [this](const QString &t) { previous_ = t; });
  }
  void accept_program_text(const QString &text) { previous_ = text; }

  State validate(QString &input, int &) const override {
    if (limit_ >= 0 && input.size() > limit_ && input.size() > previous_.size())
      return Invalid;
    if (digits_only_ && non_digits(input) > non_digits(previous_))
      return Invalid;
    return Acceptable;
  }

private:
  static qsizetype non_digits(const QString &s) {
    qsizetype n = 0;
    for (QChar c : s)
      if (c < u'0' || c > u'9')
        ++n;
    return n;
  }
  int limit_;
  bool digits_only_;
  QString previous_;
};

QString q(const std::string &s) {
  return QString::fromStdString(s);
}

std::filesystem::path to_path(const QString &s) {
  QByteArray utf8 = s.toUtf8();
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t *>(utf8.constData()), utf8.size()));
}

QString from_path(const std::filesystem::path &p) {
  std::u8string s = p.u8string();
  return QString::fromUtf8(reinterpret_cast<const char *>(s.data()),
                           static_cast<qsizetype>(s.size()));
}

QString byte_name(const char *fields, int i) {
  return QString::fromLatin1(fields) + QString::number(i);
}

} // namespace

template <class T> T *TFParGen::control(const char *name) const {
  return qobject_cast<T *>(controls_.value(QString::fromLatin1(name)));
}

TFParGen::TFParGen(Workspace &ws, Messages &messages, QWidget *parent)
    : EditorDialog(ws.Text_Table, messages, parent), ws_(ws), messages_(messages) {
  setObjectName("TFParGen");
  Choose_Certificate_File = [this](const QString &initial_dir) {
    return QFileDialog::getOpenFileName(this, QString(), initial_dir,
                                        QStringLiteral("Any Files (*)"));
  };
  FormCreate();
}

// ---------------------------------------------------------------- creation

CollapsiblePanelWidget *TFParGen::add_panel(const char *name) {
  auto *p = new CollapsiblePanelWidget(CPG_content);
  p->setObjectName(name);
  panels_.push_back(p);
  return p;
}

QLabel *TFParGen::add_label(QWidget *body, const char *name, int top, int caption_text) {
  auto *l = new QLabel(body);
  l->setObjectName(name);
  l->move(14, top);
  controls_.insert(name, l);
  if (caption_text >= 0)
    captions_.push_back({l, caption_text});
  return l;
}

QLineEdit *TFParGen::add_edit(QWidget *body, const char *name, int left, int top, int width,
                              int hint_text) {
  auto *e = new QLineEdit(body);
  e->setObjectName(name);
  e->setGeometry(left, top, width, field_height);
  // The built-in limit of 32767 would cut a long stored value.
  e->setMaxLength(INT_MAX);
  controls_.insert(name, e);
  if (hint_text >= 0)
    hints_.push_back({e, hint_text});
  connect(e, &QLineEdit::textChanged, this, [this, e] { On_Change(e); });
  return e;
}

QComboBox *TFParGen::add_combo(QWidget *body, const char *name, int top, int hint_text,
                               const QStringList &fixed_entries) {
  auto *c = new QComboBox(body);
  c->setObjectName(name);
  c->setEditable(false);
  c->setGeometry(value_left, top, value_width, field_height);
  c->addItems(fixed_entries);
  controls_.insert(name, c);
  if (hint_text >= 0)
    hints_.push_back({c, hint_text});
  connect(c, &QComboBox::currentIndexChanged, this, [this, c] { On_Change(c); });
  return c;
}

QCheckBox *TFParGen::add_check(QWidget *body, const char *name, int left, int top, int width,
                               int caption_text, int hint_text) {
  auto *b = new QCheckBox(body);
  b->setObjectName(name);
  b->setGeometry(left, top, width, check_height);
  controls_.insert(name, b);
  captions_.push_back({b, caption_text});
  if (hint_text >= 0)
    hints_.push_back({b, hint_text});
  connect(b, &QCheckBox::toggled, this, [this, b] { On_Click(b); });
  return b;
}

void TFParGen::edit_row(QWidget *body, const char *label, const char *edit, int top,
                        int caption_text, int hint_text, int limit, bool digits) {
  Row r;
  r.caption = add_label(body, label, top, caption_text);
  QLineEdit *e = add_edit(body, edit, value_left, top - 3, value_width, hint_text);
  if (limit >= 0 || digits)
    e->setValidator(new TypingLimit(limit, digits, e));
  r.values.push_back({e, 3});
  rows_.insert(label, r);
}

void TFParGen::combo_row(QWidget *body, const char *label, const char *combo, int top,
                         int caption_text, int hint_text, const QStringList &fixed_entries) {
  Row r;
  r.caption = add_label(body, label, top, caption_text);
  r.values.push_back({add_combo(body, combo, top - 3, hint_text, fixed_entries), 3});
  rows_.insert(label, r);
}

void TFParGen::check_row(QWidget *body, const char *check, int top, int caption_text, int hint_text,
                         int left, int width) {
  Row r;
  r.caption = add_check(body, check, left, top, width, caption_text, hint_text);
  rows_.insert(check, r);
}

void TFParGen::address_row(QWidget *body, const char *caption, const char *fields, int top,
                           int caption_text, int first_hint, int check_hint, int value_offset) {
  Row r;
  if (check_hint >= 0)
    r.caption = add_check(body, caption, 14, top, 175, caption_text, check_hint);
  else
    r.caption = add_label(body, caption, top, caption_text);
  for (int i = 0; i < 4; ++i) {
    QByteArray name = byte_name(fields, i + 1).toLatin1();
    QLineEdit *e =
        add_edit(body, name.constData(), byte_lefts[i], top - value_offset, 55, first_hint + i);
    e->installEventFilter(this);
    next_byte_.insert(e, nullptr);
    r.values.push_back({e, value_offset});
  }
  for (int i = 0; i < 3; ++i) {
    auto *dot = new QLabel(QStringLiteral("."), body);
    dot->move(dot_lefts[i], top);
    r.dots.push_back(dot);
  }
  rows_.insert(caption, r);
}

void TFParGen::certificate_row(QWidget *body, const char *label, const char *edit,
                               const char *button, int top, int caption_text, int hint_text,
                               int value_offset) {
  Row r;
  r.caption = add_label(body, label, top, caption_text);
  r.values.push_back(
      {add_edit(body, edit, value_left, top - value_offset, 211, hint_text), value_offset});
  auto *b = make_button(body, button, 406, top - value_offset, 23, 23);
  b->setText(QStringLiteral("..."));
  controls_.insert(button, b);
  connect(b, &QPushButton::clicked, this, [this, b] { Btn_OnCertificate(b); });
  r.values.push_back({b, value_offset});
  rows_.insert(label, r);
}

void TFParGen::FormCreate() {
  QFont f(QStringLiteral("Verdana"));
  f.setPixelSize(11);
  setFont(f);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);

  P_Header = new QWidget(this);
  P_Header->setObjectName("P_Header");
  L_SW_Code = make_code_label(P_Header);
  L_SW_Code->setText(QString::fromLatin1(Workspace::Software_Code));
  L_SW_Desc = make_label(P_Header, "L_SW_Desc", 16, 42, true);
  L_SW_Desc->setStyleSheet("color: #808080;");

  P_Buttons = new QWidget(this);
  P_Buttons->setObjectName("P_Buttons");
  Btn_OK = make_button(P_Buttons, "Btn_OK", 215, 6, 110, 28);
  Btn_Cancel = make_button(P_Buttons, "Btn_Cancel", 333, 6, 110, 28);
  connect(Btn_OK, &QPushButton::clicked, this, &TFParGen::Btn_OKClick);
  connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  set_ok_button(Btn_OK);

  CPG = new QScrollArea(this);
  CPG->setObjectName("CPG");
  CPG->setFrameShape(QFrame::NoFrame);
  CPG->setWidgetResizable(true);
  CPG->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  CPG->verticalScrollBar()->setSingleStep(28);
  CPG->verticalScrollBar()->setTracking(true);
  CPG_content = new QWidget;
  CPG_content->setObjectName("CPG_content");
  auto *stack = new QVBoxLayout(CPG_content);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(0);

  const QStringList auth = {"None", "PAP", "CHAP", "PAP or CHAP"};

  // 1. Select device
  QWidget *b = add_panel("CP_Select_Device")->body();
  {
    QStringList entries;
    for (const auto &e : connection_type_entries())
      entries << q(e);
    combo_row(b, "L_Select_Device_Device", "CB_Select_Device_Device", 12, 4248, 4249, entries);
  }

  // 2. Ethernet connection
  b = add_panel("CP_Ethernet_Connection")->body();
  edit_row(b, "L_EthConn_Device_Name", "E_EthConn_Device_Name", 12, 4251, 4252, 31);
  check_row(b, "CB_EthConn_En_DHCP_Cable", 40, 4253, 4254);
  check_row(b, "CB_EthConn_En_DHCP_WiFi", 68, 4255, 4256);
  check_row(b, "CB_EthConn_Enable_DNS", 96, 4257, 4258);
  address_row(b, "L_EthConn_Primary_DNS", "E_EthConn_Pri_DNS_IP", 124, 4263, 4259);
  address_row(b, "L_EthConn_Secondary_DNS", "E_EthConn_Sec_DNS_IP", 152, 4264, 4265);

  // 3. SNMP manager
  b = add_panel("CP_SNMP_Manager")->body();
  address_row(b, "L_SNMP_Manager_IP", "E_SNMP_Manager_IP", 12, 2044, 2045);
  address_row(b, "L_SNMP_Manager_SM", "E_SNMP_Manager_SM", 40, 2049, 2050);
  address_row(b, "CB_SNMP_Manager_GAT", "E_SNMP_Manager_GAT", 68, 2054, 2056, 2055);
  edit_row(b, "L_SNMP_Manager_NameStation", "E_SNMP_Manager_NameStation", 96, 2060, -1, 15);

  // 4. MQTT
  CollapsiblePanelWidget *mqtt = add_panel("CP_MQTT");
  b = mqtt->body();
  edit_row(b, "L_MQTT_Server", "E_MQTT_Server", 12, 429, 430);
  edit_row(b, "L_MQTT_Server_Port", "E_MQTT_Server_Port", 40, 431, 432);
  edit_row(b, "L_MQTT_Client_ID", "E_MQTT_Client_ID", 68, 433, 434);
  edit_row(b, "L_MQTT_Keep_Alive", "E_MQTT_Keep_Alive", 96, 435, 436);
  check_row(b, "CB_MQTT_Clean_Session", 124, 437, 438);
  check_row(b, "CB_MQTT_WillFlag", 152, 439, 440);
  edit_row(b, "L_MQTT_Will_TopicName", "E_MQTT_Will_TopicName", 180, 441, 442);
  edit_row(b, "L_MQTT_Will_Message", "E_MQTT_Will_Message", 208, 443, 444);
  check_row(b, "CB_MQTT_Will_Retained", 236, 445, 446);
  combo_row(b, "L_MQTT_Will_QoS", "CB_MQTT_Will_QoS", 264, 447, 448, {"0", "1", "2"});
  check_row(b, "CB_MQTT_PublishTopicConnection", 292, 4226, 4227);
  edit_row(b, "L_MQTT_Connection_TopicName", "E_MQTT_Connection_TopicName", 320, 4228, 4229);
  edit_row(b, "L_MQTT_Connection_Message", "E_MQTT_Connection_Message", 348, 4230, 4231);
  check_row(b, "CB_MQTT_Connection_Retained", 376, 4232, 4233);
  edit_row(b, "L_MQTT_Username", "E_MQTT_Username", 404, 449, 450);
  edit_row(b, "L_MQTT_Password", "E_MQTT_Password", 432, 451, 452);
  check_row(b, "CB_MQTT_Single_Subsribe_for_Topics", 460, 4269, 4270);
  Btn_MQTT_Test = make_button(b, "Btn_MQTT_Test", 191, 485, 238, 26);
  controls_.insert("Btn_MQTT_Test", Btn_MQTT_Test);
  connect(Btn_MQTT_Test, &QPushButton::clicked, this, &TFParGen::Btn_MQTT_TestClick);
  // Kept for other converter models: loaded and saved, never shown here.
  edit_row(b, "L_MQTT_ASync_Send_Time", "E_MQTT_ASync_Send_Time", 488, 453, 454);
  edit_row(b, "L_MQTT_TopicDALIAns", "E_MQTT_TopicDALIAns", 516, 4234, 4235);
  check_row(b, "CB_MQTT_Enable_ReProgram", 544, 4236, 4237);
  edit_row(b, "L_MQTT_Reprogram_Topic", "E_MQTT_Reprogram_Topic", 572, 4238, 4239);
  edit_row(b, "L_MQTT_Reproram_Value", "E_MQTT_Reproram_Value", 600, 4240, 4241);
  connect(mqtt, &CollapsiblePanelWidget::expanded_changed, this, [this](bool expanded) {
    if (expanded)
      Move_GroupBoxs();
  });

  // 5. Ethernet
  b = add_panel("CP_Ethernet")->body();
  address_row(b, "L_Ethernet_IP", "E_Ethernet_IP", 12, 456, 457);
  address_row(b, "L_Ethernet_SM", "E_Ethernet_SM", 40, 461, 462);
  address_row(b, "CB_Ethernet_En_GAT", "E_Ethernet_GAT", 68, 466, 468, 467);

  // 6. TLS
  b = add_panel("CP_TLS")->body();
  check_row(b, "CB_TLS_Enable", 12, 555, 556);
  check_row(b, "CB_TLS_En_Server_Auth", 40, 557, 558);
  certificate_row(b, "L_TLS_Server_Cert", "E_TLS_Server_Cert", "Btn_TLS_Server_Cert", 68, 559, 560,
                  5);
  check_row(b, "CB_TLS_En_Client_Auth", 96, 561, 562);
  certificate_row(b, "L_TLS_CA_Cert", "E_TLS_CA_Cert", "Btn_TLS_CA_Cert", 124, 5246, 5247, 3);
  certificate_row(b, "L_TLS_Client_Cert", "E_TLS_Client_Cert", "Btn_TLS_Client_Cert", 152, 563, 564,
                  3);
  certificate_row(b, "L_TLS_Client_Cert_Key", "E_TLS_Client_Cert_Key", "Btn_TLS_Client_Cert_Key",
                  180, 565, 566, 3);
  edit_row(b, "L_TLS_Client_Cert_Key_Pass", "E_TLS_Client_Cert_Key_Pass", 208, 567, 568);

  // 7. NTP
  b = add_panel("CP_NTP")->body();
  edit_row(b, "L_NTP_Server_URL", "E_NTP_Server_URL", 12, 570, 571);
  edit_row(b, "L_NTP_Poll_Time", "E_NTP_Poll_Time", 40, 572, 573);

  // 8. Wi-Fi (rows placed by role in the re-layout)
  b = add_panel("CP_WiFi2")->body();
  combo_row(b, "L_WiFi2_Type", "CB_WiFi2_Type", 12, 5101, 5102);
  {
    Row title;
    title.caption = add_label(b, "L_WiFi2_IP1", 40, 5105);
    QFont bold = title.caption->font();
    bold.setBold(true);
    title.caption->setFont(bold);
    rows_.insert("L_WiFi2_IP1", title);
    title.caption = add_label(b, "L_WiFi2_IP2", 152, 5122);
    title.caption->setFont(bold);
    rows_.insert("L_WiFi2_IP2", title);
  }
  address_row(b, "L_WiFi2_IP1_IP", "E_WiFi2_IP1_IP", 68, 5106, 5107);
  address_row(b, "L_WiFi2_IP1_SM", "E_WiFi2_IP1_SM", 96, 5111, 5112);
  address_row(b, "CB_WiFi2_IP1_En_GAT", "E_WiFi2_IP1_GAT", 124, 5116, 5118, 5117, 2);
  address_row(b, "L_WiFi2_IP2_IP", "E_WiFi2_IP2_IP", 180, 5123, 5124);
  address_row(b, "L_WiFi2_IP2_SM", "E_WiFi2_IP2_SM", 208, 5128, 5129);
  address_row(b, "CB_WiFi2_IP2_En_GAT", "E_WiFi2_IP2_GAT", 236, 5133, 5135, 5134, 2);
  edit_row(b, "L_WiFi2_SSID", "E_WiFi2_SSID", 264, 5139, 5140);
  edit_row(b, "L_WiFi2_Password", "E_WiFi2_Password", 292, 5141, 5142);
  combo_row(b, "L_WiFi2_Secure_Type", "CB_WiFi2_Secure_Type", 320, 5143, 5144);
  check_row(b, "CB_WiFi2_En_DHCP", 348, 5149, 5150);
  address_row(b, "L_WiFi2_DHCP_First_IP", "E_WiFi2_DHCP_First_IP", 376, 5151, 5152);
  address_row(b, "L_WiFi2_DHCP_SM", "E_WiFi2_DHCP_SM", 404, 5156, 5157);
  edit_row(b, "L_WiFi2_Lease_Time", "E_WiFi2_Lease_Time", 432, 5161, 5162);
  {
    QStringList clients;
    for (int i = 1; i <= 10; ++i)
      clients << QString::number(i);
    combo_row(b, "L_WiFi2_Max_Client", "CB_WiFi2_Max_Client", 460, 5163, 5164, clients);
  }
  combo_row(b, "L_WiFi2_Channel", "CB_WiFi2_Channel", 488, 5165, 5166);

  // 9. GSM / GPRS
  b = add_panel("CP_GSM_GPRS")->body();
  edit_row(b, "L_GSM_GPRS_PIN", "E_GSM_GPRS_PIN", 12, 4151, 4152, 8, true);
  edit_row(b, "L_GSM_GPRS_APN", "E_GSM_GPRS_APN", 40, 4153, 4154);
  combo_row(b, "L_GSM_GPRS_AuthType", "CB_GSM_GPRS_AuthType", 68, 4220, 4221, auth);
  edit_row(b, "L_GSM_GPRS_UserName", "E_GSM_GPRS_UserName", 96, 4222, 4223, 32);
  edit_row(b, "L_GSM_GPRS_Password", "E_GSM_GPRS_Password", 124, 4224, 4225, 32);
  check_row(b, "CB_GSM_GPRS_En_Second_SIM", 152, 5232, 5233, 16, 413);
  edit_row(b, "L_GSM_GPRS_PIN2", "E_GSM_GPRS_PIN2", 180, 5234, 5235, 8, true);
  edit_row(b, "L_GSM_GPRS_APN2", "E_GSM_GPRS_APN2", 208, 5236, 5237);
  combo_row(b, "L_GSM_GPRS_AuthType2", "CB_GSM_GPRS_AuthType2", 236, 5238, 5239, auth);
  edit_row(b, "L_GSM_GPRS_UserName2", "E_GSM_GPRS_UserName2", 264, 5240, 5241, 32);
  edit_row(b, "L_GSM_GPRS_Password2", "E_GSM_GPRS_Password2", 292, 5242, 5243, 32);
  {
    QStringList sims;
    for (const auto &e : main_sim_entries())
      sims << q(e);
    combo_row(b, "L_GSM_GPRS_Main_SIM", "CB_GSM_GPRS_Main_SIM", 320, 5244, 5245, sims);
  }

  // Dot-jump chains, byte 1 to byte 4 of each address and on to the next one.
  const std::vector<std::vector<const char *>> chains = {
      {"E_Ethernet_IP", "E_Ethernet_SM", "E_Ethernet_GAT"},
      {"E_EthConn_Pri_DNS_IP", "E_EthConn_Sec_DNS_IP"},
      {"E_WiFi2_IP1_IP", "E_WiFi2_IP1_SM", "E_WiFi2_IP1_GAT"},
      {"E_WiFi2_IP2_IP", "E_WiFi2_IP2_SM", "E_WiFi2_IP2_GAT"},
      {"E_WiFi2_DHCP_First_IP", "E_WiFi2_DHCP_SM"},
      {"E_SNMP_Manager_IP", "E_SNMP_Manager_SM", "E_SNMP_Manager_GAT"},
  };
  for (const auto &chain : chains) {
    std::vector<QWidget *> fields;
    for (const char *prefix : chain)
      for (int i = 1; i <= 4; ++i)
        fields.push_back(controls_.value(byte_name(prefix, i)));
    for (std::size_t i = 0; i + 1 < fields.size(); ++i)
      next_byte_[fields[i]] = fields[i + 1];
  }

  for (auto *p : panels_)
    stack->addWidget(p);
  stack->addStretch(1);
  CPG->setWidget(CPG_content);

  // Wheel turns anywhere over the panels scroll the group (a list under the
  // pointer would otherwise take them).
  CPG->viewport()->installEventFilter(this);
  for (QWidget *w : CPG_content->findChildren<QWidget *>())
    w->installEventFilter(this);

  setMinimumWidth(client_width);
  setMaximumWidth(client_width);
  setMinimumHeight(header_strip + button_strip + 100);
  resize(client_width, 700);

  Order_TAB_Panels();
  Move_GroupBoxs();
  Set_Lang();
}

void TFParGen::Order_TAB_Panels() {
  static const int captions[9] = {4247, 4250, 2043, 428, 455, 554, 569, 478, 4150};
  QWidget *previous = nullptr;
  for (int i = 0; i < 9; ++i) {
    CollapsiblePanelWidget *p = panels_[static_cast<std::size_t>(i)];
    p->setVisible(true);
    p->set_caption(QString::number(i + 1) + ". " + qtext(ws_.Text_Table, captions[i]));
    if (previous)
      setTabOrder(previous, p);
    previous = p;
  }
}

void TFParGen::order_tabs() {
  QWidget *previous = nullptr;
  auto chain = [&](QWidget *w) {
    if (previous)
      setTabOrder(previous, w);
    previous = w;
  };
  for (CollapsiblePanelWidget *p : panels_) {
    chain(p->header());
    std::vector<QWidget *> fields;
    for (QWidget *w : p->body()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
      if (w->focusPolicy() & Qt::TabFocus)
        fields.push_back(w);
    // Screen lines first (a check box and its byte fields sit a few pixels
    // apart vertically), then left to right within a line.
    auto centre = [](QWidget *w) { return w->y() + w->height() / 2; };
    std::stable_sort(fields.begin(), fields.end(),
                     [&](QWidget *a, QWidget *b) { return centre(a) < centre(b); });
    for (std::size_t first = 0; first < fields.size();) {
      std::size_t end = first + 1;
      while (end < fields.size() && centre(fields[end]) - centre(fields[first]) < 10)
        ++end;
      std::stable_sort(fields.begin() + static_cast<std::ptrdiff_t>(first),
                       fields.begin() + static_cast<std::ptrdiff_t>(end),
                       [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
      first = end;
    }
    for (QWidget *w : fields)
      chain(w);
  }
  chain(Btn_OK);
  chain(Btn_Cancel);
}

void TFParGen::resizeEvent(QResizeEvent *event) {
  EditorDialog::resizeEvent(event);
  // FormResize: the width stays at 460 (the minimum and maximum say so); the
  // strips and the panel group follow the height.
  int h = height();
  P_Header->setGeometry(0, 0, width(), header_strip);
  P_Buttons->setGeometry(0, h - button_strip, width(), button_strip);
  Btn_OK->move(width() - 245, 6);
  Btn_Cancel->move(width() - 127, 6);
  CPG->setGeometry(0, header_strip, width(), std::max(0, h - header_strip - button_strip));
}

// ---------------------------------------------------------------- texts

void TFParGen::fill_translated_lists() {
  const TextTable &t = ws_.Text_Table;
  auto fill = [&](const char *name, int first, int last) {
    QComboBox *c = control<QComboBox>(name);
    c->clear();
    for (int n = first; n <= last; ++n)
      c->addItem(qtext(t, n));
    c->setCurrentIndex(0);
  };
  fill("CB_WiFi2_Type", 5103, 5104);
  fill("CB_WiFi2_Secure_Type", 5145, 5148);
  fill("CB_WiFi2_Channel", 5167, 5178);
}

void TFParGen::Set_Lang() {
  const TextTable &t = ws_.Text_Table;
  relayout_blocked_ = true;
  setWindowTitle(qtext(t, 400));
  set_label_text(L_SW_Desc, qtext(t, 401));
  Btn_OK->setText(qtext(t, 402));
  Btn_OK->setToolTip(qtext(t, 404));
  Btn_Cancel->setText(qtext(t, 403));
  Btn_Cancel->setToolTip(qtext(t, 405));
  Btn_MQTT_Test->setText(qtext(t, 1180));
  Btn_MQTT_Test->setToolTip(qtext(t, 1181));
  for (const auto &[w, n] : captions_) {
    if (auto *l = qobject_cast<QLabel *>(w))
      set_label_text(l, qtext(t, n));
    else if (auto *c = qobject_cast<QCheckBox *>(w))
      c->setText(qtext(t, n));
  }
  for (const auto &[w, n] : hints_)
    w->setToolTip(qtext(t, n));
  fill_translated_lists();
  relayout_blocked_ = false;
  // The station titles carry their owners; the re-layout puts them back.
  Move_GroupBoxs();
}

// ---------------------------------------------------------------- values

void TFParGen::set_edit_text(QLineEdit *edit, const QString &text) {
  if (auto *limit = dynamic_cast<TypingLimit *>(const_cast<QValidator *>(edit->validator())))
    limit->accept_program_text(text);
  edit->setText(text);
}

ParGenDocument TFParGen::document() const {
  ParGenDocument d = ParGenDocument::new_configuration();
  const auto &keys = par_gen_keys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    QWidget *w = controls_.value(q(keys[i].control));
    std::string &v = d.values()[i];
    switch (keys[i].kind) {
    case ParGenKind::flag:
    case ParGenKind::flag_integer:
      v = static_cast<QCheckBox *>(w)->isChecked() ? "1" : "0";
      break;
    case ParGenKind::index:
      v = std::to_string(static_cast<QComboBox *>(w)->currentIndex());
      break;
    case ParGenKind::list_text:
      v = static_cast<QComboBox *>(w)->currentText().toStdString();
      break;
    default:
      v = static_cast<QLineEdit *>(w)->text().toStdString();
      break;
    }
  }
  return d;
}

void TFParGen::load(const ParGenDocument &d) {
  relayout_blocked_ = true;
  const auto &keys = par_gen_keys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    QWidget *w = controls_.value(q(keys[i].control));
    const std::string &v = d.values()[i];
    switch (keys[i].kind) {
    case ParGenKind::flag:
    case ParGenKind::flag_integer:
      static_cast<QCheckBox *>(w)->setChecked(v == "1");
      break;
    case ParGenKind::index:
      static_cast<QComboBox *>(w)->setCurrentIndex(d.index(keys[i].name));
      break;
    case ParGenKind::list_text: {
      auto *c = static_cast<QComboBox *>(w);
      int found = c->findText(q(v), Qt::MatchFixedString);
      c->setCurrentIndex(found >= 0 ? found : 0);
      break;
    }
    default:
      set_edit_text(static_cast<QLineEdit *>(w), q(v));
      break;
    }
  }
  relayout_blocked_ = false;
  Move_GroupBoxs();
}

bool TFParGen::FormShow() {
  ParGenLoad loaded = load_par_gen(ws_.ParGen_File);
  if (loaded.status == LoadStatus::malformed) {
    messages_.error(from_path(ws_.ParGen_File).toStdString() + ": " + loaded.error);
    return false;
  }
  load(loaded.document);
  return true;
}

std::string TFParGen::snapshot() const {
  std::string out;
  const ParGenDocument d = document();
  for (const std::string &v : d.values()) {
    out += v;
    out += '\x1f';
  }
  return out;
}

void TFParGen::showEvent(QShowEvent *event) {
  EditorDialog::showEvent(event);
  centre_on_screen(this);
}

void TFParGen::Btn_OKClick() {
  ParGenDocument d = document();
  if (auto fault = Controllo_Dati(d, ws_.Text_Table)) {
    messages_.error(fault->message);
    return;
  }
  if (auto error = save_par_gen(d, ws_.ParGen_File)) {
    messages_.error(*error);
    return;
  }
  accept();
}

// Connects to the broker with the values on screen, saved or not, on a
// thread of its own; the configuration and its files stay untouched.
void TFParGen::Btn_MQTT_TestClick() {
  const TextTable &t = ws_.Text_Table;
  TMQTT mqtt;
  if (auto error = broker_model(document(), ws_.certificates_dir(), mqtt)) {
    messages_.error(*error);
    return;
  }
  LiveCheckDialog wait(
      t,
      [&](const std::atomic<bool> &cancel) {
        BrokerCheck c = check_broker(mqtt, broker_check_timeout_seconds, &cancel);
        return LiveCheckResult{c.ok(), broker_check_text(c, mqtt, t)};
      },
      this);
  LiveCheckResult r = wait.run();
  if (r.ok)
    messages_.information(r.text);
  else
    messages_.warning(r.text);
}

// ---------------------------------------------------------------- re-layout

void TFParGen::place(const char *name, int top) {
  Row &r = rows_[QString::fromLatin1(name)];
  r.caption->move(r.caption->x(), top);
  for (auto &[w, offset] : r.values)
    w->move(w->x(), top - offset);
  for (QLabel *dot : r.dots)
    dot->move(dot->x(), top);
}

void TFParGen::show_row(const char *name, bool shown) {
  Row &r = rows_[QString::fromLatin1(name)];
  r.caption->setHidden(!shown);
  for (auto &[w, offset] : r.values)
    w->setHidden(!shown);
  for (QLabel *dot : r.dots)
    dot->setHidden(!shown);
}

int TFParGen::bottom(const char *name) const {
  QWidget *w = controls_.value(QString::fromLatin1(name));
  return w->y() + w->height();
}

void TFParGen::set_fields_enabled(const char *fields, bool enabled) {
  for (int i = 1; i <= 4; ++i)
    controls_.value(byte_name(fields, i))->setEnabled(enabled);
}

void TFParGen::finish_panel(int order, const char *lowest) {
  panels_[static_cast<std::size_t>(order)]->set_body_height(bottom(lowest) + 12);
}

void TFParGen::Move_GroupBoxs() {
  if (relayout_blocked_)
    return;
  relayout_blocked_ = true;
  ParGenStates states = par_gen_states(document());

  // 1. Select device
  finish_panel(0, "CB_Select_Device_Device");

  // 2. Ethernet connection
  control<QCheckBox>("CB_EthConn_En_DHCP_WiFi")->setEnabled(states.dhcp_wifi_box_enabled);
  finish_panel(1, "E_EthConn_Sec_DNS_IP4");

  // 3. SNMP manager
  for (const char *f : {"E_SNMP_Manager_IP", "E_SNMP_Manager_SM", "E_SNMP_Manager_GAT"})
    set_fields_enabled(f, states.cable_addresses_enabled);
  control<QCheckBox>("CB_SNMP_Manager_GAT")->setEnabled(states.cable_addresses_enabled);
  finish_panel(2, "E_SNMP_Manager_NameStation");

  // 4. MQTT
  RePosition_Object_MQTT();

  // 5. Ethernet
  for (const char *f : {"E_Ethernet_IP", "E_Ethernet_SM", "E_Ethernet_GAT"})
    set_fields_enabled(f, states.cable_addresses_enabled);
  control<QCheckBox>("CB_Ethernet_En_GAT")->setEnabled(states.cable_addresses_enabled);
  finish_panel(4, "E_Ethernet_GAT4");

  // 6. TLS
  RePosition_Object_TLS();

  // 7. NTP
  finish_panel(6, "E_NTP_Poll_Time");

  // 8. Wi-Fi, 9. GSM / GPRS
  RePosition_Object_WiFi2(states);
  RePosition_Object_GSM_GPRS();

  // Connection type rule: the panels of the unused connections are folded
  // and locked, also undoing a manual unfold.
  CollapsiblePanelWidget *wifi = panels_[7], *gsm = panels_[8];
  wifi->setEnabled(states.wifi_panel_enabled);
  wifi->set_expanded(states.wifi_panel_enabled);
  gsm->setEnabled(states.gsm_panel_enabled);
  gsm->set_expanded(states.gsm_panel_enabled);
  order_tabs();
  relayout_blocked_ = false;
}

void TFParGen::RePosition_Object_MQTT() {
  bool will = control<QCheckBox>("CB_MQTT_WillFlag")->isChecked();
  const char *will_rows[] = {"L_MQTT_Will_TopicName", "L_MQTT_Will_Message",
                             "CB_MQTT_Will_Retained", "L_MQTT_Will_QoS"};
  for (int i = 0; i < 4; ++i) {
    place(will_rows[i], 180 + 28 * i);
    show_row(will_rows[i], will);
  }
  int v = will ? 292 : 180;
  place("CB_MQTT_PublishTopicConnection", v);
  show_row("CB_MQTT_PublishTopicConnection", true);
  bool publish = control<QCheckBox>("CB_MQTT_PublishTopicConnection")->isChecked();
  const char *connection_rows[] = {"L_MQTT_Connection_TopicName", "L_MQTT_Connection_Message",
                                   "CB_MQTT_Connection_Retained"};
  for (int i = 0; i < 3; ++i) {
    place(connection_rows[i], v + 28 * (i + 1));
    show_row(connection_rows[i], publish);
  }
  int w = publish ? v + 112 : v + 28;
  place("L_MQTT_Username", w);
  place("L_MQTT_Password", w + 28);
  place("CB_MQTT_Single_Subsribe_for_Topics", w + 56);
  Btn_MQTT_Test->move(Btn_MQTT_Test->x(), w + 84 - 3);
  for (const char *r : {"L_MQTT_Username", "L_MQTT_Password", "CB_MQTT_Single_Subsribe_for_Topics"})
    show_row(r, true);
  for (const char *r : {"L_MQTT_ASync_Send_Time", "L_MQTT_TopicDALIAns", "CB_MQTT_Enable_ReProgram",
                        "L_MQTT_Reprogram_Topic", "L_MQTT_Reproram_Value"})
    show_row(r, false);
  finish_panel(3, "Btn_MQTT_Test");
}

void TFParGen::RePosition_Object_TLS() {
  const char *others[] = {"CB_TLS_En_Server_Auth",     "L_TLS_Server_Cert",
                          "CB_TLS_En_Client_Auth",     "L_TLS_CA_Cert",
                          "L_TLS_Client_Cert",         "L_TLS_Client_Cert_Key",
                          "L_TLS_Client_Cert_Key_Pass"};
  if (!control<QCheckBox>("CB_TLS_Enable")->isChecked()) {
    for (const char *r : others)
      show_row(r, false);
    finish_panel(5, "CB_TLS_Enable");
    return;
  }
  place("CB_TLS_En_Server_Auth", 40);
  show_row("CB_TLS_En_Server_Auth", true);
  bool server = control<QCheckBox>("CB_TLS_En_Server_Auth")->isChecked();
  place("L_TLS_Server_Cert", 68);
  show_row("L_TLS_Server_Cert", server);
  int v = server ? 91 : 68;
  place("CB_TLS_En_Client_Auth", v);
  show_row("CB_TLS_En_Client_Auth", true);
  bool client = control<QCheckBox>("CB_TLS_En_Client_Auth")->isChecked();
  const char *client_rows[] = {"L_TLS_CA_Cert", "L_TLS_Client_Cert", "L_TLS_Client_Cert_Key",
                               "L_TLS_Client_Cert_Key_Pass"};
  for (int i = 0; i < 4; ++i) {
    place(client_rows[i], v + 28 * (i + 1));
    show_row(client_rows[i], client);
  }
  finish_panel(5, client ? "E_TLS_Client_Cert_Key_Pass" : "CB_TLS_En_Client_Auth");
}

void TFParGen::RePosition_Object_WiFi2(const ParGenStates &states) {
  constexpr int t = 12;
  const char *block1[] = {"L_WiFi2_IP1_IP", "L_WiFi2_IP1_SM", "CB_WiFi2_IP1_En_GAT"};
  const char *block2[] = {"L_WiFi2_IP2_IP", "L_WiFi2_IP2_SM", "CB_WiFi2_IP2_En_GAT"};
  auto enable_blocks = [&](bool enabled) {
    for (const char *f : {"E_WiFi2_IP1_IP", "E_WiFi2_IP1_SM", "E_WiFi2_IP1_GAT", "E_WiFi2_IP2_IP",
                          "E_WiFi2_IP2_SM", "E_WiFi2_IP2_GAT"})
      set_fields_enabled(f, enabled);
    control<QCheckBox>("CB_WiFi2_IP1_En_GAT")->setEnabled(enabled);
    control<QCheckBox>("CB_WiFi2_IP2_En_GAT")->setEnabled(enabled);
  };
  enable_blocks(states.wifi_blocks_enabled);

  if (!states.wifi_station) {
    show_row("L_WiFi2_IP1", false);
    show_row("L_WiFi2_IP2", false);
    for (const char *r : block2)
      show_row(r, false);
    for (int i = 0; i < 3; ++i) {
      place(block1[i], t + 28 * (i + 1));
      show_row(block1[i], true);
    }
    place("L_WiFi2_SSID", t + 112);
    show_row("L_WiFi2_SSID", true);
    place("L_WiFi2_Secure_Type", t + 140);
    show_row("L_WiFi2_Secure_Type", true);
    bool secured = control<QComboBox>("CB_WiFi2_Secure_Type")->currentIndex() >= 1;
    place("L_WiFi2_Password", t + 168);
    show_row("L_WiFi2_Password", secured);
    int c = secured ? t + 196 : t + 168;
    place("CB_WiFi2_En_DHCP", c);
    show_row("CB_WiFi2_En_DHCP", true);
    bool dhcp = control<QCheckBox>("CB_WiFi2_En_DHCP")->isChecked();
    const char *dhcp_rows[] = {"L_WiFi2_DHCP_First_IP", "L_WiFi2_DHCP_SM", "L_WiFi2_Lease_Time"};
    for (int i = 0; i < 3; ++i) {
      place(dhcp_rows[i], c + 28 * (i + 1));
      show_row(dhcp_rows[i], dhcp);
    }
    int d = dhcp ? c + 112 : c + 28;
    place("L_WiFi2_Max_Client", d);
    place("L_WiFi2_Channel", d + 28);
    show_row("L_WiFi2_Max_Client", true);
    show_row("L_WiFi2_Channel", true);
    finish_panel(7, "CB_WiFi2_Channel");
    return;
  }

  WiFiStationOwners owners = Check_Device_IP_Address_WiFi();
  const TextTable &tt = ws_.Text_Table;
  set_label_text(control<QLabel>("L_WiFi2_IP1"), qtext(tt, 5105) + " - " + q(owners.first));
  place("L_WiFi2_IP1", t + 28);
  show_row("L_WiFi2_IP1", true);
  for (int i = 0; i < 3; ++i) {
    place(block1[i], t + 56 + 28 * i);
    show_row(block1[i], true);
  }
  set_label_text(control<QLabel>("L_WiFi2_IP2"), qtext(tt, 5122) + " - " + q(owners.second));
  place("L_WiFi2_IP2", t + 140);
  show_row("L_WiFi2_IP2", true);
  for (int i = 0; i < 3; ++i) {
    place(block2[i], t + 168 + 28 * i);
    show_row(block2[i], true);
  }
  place("L_WiFi2_SSID", t + 252);
  place("L_WiFi2_Password", t + 280);
  show_row("L_WiFi2_SSID", true);
  show_row("L_WiFi2_Password", true);
  for (const char *r :
       {"L_WiFi2_Secure_Type", "CB_WiFi2_En_DHCP", "L_WiFi2_DHCP_First_IP", "L_WiFi2_DHCP_SM",
        "L_WiFi2_Lease_Time", "L_WiFi2_Max_Client", "L_WiFi2_Channel"})
    show_row(r, false);
  finish_panel(7, "E_WiFi2_Password");
}

void TFParGen::RePosition_Object_GSM_GPRS() {
  bool second = control<QCheckBox>("CB_GSM_GPRS_En_Second_SIM")->isChecked();
  for (const char *r : {"L_GSM_GPRS_PIN2", "L_GSM_GPRS_APN2", "L_GSM_GPRS_AuthType2",
                        "L_GSM_GPRS_UserName2", "L_GSM_GPRS_Password2", "L_GSM_GPRS_Main_SIM"})
    show_row(r, second);
  finish_panel(8, second ? "CB_GSM_GPRS_Main_SIM" : "CB_GSM_GPRS_En_Second_SIM");
}

// ---------------------------------------------------------------- triggers

void TFParGen::On_Change(QObject *sender) {
  const QString name = sender->objectName();
  if (name == "CB_Select_Device_Device" || name == "CB_WiFi2_Type" ||
      name == "CB_WiFi2_Secure_Type")
    Move_GroupBoxs();
}

void TFParGen::On_Click(QObject *sender) {
  static const QStringList triggers = {"CB_MQTT_WillFlag",         "CB_MQTT_PublishTopicConnection",
                                       "CB_MQTT_Enable_ReProgram", "CB_TLS_Enable",
                                       "CB_TLS_En_Server_Auth",    "CB_TLS_En_Client_Auth",
                                       "CB_EthConn_En_DHCP_Cable", "CB_EthConn_En_DHCP_WiFi",
                                       "CB_WiFi2_En_DHCP",         "CB_GSM_GPRS_En_Second_SIM"};
  if (triggers.contains(sender->objectName()))
    Move_GroupBoxs();
}

bool TFParGen::dot_jump(QWidget *field) {
  QWidget *next = next_byte_.value(field);
  if (next && next->isVisible() && next->isEnabled()) {
    next->setFocus(Qt::TabFocusReason);
    // The next byte may lie below the panels' view: what is typed next must
    // be seen.
    CPG->ensureWidgetVisible(next, 8, 8);
  }
  return true; // a "." never goes into a byte field
}

bool TFParGen::wheel_scroll(QWheelEvent *event) {
  QPoint at = CPG->mapFromGlobal(event->globalPosition().toPoint());
  // A sideways turn (tilt wheel, touchpad swipe) has no vertical part; it
  // must not scroll the panels down.
  if (!CPG->viewport()->geometry().contains(at) || event->angleDelta().y() == 0)
    return false;
  QScrollBar *bar = CPG->verticalScrollBar();
  auto action = event->angleDelta().y() > 0 ? QAbstractSlider::SliderSingleStepSub
                                            : QAbstractSlider::SliderSingleStepAdd;
  for (int i = 0; i < QApplication::wheelScrollLines(); ++i)
    bar->triggerAction(action);
  return true;
}

bool TFParGen::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    auto *field = qobject_cast<QWidget *>(watched);
    if (field && next_byte_.contains(field) &&
        static_cast<QKeyEvent *>(event)->text() == QStringLiteral("."))
      return dot_jump(field);
  } else if (event->type() == QEvent::Wheel) {
    if (wheel_scroll(static_cast<QWheelEvent *>(event))) {
      event->accept();
      return true;
    }
  }
  return EditorDialog::eventFilter(watched, event);
}

void TFParGen::Btn_OnCertificate(QPushButton *button) {
  std::filesystem::path dir = ws_.certificates_dir();
  ensure_certificates_dir(dir);
  QString chosen = Choose_Certificate_File ? Choose_Certificate_File(from_path(dir)) : QString();
  if (chosen.isEmpty())
    return;
  std::optional<std::string> name =
      place_certificate(dir, to_path(chosen), messages_, ws_.Text_Table);
  if (!name)
    return;
  QString field = button->objectName();
  field.replace(0, 4, QStringLiteral("E_"));
  QLineEdit *edit = qobject_cast<QLineEdit *>(controls_.value(field));
  edit->clear();
  set_edit_text(edit, q(*name));
}

} // namespace tessitor
