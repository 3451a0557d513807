// A panel with a 24-pixel header showing its caption and an expand mark;
// clicking the header folds the body away or brings it back. The body holds
// controls placed by hand; the panel's height is the header plus, while
// expanded, the body height its owner sets.
#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

namespace tessitor {

class CollapsiblePanelWidget : public QWidget {
  Q_OBJECT
public:
  static constexpr int header_height = 24;

  explicit CollapsiblePanelWidget(QWidget *parent = nullptr);

  void set_caption(const QString &caption);
  QString caption() const;
  QWidget *body() const { return body_; }
  QWidget *header() const { return header_; }

  bool expanded() const { return expanded_; }
  void set_expanded(bool expanded);
  void set_body_height(int height);

signals:
  // Emitted when the user or the program folds or unfolds the panel.
  void expanded_changed(bool expanded);

protected:
  void resizeEvent(QResizeEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void update_geometry();

  QWidget *header_;
  QLabel *caption_;
  QLabel *mark_;
  QWidget *body_;
  bool expanded_ = true;
  int body_height_ = 0;
};

} // namespace tessitor
