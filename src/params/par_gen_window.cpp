/*
 * Edits the communication parameters in a window of collapsible panels, each built row by row from
 * the panel tables. FormCreate builds every row's controls through add_row and note, links
 * consecutive address bytes for the "." jump, then binds each document key to its control.
 * document() reads the controls back into a ParGenDocument, which feeds the layout states, the
 * snapshot, the OK check and the broker test; load writes one into the controls. Move_GroupBoxs
 * re-places rows and re-chains Tab from the current choices, and the shared relayout_blocked_ flag
 * suppresses it while many controls change at once. An event filter handles the "." key in byte
 * fields and wheel scrolling over the panels.
 */
#include "params/par_gen_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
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
#include "live/broker_probe.h"
#include "params/certificate_selection.h"
#include "params/par_gen_validation.h"
#include "widgets/collapsible_panel_widget.h"
#include "widgets/live_check_dialog.h"
#include "widgets/window_header_widget.h"

namespace tessitor {

namespace {

using namespace par_gen_frame;

// Holds typing to a row's limits without touching a text the program sets,
// so a longer or non-numeric value read from the document is shown and saved
// whole.
class TypingLimit : public QValidator {
public:
  // Parenting the validator to the edit ties its lifetime to the edit; every text change, typed or
  // set, becomes the baseline the next keystroke is judged against.
  TypingLimit(const ParGenRow &row, QLineEdit *edit) : QValidator(edit), row_(row) {
    connect(edit, &QLineEdit::textChanged, this, [this](const QString &t) { previous_ = t; });
  }
  // Called just before the program sets a text, so the first keystroke after it is compared with
  // that text rather than with the one it replaced.
  void accept_program_text(const QString &text) { previous_ = text; }

  // The row rule sees both the previous text and the proposed one, as UTF-16; there is no
  // Intermediate state, so a refused edit is dropped whole and the field keeps its previous text.
  State validate(QString &input, int &) const override {
    return par_gen_typing_allowed(row_, previous_.toStdU16String(), input.toStdU16String())
               ? Acceptable
               : Invalid;
  }

private:
  // A reference into the panel tables, which must outlive every edit carrying this validator.
  const ParGenRow &row_;
  QString previous_;
};

QString q(const std::string &s) {
  return QString::fromStdString(s);
}

} // namespace

// Builds the whole window up front; values arrive only when FormShow loads the file.
TFParGen::TFParGen(Workspace &ws, Messages &messages, QWidget *parent)
    : EditorDialog(ws.Text_Table, messages, parent), ws_(ws), messages_(messages) {
  setObjectName("TFParGen");
  FormCreate();
}

// ---------------------------------------------------------------- creation

template <class W>
W *TFParGen::note(W *control, const QString &name, int caption_text, int hint_text) {
  // The name goes into built_ so that bind_keys and FormCreate can find the control afterwards; a
  // text number of -1 means the control has no caption or no hint, otherwise Set_Lang fills it
  // from the text table.
  control->setObjectName(name);
  built_.insert(name, control);
  if (caption_text >= 0)
    captions_.push_back({control, caption_text});
  if (hint_text >= 0)
    hints_.push_back({control, hint_text});
  return control;
}

// Every control is created at a top of 0; place_row later moves it down to its row's place, so
// only the horizontal geometry is fixed here.
TFParGen::RowControls TFParGen::add_row(QWidget *body, const ParGenRow &row) {
  namespace g = par_gen_grid;
  RowControls r;
  auto label = [&] {
    QLabel *l = note(new QLabel(body), q(row.caption), row.caption_text, -1);
    l->move(g::caption_left, 0);
    return l;
  };
  auto edit = [&](const QString &name, int left, int width, int hint_text) {
    QLineEdit *e = note(new QLineEdit(body), name, -1, hint_text);
    e->setGeometry(left, 0, width, g::field_height);
    e->setMaxLength(INT_MAX); // the built-in limit of 32767 would cut a long stored value
    return e;
  };
  auto check = [&](int left, int width, int hint_text) {
    QCheckBox *b = note(new QCheckBox(body), q(row.caption), row.caption_text, hint_text);
    b->setGeometry(left, 0, width, g::check_height);
    // A check box marked relayout re-lays out the panels on every toggle, since its state decides
    // which rows show.
    if (row.relayout)
      connect(b, &QCheckBox::toggled, this, &TFParGen::Move_GroupBoxs);
    return b;
  };
  switch (row.kind) {
  case ParGenRowKind::edit: {
    r.caption = label();
    QLineEdit *e = edit(q(row.value), g::value_left, g::value_width, row.hint_text);
    // The typing validator is attached only when the row has a length limit or a digits rule;
    // other edits accept any text.
    if (row.limit >= 0 || row.digits)
      e->setValidator(new TypingLimit(row, e));
    r.values = {e};
    break;
  }
  case ParGenRowKind::combo: {
    r.caption = label();
    QComboBox *c = note(new QComboBox(body), q(row.value), -1, row.hint_text);
    c->setGeometry(g::value_left, 0, g::value_width, g::field_height);
    for (const std::string &entry : row.entries)
      c->addItem(q(entry));
    // Lists whose entries come from the text table keep a pointer to their row, so Set_Lang can
    // refill them in the current language.
    if (row.first_entry_text >= 0)
      translated_lists_.push_back({c, &row});
    if (row.relayout)
      connect(c, &QComboBox::currentIndexChanged, this, &TFParGen::Move_GroupBoxs);
    r.values = {c};
    break;
  }
  case ParGenRowKind::check:
    // The box stretches from the row's own left edge to the right end of the value column.
    r.caption = check(row.left, g::value_left + g::value_width - row.left, row.hint_text);
    break;
  case ParGenRowKind::address:
  case ParGenRowKind::gateway:
    // A gateway row's caption is a check box that enables the gateway, whereas an address row has
    // a plain label.
    if (row.kind == ParGenRowKind::gateway)
      r.caption = check(g::caption_left, g::gateway_box_width, row.check_hint);
    else
      r.caption = label();
    for (int i = 0; i < 4; ++i) {
      // The four bytes are named after the row value plus 1 to 4 and take consecutive hints: a
      // hint_text of h gives the bytes h, h+1, h+2 and h+3.
      QLineEdit *e = edit(q(row.value) + QString::number(i + 1), g::byte_lefts[i], g::byte_width,
                          row.hint_text + i);
      // The filter catches "." in this byte; its next field is left null here and linked by
      // FormCreate.
      e->installEventFilter(this);
      next_byte_.insert(e, nullptr);
      r.values.push_back(e);
    }
    for (int left : g::dot_lefts) {
      r.dots.push_back(new QLabel(QStringLiteral("."), body));
      r.dots.back()->move(left, 0);
    }
    break;
  case ParGenRowKind::certificate: {
    r.caption = label();
    QLineEdit *e = edit(q(row.value), g::value_left, g::certificate_width, row.hint_text);
    auto *b = make_button(body, row.button.c_str(), g::certificate_button_left, 0,
                          g::certificate_button_size, g::certificate_button_size);
    b->setText(QStringLiteral("..."));
    // Each certificate button writes the chosen name into its own row's edit.
    connect(b, &QPushButton::clicked, this, [this, e] { Btn_OnCertificate(e); });
    r.values = {e, b};
    break;
  }
  case ParGenRowKind::title: {
    QLabel *l = label();
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    r.caption = l;
    break;
  }
  case ParGenRowKind::button:
    r.values = {note(
        make_button(body, row.value.c_str(), g::value_left, 0, g::value_width, g::button_height),
        q(row.value), row.caption_text, row.hint_text)};
    // The existing comment covers the side check; it is added to values so place_row moves and
    // hides it together with the button.
    if (!row.side_check.empty()) { // left of the button, moving, shown and enabled with it
      QCheckBox *b =
          note(new QCheckBox(body), q(row.side_check), row.side_check_text, row.side_check_hint);
      b->setGeometry(g::caption_left, 0, g::side_check_width, g::button_height);
      r.values.push_back(b);
    }
    break;
  }
  return r;
}

// Each key's control, found once by the name the key table gives it; a key
// without a control of its kind is a fault of the program, caught at start.
void TFParGen::bind_keys() {
  for (const ParGenKey &key : par_gen_keys()) {
    QWidget *w = built_.value(q(key.control));
    const bool flag = key.kind == ParGenKind::flag || key.kind == ParGenKind::flag_integer;
    const bool list = key.kind == ParGenKind::index || key.kind == ParGenKind::list_text;
    const KeyControl k{flag ? qobject_cast<QCheckBox *>(w) : nullptr,
                       list ? qobject_cast<QComboBox *>(w) : nullptr,
                       flag || list ? nullptr : qobject_cast<QLineEdit *>(w)};
    if (!k.check && !k.list && !k.edit)
      qFatal("ParGen key %s has no control %s of its kind", key.name.c_str(), key.control.c_str());
    keys_.push_back(k);
  }
}

// The order matters: bind_keys must run before the first Move_GroupBoxs, because document() reads
// through keys_; Set_Lang runs last and re-lays out once more after the texts change.
void TFParGen::FormCreate() {
  QFont f(QStringLiteral("Verdana"));
  f.setPixelSize(11);
  setFont(f);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);

  P_Header = new QWidget(this);
  P_Header->setObjectName("P_Header");
  L_SW_Code = make_code_label(P_Header);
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
  // The area itself is no stop of Tab: from Cancel it goes straight on to
  // the first panel's header.
  CPG->setFocusPolicy(Qt::NoFocus);
  // Whichever way a control gets the keyboard (Shift+Tab from the top wraps
  // round from OK to the last field), what is typed next must be seen.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
    if (now && CPG_content->isAncestorOf(now))
      CPG->ensureWidgetVisible(now, 8, 8);
  });
  CPG_content = new QWidget;
  CPG_content->setObjectName("CPG_content");
  auto *stack = new QVBoxLayout(CPG_content);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(0);

  for (const ParGenPanel &table : par_gen_panels()) {
    PanelControls p;
    p.panel = new CollapsiblePanelWidget(CPG_content);
    p.panel->setObjectName(q(table.name));
    // Within a panel, consecutive address and gateway rows form one chain, so "." in the fourth
    // byte of an address jumps to the first byte of the mask row below; any other row kind breaks
    // the chain.
    QWidget *previous_byte = nullptr; // a "." jumps on through consecutive address rows
    for (const ParGenRow &row : table.rows) {
      p.rows.push_back(add_row(p.panel->body(), row));
      if (row.kind != ParGenRowKind::address && row.kind != ParGenRowKind::gateway) {
        previous_byte = nullptr;
        continue;
      }
      for (QWidget *field : p.rows.back().values) {
        if (previous_byte)
          next_byte_[previous_byte] = field;
        previous_byte = field;
      }
    }
    // The rows this model keeps hidden never move.
    int top = table.kept_top;
    // Kept rows are placed once, hidden, stacked by their step from kept_top, and never go through
    // lay_out.
    for (const ParGenRow &row : table.kept_rows) {
      RowControls kept = add_row(p.panel->body(), row);
      place_row(row, kept, top, false);
      top += row.step;
    }
    // On such panels, unfolding triggers a fresh layout so the body height matches its current
    // rows.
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

  // Both test controls come from the tables by name; a missing one stops the program at start.
  Btn_MQTT_Test = qobject_cast<QPushButton *>(built_.value("Btn_MQTT_Test"));
  CB_MQTT_Test_As_Device = qobject_cast<QCheckBox *>(built_.value("CB_MQTT_Test_As_Device"));
  if (!Btn_MQTT_Test || !CB_MQTT_Test_As_Device)
    qFatal("TFParGen: a control of the panel tables is missing");
  connect(Btn_MQTT_Test, &QPushButton::clicked, this, &TFParGen::Btn_MQTT_TestClick);
  bind_keys();
  // built_ is needed only for lookups while the window is built.
  built_.clear();

  // Wheel turns anywhere over the panels scroll the group (a list under the
  // pointer would otherwise take them).
  CPG->viewport()->installEventFilter(this);
  // The filter goes on every control that exists at this point, so wheel turns over lists and
  // edits scroll the group instead.
  for (QWidget *w : CPG_content->findChildren<QWidget *>())
    w->installEventFilter(this);

  setFixedWidth(client_width);
  setMinimumHeight(header_strip + button_strip + 100);
  resize(client_width, 700);

  // Order_TAB_Panels numbers the panel captions; Move_GroupBoxs then calls order_tabs to chain the
  // fields inside them.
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
    // Captions are numbered from 1 in table order, as in "1. " followed by the panel's text.
    p->set_caption(QString::number(i + 1) + ". " + qtext(ws_.Text_Table, tables[i].caption_text));
    if (previous)
      setTabOrder(previous, p);
    previous = p;
  }
}

// The Tab chain runs through each panel's header, then its directly contained focusable fields in
// the order par_gen_tab_order derives from their left edges and vertical centres, and ends with OK
// and Cancel.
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
    std::vector<int> lefts, centres;
    for (QWidget *w : p->body()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
      if (w->focusPolicy() & Qt::TabFocus) {
        fields.push_back(w);
        lefts.push_back(w->x());
        centres.push_back(w->y() + w->height() / 2);
      }
    for (std::size_t i : par_gen_tab_order(lefts, centres))
      chain(fields[i]);
  }
  chain(Btn_OK);
  chain(Btn_Cancel);
}

// Only the height varies: with a height of 700 the panel group gets 700 minus both strips, and
// std::max keeps a very short window from giving it a negative height.
void TFParGen::resizeEvent(QResizeEvent *event) {
  EditorDialog::resizeEvent(event);
  // FormResize: the width is fixed; the strips and the panel group follow the height.
  int h = height();
  P_Header->setGeometry(0, 0, width(), header_strip);
  P_Buttons->setGeometry(0, h - button_strip, width(), button_strip);
  CPG->setGeometry(0, header_strip, width(), std::max(0, h - header_strip - button_strip));
}

// ---------------------------------------------------------------- texts

void TFParGen::Set_Lang() {
  const TextTable &t = ws_.Text_Table;
  // Clearing and refilling lists fires their index signals; the flag keeps each of them from
  // triggering its own re-layout.
  relayout_blocked_ = true;
  const ParGenFrameTexts &frame = par_gen_frame_texts;
  setWindowTitle(qtext(t, frame.title));
  set_label_text(L_SW_Desc, qtext(t, frame.description));
  Btn_OK->setText(qtext(t, frame.ok));
  Btn_OK->setToolTip(qtext(t, frame.ok_hint));
  Btn_Cancel->setText(qtext(t, frame.cancel));
  Btn_Cancel->setToolTip(qtext(t, frame.cancel_hint));
  for (const auto &[w, n] : captions_) {
    if (auto *l = qobject_cast<QLabel *>(w))
      set_label_text(l, qtext(t, n));
    else if (auto *b = qobject_cast<QAbstractButton *>(w))
      b->setText(qtext(t, n));
  }
  for (const auto &[w, n] : hints_)
    w->setToolTip(qtext(t, n));
  for (const auto &[list, row] : translated_lists_) {
    list->clear();
    for (int n = row->first_entry_text; n <= row->last_entry_text; ++n)
      list->addItem(qtext(t, n));
    // Each refilled list starts again at its first entry.
    list->setCurrentIndex(0);
  }
  relayout_blocked_ = false;
  // The station titles name their owners; the re-layout puts them back.
  Move_GroupBoxs();
}

// ---------------------------------------------------------------- values

void TFParGen::set_edit_text(QLineEdit *edit, const QString &text) {
  // Edits without a TypingLimit simply take the text.
  if (auto *limit = dynamic_cast<TypingLimit *>(const_cast<QValidator *>(edit->validator())))
    limit->accept_program_text(text);
  edit->setText(text);
}

ParGenDocument TFParGen::document() const {
  // Values are written by position, so keys_ must follow par_gen_keys order, which bind_keys
  // guarantees. A check box gives "1" or "0", an index list its position, and a text list or edit
  // its text.
  ParGenDocument d = ParGenDocument::new_configuration();
  const auto &keys = par_gen_keys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const KeyControl &c = keys_[i];
    std::string &v = d.values()[i];
    if (c.check)
      v = c.check->isChecked() ? "1" : "0";
    else if (c.list && keys[i].kind == ParGenKind::index)
      v = std::to_string(c.list->currentIndex());
    else
      v = (c.list ? c.list->currentText() : c.edit->text()).toStdString();
  }
  return d;
}

// The mirror of document(): a box is ticked only for exactly "1", and a text list matches its
// entry regardless of letter case.
void TFParGen::load(const ParGenDocument &d) {
  relayout_blocked_ = true;
  const auto &keys = par_gen_keys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const KeyControl &c = keys_[i];
    const std::string &v = d.values()[i];
    if (c.check)
      c.check->setChecked(v == "1");
    else if (c.list && keys[i].kind == ParGenKind::index)
      c.list->setCurrentIndex(d.index(keys[i].name));
    else if (c.list) // an entry not in the list shows the first one
      c.list->setCurrentIndex(std::max(0, c.list->findText(q(v), Qt::MatchFixedString)));
    else
      set_edit_text(c.edit, q(v));
  }
  // One re-layout after all values are in, instead of one per changed control.
  relayout_blocked_ = false;
  Move_GroupBoxs();
}

// Only a malformed file is refused; any other load status shows the document it returned. The
// test-as-device box is not a stored key and is cleared on each opening.
bool TFParGen::FormShow() {
  DocumentLoad<ParGenDocument> loaded = load_par_gen_document(ws_.ParGen_File);
  if (loaded.status == LoadStatus::malformed) {
    messages_.error(utf8_from_path(ws_.ParGen_File) + ": " + compose(loaded.error, ws_.Text_Table));
    return false;
  }
  load(loaded.document);
  CB_MQTT_Test_As_Device->setChecked(false);
  return true;
}

// Each value is followed by the 0x1f separator, so the values "ab" and "" give "ab\x1f\x1f" while
// "a" and "b" give "a\x1fb\x1f", and two different documents never give the same snapshot.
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
  // With no stored texts, the check tests the document's own values. The window stays open on a
  // failed check or save and closes only after both pass.
  ParGenDocument d = document();
  if (auto fault = Controllo_Dati(d, ws_.Text_Table)) {
    messages_.error(fault->message);
    return;
  }
  if (auto error = save_par_gen_document(d, ws_.ParGen_File)) {
    messages_.error(compose(*error, ws_.Text_Table));
    return;
  }
  accept();
}

// Connects to the broker with the values on screen, saved or not, on a
// thread of its own; the configuration and its files stay untouched.
void TFParGen::Btn_MQTT_TestClick() {
  // The worker lambda captures mqtt and as_device by reference, which holds because run_and_tell
  // finishes inside this call.
  const TextTable &t = ws_.Text_Table;
  const ParGenDocument d = document();
  // Nothing is sent that OK would refuse.
  if (auto fault = broker_keys_check(d, t)) {
    messages_.error(fault->message);
    return;
  }
  TMQTT mqtt;
  if (auto error = broker_model(d, ws_.certificates_dir(), mqtt)) {
    messages_.error(compose(*error, t));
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
  wait.run_and_tell(messages_);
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
  // Hidden rows are still moved to their computed tops; they are only hidden.
  const std::vector<int> tops = par_gen_row_tops(table, states);
  // The panel ends a margin below its lowest shown input; labels are left
  // out, as their size follows their text.
  int lowest = 0;
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    const ParGenRow &row = table.rows[i];
    RowControls &r = controls.rows[i];
    const bool shown = par_gen_row_shown(row, states);
    // A station title names the side its addresses belong to.
    if (row.station_owner && shown)
      set_label_text(static_cast<QLabel *>(r.caption), q(par_gen_title_text(row, ws_.Text_Table)));
    place_row(row, r, tops[i], shown);
    std::vector<QWidget *> inputs = r.values;
    if (auto *box = qobject_cast<QCheckBox *>(r.caption))
      inputs.push_back(box);
    for (QWidget *w : inputs) {
      if (shown)
        lowest = std::max(lowest, w->y() + w->height());
      // row.enabled points at a member of ParGenStates; rows without one keep their enabled state
      // as it is.
      if (row.enabled)
        w->setEnabled(states.*row.enabled);
    }
  }
  // The body ends bottom_margin below the lowest bottom of any shown input or caption check box.
  controls.panel->set_body_height(lowest + par_gen_grid::bottom_margin);
  if (table.enabled) {
    // The connection type folds and locks the panels of the unused
    // connections, also undoing a manual unfold.
    controls.panel->setEnabled(states.*table.enabled);
    controls.panel->set_expanded(states.*table.enabled);
  }
}

// The flag also prevents re-entry: the signals that disabling and folding panels or changing texts
// can fire come straight back here. The states are computed once from the current controls.
void TFParGen::Move_GroupBoxs() {
  if (relayout_blocked_)
    return;
  relayout_blocked_ = true;
  const ParGenStates states = par_gen_states(document());
  const auto &tables = par_gen_panels();
  for (std::size_t i = 0; i < tables.size(); ++i)
    lay_out(tables[i], panels_[i], states);
  order_tabs();
  relayout_blocked_ = false;
}

// ---------------------------------------------------------------- triggers

bool TFParGen::dot_jump(QWidget *field) {
  // The focus handler scrolls the next byte into view.
  QWidget *next = next_byte_.value(field);
  // A hidden or disabled next byte keeps the focus where it is.
  if (next && next->isVisible() && next->isEnabled())
    next->setFocus(Qt::TabFocusReason);
  return true; // a "." never goes into a byte field
}

bool TFParGen::wheel_scroll(QWheelEvent *event) {
  // The pointer is mapped into the scroll area's coordinates and then compared with its viewport,
  // so turns over the header or the buttons are left alone.
  QPoint at = CPG->mapFromGlobal(event->globalPosition().toPoint());
  // A sideways turn (tilt wheel, touchpad swipe) has no vertical part; it
  // must not scroll the panels down.
  if (!CPG->viewport()->geometry().contains(at) || event->angleDelta().y() == 0)
    return false;
  QScrollBar *bar = CPG->verticalScrollBar();
  auto action = event->angleDelta().y() > 0 ? QAbstractSlider::SliderSingleStepSub
                                            : QAbstractSlider::SliderSingleStepAdd;
  // Each event with any vertical part scrolls by the system's wheel line count times the single
  // step of 28 pixels: 3 lines move 84 pixels, whatever the size of the turn.
  for (int i = 0; i < QApplication::wheelScrollLines(); ++i)
    bar->triggerAction(action);
  return true;
}

// A "." in a linked byte field and a handled wheel turn are consumed here; all other events go to
// the base dialog's filter.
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
  // The certificates folder is created if needed before the chooser opens there; a cancelled
  // choice or a failed placement leaves the field untouched.
  std::filesystem::path dir = ws_.certificates_dir();
  ensure_certificates_dir(dir);
  std::optional<std::filesystem::path> chosen =
      messages_.ask_open_file({std::string(), dir, "Any Files (*)"});
  if (!chosen || chosen->empty())
    return;
  std::optional<std::string> name = place_certificate(dir, *chosen, messages_, ws_.Text_Table);
  if (!name)
    return;
  // The field is emptied first, then set through set_edit_text so its typing limit takes the new
  // name as its baseline.
  field->clear();
  set_edit_text(field, q(*name));
}

} // namespace tessitor
