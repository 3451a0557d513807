#include "params/par_gen_window.h"

#include "live/broker_probe.h"
#include "widgets/live_check_dialog.h"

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

#include "common/paths.h"
#include "common/product.h"
#include "params/certificate_selection.h"
#include "params/par_gen_validation.h"
#include "widgets/collapsible_panel_widget.h"
#include "widgets/window_header_widget.h"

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

QString from_path(const std::filesystem::path &p) {
  return q(utf8_from_path(p));
}

} // namespace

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

QLabel *TFParGen::add_label(QWidget *body, const std::string &name, int caption_text) {
  auto *l = new QLabel(body);
  l->setObjectName(q(name));
  l->move(14, 0);
  built_.insert(q(name), l);
  captions_.push_back({l, caption_text});
  return l;
}

QLineEdit *TFParGen::add_edit(QWidget *body, const QString &name, int left, int width,
                              int hint_text) {
  auto *e = new QLineEdit(body);
  e->setObjectName(name);
  e->setGeometry(left, 0, width, field_height);
  // The built-in limit of 32767 would cut a long stored value.
  e->setMaxLength(INT_MAX);
  built_.insert(name, e);
  if (hint_text >= 0)
    hints_.push_back({e, hint_text});
  return e;
}

QCheckBox *TFParGen::add_check(QWidget *body, const std::string &name, int left, int width,
                               int caption_text, int hint_text, bool relayout) {
  auto *b = new QCheckBox(body);
  b->setObjectName(q(name));
  b->setGeometry(left, 0, width, check_height);
  built_.insert(q(name), b);
  captions_.push_back({b, caption_text});
  if (hint_text >= 0)
    hints_.push_back({b, hint_text});
  if (relayout)
    connect(b, &QCheckBox::toggled, this, &TFParGen::Move_GroupBoxs);
  return b;
}

TFParGen::RowControls TFParGen::add_row(QWidget *body, const ParGenRow &row) {
  RowControls r;
  switch (row.kind) {
  case ParGenRowKind::edit: {
    r.caption = add_label(body, row.caption, row.caption_text);
    QLineEdit *e = add_edit(body, q(row.value), value_left, value_width, row.hint_text);
    if (row.limit >= 0 || row.digits)
      e->setValidator(new TypingLimit(row.limit, row.digits, e));
    r.values.push_back(e);
    break;
  }
  case ParGenRowKind::combo: {
    r.caption = add_label(body, row.caption, row.caption_text);
    auto *c = new QComboBox(body);
    c->setObjectName(q(row.value));
    c->setEditable(false);
    c->setGeometry(value_left, 0, value_width, field_height);
    for (const std::string &entry : row.entries)
      c->addItem(q(entry));
    if (row.first_entry_text >= 0)
      translated_lists_.push_back({c, &row});
    built_.insert(c->objectName(), c);
    hints_.push_back({c, row.hint_text});
    if (row.relayout)
      connect(c, &QComboBox::currentIndexChanged, this, &TFParGen::Move_GroupBoxs);
    r.values.push_back(c);
    break;
  }
  case ParGenRowKind::check:
    r.caption = add_check(body, row.caption, row.left, value_left + value_width - row.left,
                          row.caption_text, row.hint_text, row.relayout);
    break;
  case ParGenRowKind::address:
  case ParGenRowKind::gateway:
    if (row.kind == ParGenRowKind::gateway)
      r.caption = add_check(body, row.caption, 14, 175, row.caption_text, row.check_hint, false);
    else
      r.caption = add_label(body, row.caption, row.caption_text);
    for (int i = 0; i < 4; ++i) {
      QLineEdit *e = add_edit(body, q(row.value) + QString::number(i + 1), byte_lefts[i], 55,
                              row.hint_text + i);
      e->installEventFilter(this);
      next_byte_.insert(e, nullptr);
      r.values.push_back(e);
    }
    for (int left : dot_lefts) {
      auto *dot = new QLabel(QStringLiteral("."), body);
      dot->move(left, 0);
      r.dots.push_back(dot);
    }
    break;
  case ParGenRowKind::certificate: {
    r.caption = add_label(body, row.caption, row.caption_text);
    QLineEdit *e = add_edit(body, q(row.value), value_left, 211, row.hint_text);
    auto *b = make_button(body, row.button.c_str(), 406, 0, 23, 23);
    b->setText(QStringLiteral("..."));
    connect(b, &QPushButton::clicked, this, [this, e] { Btn_OnCertificate(e); });
    r.values = {e, b};
    break;
  }
  case ParGenRowKind::title: {
    QLabel *l = add_label(body, row.caption, row.caption_text);
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    r.caption = l;
    break;
  }
  case ParGenRowKind::button: {
    auto *b = make_button(body, row.value.c_str(), value_left, 0, value_width, 26);
    built_.insert(b->objectName(), b);
    captions_.push_back({b, row.caption_text});
    hints_.push_back({b, row.hint_text});
    r.values.push_back(b);
    break;
  }
  }
  return r;
}

// Each key's control, found once by the name the key table gives it; a key
// without a control of its kind is a fault of the program, caught at start.
void TFParGen::bind_keys() {
  for (const ParGenKey &key : par_gen_keys()) {
    QWidget *w = built_.value(q(key.control));
    KeyControl k;
    switch (key.kind) {
    case ParGenKind::flag:
    case ParGenKind::flag_integer:
      k.check = qobject_cast<QCheckBox *>(w);
      break;
    case ParGenKind::index:
    case ParGenKind::list_text:
      k.list = qobject_cast<QComboBox *>(w);
      break;
    default:
      k.edit = qobject_cast<QLineEdit *>(w);
      break;
    }
    if (!k.check && !k.list && !k.edit)
      qFatal("ParGen key %s has no control %s of its kind", key.name.c_str(), key.control.c_str());
    keys_.push_back(k);
  }
}

// A "." in a byte field jumps to the next byte, through the consecutive
// address rows of a panel.
void TFParGen::chain_address_bytes() {
  const auto &tables = par_gen_panels();
  for (std::size_t p = 0; p < tables.size(); ++p) {
    QWidget *previous = nullptr;
    for (std::size_t i = 0; i < tables[p].rows.size(); ++i) {
      ParGenRowKind kind = tables[p].rows[i].kind;
      if (kind != ParGenRowKind::address && kind != ParGenRowKind::gateway) {
        previous = nullptr;
        continue;
      }
      for (QWidget *field : panels_[p].rows[i].values) {
        if (previous)
          next_byte_[previous] = field;
        previous = field;
      }
    }
  }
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
  L_SW_Code->setText(QString::fromLatin1(Software_Code));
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

  for (const ParGenPanel &table : par_gen_panels()) {
    PanelControls p;
    p.panel = new CollapsiblePanelWidget(CPG_content);
    p.panel->setObjectName(q(table.name));
    for (const ParGenRow &row : table.rows)
      p.rows.push_back(add_row(p.panel->body(), row));
    // The rows this model keeps hidden never move.
    int top = table.kept_top;
    for (const ParGenRow &row : table.kept_rows) {
      RowControls kept = add_row(p.panel->body(), row);
      place_row(row, kept, top, false);
      top += row.step;
    }
    if (table.relayout_on_expand)
      connect(p.panel, &CollapsiblePanelWidget::expanded_changed, this, [this](bool expanded) {
        if (expanded)
          Move_GroupBoxs();
      });
    stack->addWidget(p.panel);
    panels_.push_back(std::move(p));
  }
  stack->addStretch(1);
  CPG->setWidget(CPG_content);

  Btn_MQTT_Test = qobject_cast<QPushButton *>(built_.value("Btn_MQTT_Test"));
  L_WiFi2_IP1 = qobject_cast<QLabel *>(built_.value("L_WiFi2_IP1"));
  L_WiFi2_IP2 = qobject_cast<QLabel *>(built_.value("L_WiFi2_IP2"));
  if (!Btn_MQTT_Test || !L_WiFi2_IP1 || !L_WiFi2_IP2)
    qFatal("TFParGen: a control of the panel tables is missing");
  connect(Btn_MQTT_Test, &QPushButton::clicked, this, &TFParGen::Btn_MQTT_TestClick);
  add_test_as_device();
  bind_keys();
  chain_address_bytes();
  built_.clear();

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
  const auto &tables = par_gen_panels();
  QWidget *previous = nullptr;
  for (std::size_t i = 0; i < tables.size(); ++i) {
    CollapsiblePanelWidget *p = panels_[i].panel;
    p->setVisible(true);
    p->set_caption(QString::number(i + 1) + ". " + qtext(ws_.Text_Table, tables[i].caption_text));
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
  for (const PanelControls &controls : panels_) {
    CollapsiblePanelWidget *p = controls.panel;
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
  for (const auto &[list, row] : translated_lists_) {
    list->clear();
    for (int n = row->first_entry_text; n <= row->last_entry_text; ++n)
      list->addItem(qtext(ws_.Text_Table, n));
    list->setCurrentIndex(0);
  }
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
  for (const auto &[w, n] : captions_) {
    if (auto *l = qobject_cast<QLabel *>(w))
      set_label_text(l, qtext(t, n));
    else if (auto *b = qobject_cast<QAbstractButton *>(w))
      b->setText(qtext(t, n));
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
    const KeyControl &c = keys_[i];
    std::string &v = d.values()[i];
    switch (keys[i].kind) {
    case ParGenKind::flag:
    case ParGenKind::flag_integer:
      v = c.check->isChecked() ? "1" : "0";
      break;
    case ParGenKind::index:
      v = std::to_string(c.list->currentIndex());
      break;
    case ParGenKind::list_text:
      v = c.list->currentText().toStdString();
      break;
    default:
      v = c.edit->text().toStdString();
      break;
    }
  }
  return d;
}

void TFParGen::load(const ParGenDocument &d) {
  relayout_blocked_ = true;
  const auto &keys = par_gen_keys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const KeyControl &c = keys_[i];
    const std::string &v = d.values()[i];
    switch (keys[i].kind) {
    case ParGenKind::flag:
    case ParGenKind::flag_integer:
      c.check->setChecked(v == "1");
      break;
    case ParGenKind::index:
      c.list->setCurrentIndex(d.index(keys[i].name));
      break;
    case ParGenKind::list_text: {
      int found = c.list->findText(q(v), Qt::MatchFixedString);
      c.list->setCurrentIndex(found >= 0 ? found : 0);
      break;
    }
    default:
      set_edit_text(c.edit, q(v));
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
  CB_MQTT_Test_As_Device->setChecked(false);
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
  const ParGenDocument d = document();
  // Nothing is sent that OK would refuse.
  if (auto fault = broker_keys_check(d, t)) {
    messages_.error(fault->message);
    return;
  }
  TMQTT mqtt;
  if (auto error = broker_model(d, ws_.certificates_dir(), mqtt)) {
    messages_.error(*error);
    return;
  }
  const bool as_device = CB_MQTT_Test_As_Device->isChecked();
  LiveCheckDialog wait(
      t,
      [&](const std::atomic<bool> &cancel) {
        BrokerCheck c = check_broker(mqtt, broker_check_timeout_seconds, &cancel, as_device);
        return LiveCheckResult{c.ok(), broker_check_text(c, mqtt, t)};
      },
      this);
  LiveCheckResult r = wait.run();
  if (r.ok)
    messages_.information(r.text);
  else
    messages_.warning(r.text);
}

// The choice to test as the converter sits left of the button on its row and
// moves, shows and is enabled with it. It is no key: nothing saves it.
void TFParGen::add_test_as_device() {
  QWidget *body = Btn_MQTT_Test->parentWidget();
  CB_MQTT_Test_As_Device = new QCheckBox(body);
  CB_MQTT_Test_As_Device->setObjectName("CB_MQTT_Test_As_Device");
  CB_MQTT_Test_As_Device->setGeometry(14, Btn_MQTT_Test->y(), value_left - 14 - 8,
                                      Btn_MQTT_Test->height());
  captions_.push_back({CB_MQTT_Test_As_Device, 1457});
  hints_.push_back({CB_MQTT_Test_As_Device, 1458});
  for (PanelControls &panel : panels_)
    for (RowControls &row : panel.rows)
      if (std::find(row.values.begin(), row.values.end(), Btn_MQTT_Test) != row.values.end())
        row.values.push_back(CB_MQTT_Test_As_Device);
}

// ---------------------------------------------------------------- re-layout

void TFParGen::place_row(const ParGenRow &row, RowControls &r, int top, bool shown) {
  if (r.caption) {
    r.caption->move(r.caption->x(), top);
    r.caption->setHidden(!shown);
  }
  for (QWidget *w : r.values) {
    w->move(w->x(), top - row.value_offset);
    w->setHidden(!shown);
  }
  for (QLabel *dot : r.dots) {
    dot->move(dot->x(), top);
    dot->setHidden(!shown);
  }
}

void TFParGen::lay_out(const ParGenPanel &table, PanelControls &controls,
                       const ParGenStates &states) {
  const std::vector<int> tops = par_gen_row_tops(table, states);
  // The panel ends 12 below its lowest shown input; labels are left out, as
  // their size follows their text.
  int lowest = 0;
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    const ParGenRow &row = table.rows[i];
    RowControls &r = controls.rows[i];
    const bool shown = par_gen_row_shown(row, states);
    place_row(row, r, tops[i], shown);
    std::vector<QWidget *> inputs = r.values;
    if (auto *box = qobject_cast<QCheckBox *>(r.caption))
      inputs.push_back(box);
    for (QWidget *w : inputs) {
      if (shown)
        lowest = std::max(lowest, w->y() + w->height());
      if (row.enabled)
        w->setEnabled(states.*row.enabled);
    }
  }
  controls.panel->set_body_height(lowest + 12);
  if (table.enabled) {
    // The connection type folds and locks the panels of the unused
    // connections, also undoing a manual unfold.
    controls.panel->setEnabled(states.*table.enabled);
    controls.panel->set_expanded(states.*table.enabled);
  }
}

void TFParGen::Move_GroupBoxs() {
  if (relayout_blocked_)
    return;
  relayout_blocked_ = true;
  const ParGenStates states = par_gen_states(document());
  if (states.wifi_station) {
    // The station titles name the side each address belongs to.
    const WiFiStationOwners owners = Check_Device_IP_Address_WiFi();
    const TextTable &t = ws_.Text_Table;
    set_label_text(L_WiFi2_IP1, qtext(t, 5105) + " - " + q(owners.first));
    set_label_text(L_WiFi2_IP2, qtext(t, 5122) + " - " + q(owners.second));
  }
  const auto &tables = par_gen_panels();
  for (std::size_t i = 0; i < tables.size(); ++i)
    lay_out(tables[i], panels_[i], states);
  order_tabs();
  relayout_blocked_ = false;
}

// ---------------------------------------------------------------- triggers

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

void TFParGen::Btn_OnCertificate(QLineEdit *field) {
  std::filesystem::path dir = ws_.certificates_dir();
  ensure_certificates_dir(dir);
  QString chosen = Choose_Certificate_File ? Choose_Certificate_File(from_path(dir)) : QString();
  if (chosen.isEmpty())
    return;
  std::optional<std::string> name =
      place_certificate(dir, path_from_utf8(chosen.toStdString()), messages_, ws_.Text_Table);
  if (!name)
    return;
  field->clear();
  set_edit_text(field, q(*name));
}

} // namespace tessitor
