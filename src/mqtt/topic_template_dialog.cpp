/*
 * A dialog for editing one topic template in a plain text box, with a table of the available
 * keywords below it. exec() first runs FormShow, which reapplies the texts and refills the keyword
 * table. A caller therefore sets the text with set_text, runs exec and reads the result back with
 * text(). set_text turns CR LF and a lone CR into the editor's line feeds, and text() turns every
 * line separator back into CR LF.
 */
#include "mqtt/topic_template_dialog.h"

#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocument>

#include "mqtt/topic_validation.h"
#include "widgets/window_header_widget.h"

namespace tessitor {

TFTopicTemplate::TFTopicTemplate(Workspace &ws, Messages &messages, QWidget *parent)
    : QDialog(parent), ws_(ws), messages_(messages) {
  // The widgets must exist before Set_Lang writes their texts.
  FormCreate();
  Set_Lang();
}

void TFTopicTemplate::FormCreate() {
  setObjectName("TFTopicTemplate");
  QFont f(QStringLiteral("Verdana"));
  f.setPixelSize(11);
  setFont(f);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  L_SW_Code = make_code_label(this);
  L_SW_Desc = make_label(this, "L_SW_Desc", 16, 42, true);
  L_SW_Desc->setStyleSheet("color: #808080;");

  RE_TopicTemplate = new QPlainTextEdit(this);
  RE_TopicTemplate->setObjectName("RE_TopicTemplate");
  RE_TopicTemplate->setGeometry(16, 68, 603, 150);
  RE_TopicTemplate->setLineWrapMode(QPlainTextEdit::NoWrap);

  L_List_Keywords = make_label(this, "L_List_Keywords", 16, 228, true);
  ASG_Keywords = new QTableWidget(0, 2, this);
  ASG_Keywords->setObjectName("ASG_Keywords");
  ASG_Keywords->setGeometry(16, 248, 603, 100);
  ASG_Keywords->horizontalHeader()->setStretchLastSection(true);
  ASG_Keywords->setColumnWidth(0, 180);
  ASG_Keywords->verticalHeader()->setVisible(false);

  Btn_OK = make_button(this, "Btn_OK", 393, 358, 110, 28);
  Btn_Cancel = make_button(this, "Btn_Cancel", 509, 358, 110, 28);
  connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
  connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(635, 396);
}

void TFTopicTemplate::Set_Lang() {
  const TextTable &t = ws_.Text_Table;
  // The text numbers depend on TopicTemplate. FormShow calls Set_Lang, so the flag is read again
  // at each showing.
  setWindowTitle(qtext(t, TopicTemplate ? 1701 : 1700));
  set_label_text(L_SW_Desc, qtext(t, TopicTemplate ? 1703 : 1702));
  set_label_text(L_List_Keywords, qtext(t, 1704));
  ASG_Keywords->setHorizontalHeaderLabels({qtext(t, 1705), qtext(t, 1706)});
  Btn_OK->setText(qtext(t, 1707));
  Btn_Cancel->setText(qtext(t, 1708));
}

void TFTopicTemplate::Laod_Keywords() {
  const auto &keywords = topic_keywords();
  // With no keywords the grid still shows one empty row.
  int rows = std::max<int>(1, static_cast<int>(keywords.size()));
  // clearContents deletes the old items before the new ones are set, so refilling at each showing
  // does not pile them up.
  ASG_Keywords->clearContents();
  ASG_Keywords->setRowCount(rows);
  for (int r = 0; r < rows; ++r) {
    bool has = r < static_cast<int>(keywords.size());
    // The keyword stays editable so that it can be selected and copied.
    auto *keyword = new QTableWidgetItem(
        has ? QString::fromStdString(keywords[static_cast<std::size_t>(r)].keyword) : QString());
    auto *description = new QTableWidgetItem(
        has ? QString::fromStdString(keywords[static_cast<std::size_t>(r)].description)
            : QString());
    // Only the description is read-only.
    description->setFlags(description->flags() & ~Qt::ItemIsEditable);
    ASG_Keywords->setItem(r, 0, keyword);
    ASG_Keywords->setItem(r, 1, description);
  }
}

void TFTopicTemplate::FormShow() {
  Set_Lang();
  Laod_Keywords();
  RE_TopicTemplate->setFocus();
}

int TFTopicTemplate::exec() {
  FormShow();
  return QDialog::exec();
}

void TFTopicTemplate::set_text(const std::string &text) {
  QString s = QString::fromStdString(text);
  // CR LF is replaced first so that it becomes one line feed, not two: "a\r\nb" gives "a\nb",
  // while a lone CR in "a\rb" is handled by the next line.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar('\r'), QChar('\n'));
  RE_TopicTemplate->clear();
  RE_TopicTemplate->setPlainText(s);
}

std::string TFTopicTemplate::text() const {
  // toPlainText() would also turn a no-break space into a plain one; the raw
  // text keeps every character and only its line separators are converted.
  QString s = RE_TopicTemplate->document()->toRawText();
  QString out;
  // The 16 extra characters cover part of the growth from each separator becoming two characters.
  out.reserve(s.size() + 16);
  for (QChar c : s) {
    switch (c.unicode()) {
    case QChar::ParagraphSeparator:
    case QChar::LineSeparator:
    case 0xfdd0: // frame start and end marks of the document
    case 0xfdd1:
    case u'\n':
      // Each separator becomes CR LF, so a text given to set_text comes back with its line breaks
      // as CR LF, even where it had a lone CR.
      out += QStringLiteral("\r\n");
      break;
    default:
      out += c;
    }
  }
  return out.toStdString();
}

} // namespace tessitor
