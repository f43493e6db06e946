#pragma once
// A button drawn as a PNG picture: the picture at its natural size when enabled, a light grey
// version when disabled, a thin frame while the mouse rests on it, and the hand pointer.
#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

class zkImageButton : public QAbstractButton {
  Q_OBJECT

 public:
  // The program's own 24 x 24 "info" picture.
  static inline const QString kInfoPicture = QStringLiteral(":/images/info.png");
  static constexpr QColor kFrameColour = QColor(0xF8, 0xCA, 0x7F);

  explicit zkImageButton(QWidget* parent = nullptr);

  // Loads the picture and resizes the button to it: 1 on success, 0 when the bytes are not a
  // picture that can be decoded, -1 when the resource is missing or empty. Any earlier
  // picture is dropped first, so a failed load leaves none and draws nothing.
  int LoadPngResource(const QString& resource = kInfoPicture);

  bool HasPicture() const { return !picture_.isNull(); }
  // The hover frame's outline, from the picture's size (not the button's).
  QRect HoverFrame() const { return {2, 2, picture_.width() - 5, picture_.height() - 5}; }

  // Every colour channel becomes 0.2125 R + 0.2577 G + 0.1361 B + 0.38; alpha is kept.
  static QImage DisabledPicture(const QImage& picture);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void SetHovered(bool hovered);

  QImage picture_;
  QImage disabledPicture_;  // computed once per load, not per paint
  bool hovered_ = false;
};
