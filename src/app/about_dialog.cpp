/*
 * Builds and shows the About dialog. The constructor lays out fixed-position labels, a logo and an
 * OK button in a 425×148 window. showEvent fills in the product texts each time the dialog appears
 * and centres it when there is no visible parent. A click on the logo or on the link label goes to
 * Label4Click, which opens the home page through open_url and reports a failure through messages_.
 */
#include "app/about_dialog.h"

#include <QDesktopServices>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>

#include "app/version_check.h"
#include "common/product.h"
#include "widgets/window_header_widget.h"

// The logo lives in a resource of the window library; a static library's
// resources must be registered by name.
static void register_resources() {
  Q_INIT_RESOURCE(tessitor);
}

namespace tessitor {

TFAbout::TFAbout(const TextTable &texts, Messages &messages, QWidget *parent)
    : QDialog(parent), texts_(texts), messages_(messages) {
  // Desktop services are the default; the member is set before anything that could call
  // Label4Click.
  open_url = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
  // Runs before the ":/maker_logo.png" pixmap below is loaded, so the resource is found.
  register_resources();
  setObjectName("TFAbout");
  setWindowTitle("About...");
  setFixedSize(425, 148);

  Image2 = new QLabel(this);
  Image2->setObjectName("Image2");
  Image2->setGeometry(12, 12, 81, 81);
  Image2->setPixmap(QPixmap(":/maker_logo.png"));
  Image2->setCursor(Qt::PointingHandCursor);
  // The filter in eventFilter makes a left-button release on the logo act like the link.
  Image2->installEventFilter(this);

  Label1 = make_label(this, "Label1", 108, 12, true);
  Label1->setText("Software Tessitor ");
  Label2 = make_label(this, "Label2", 108, 32, false);
  // Holds references to the member pointers, so the loop below assigns Label6 to Label12 directly.
  const struct {
    QLabel *&label;
    const char *name;
    int left, top;
    const char *text;
  } rows[] = {
      {Label6, "Label6", 108, 56, "Software Code : "}, {Label9, "Label9", 220, 56, ""},
      {Label3, "Label3", 108, 74, "Version :"},        {Label10, "Label10", 220, 74, ""},
      {Label8, "Label8", 108, 92, "Document Code :"},  {Label12, "Label12", 220, 92, ""},
  };
  for (const auto &r : rows) {
    r.label = make_label(this, r.name, r.left, r.top, false);
    r.label->setText(r.text);
    r.label->adjustSize();
  }
  Label1->adjustSize();

  Label4 = make_label(this, "Label4", 0, 0, false);
  Label4->setText(QString("<a href=\"#\" style=\"color:#0000FF;\">%1</a>").arg(Maker_Site));
  Label4->adjustSize();
  // Anchors the link bottom right, 12 px from the right edge and 10 px from the bottom; a 100×16
  // label lands at (313, 122).
  Label4->move(425 - 12 - Label4->width(), 148 - 10 - Label4->height());
  Label4->setCursor(Qt::PointingHandCursor);
  // The href "#" is never used; Label4Click builds the real address.
  connect(Label4, &QLabel::linkActivated, this, [this] { Label4Click(); });

  LbButton1 = make_button(this, "LbButton1", 12, 110, 81, 28);
  LbButton1->setText("OK");
  connect(LbButton1, &QPushButton::clicked, this, &QDialog::accept);
}

void TFAbout::showEvent(QShowEvent *event) {
  set_label_text(Label2, QString::fromLatin1(Software_Desc));
  set_label_text(Label9, QString::fromLatin1(Software_Code));
  set_label_text(Label10, QString::fromLatin1(Software_Version));
  set_label_text(Label12, QString::fromLatin1(Document_Code));
  setFixedSize(425, 148);
  // With a visible parent, Qt's own placement over that parent is kept.
  if (parentWidget() == nullptr || !parentWidget()->isVisible()) {
    if (const QScreen *screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
  }
  QDialog::showEvent(event);
}

bool TFAbout::eventFilter(QObject *watched, QEvent *event) {
  if (watched == Image2 && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
    Label4Click();
    // True consumes the release, so the label does not handle it again.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TFAbout::Label4Click() {
  const std::string url = home_page_url(configured_version_server());
  // A click that does nothing would leave the engineer guessing.
  if (!open_url(QUrl(QString::fromStdString(url))))
    messages_.error(texts_[1472] + url);
}

} // namespace tessitor
