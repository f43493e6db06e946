/*
 * Draws a PNG picture as a button, with a grey version for the disabled state and a frame while
 * hovered. Loading prepares both pictures, and painting picks one.
 */
#include "ui/image_button.h"

#include <QEnterEvent>
#include <QFile>
#include <QPainter>
#include <algorithm>

// The library is static: its resources must be pulled in by name or the linker drops them.
static void InitUiResources() {
  // A static local is initialised once, so later buttons skip the registration.
  static const bool registered = [] {
    Q_INIT_RESOURCE(ui);
    return true;
  }();
  (void)registered;
}

zkImageButton::zkImageButton(QWidget* parent) : QAbstractButton(parent) {
  InitUiResources();
  setCursor(Qt::PointingHandCursor);
}

// Returns 1 on success, 0 when the data is not a readable PNG and -1 when the resource cannot be
// opened or is empty. The old pictures are dropped first, so a failure leaves the button blank.
int zkImageButton::LoadPngResource(const QString& resource) {
  picture_ = QImage();
  disabledPicture_ = QImage();

  QFile file(resource);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray bytes = file.readAll();
  if (bytes.isEmpty()) return -1;

  QImage decoded;
  if (!decoded.loadFromData(bytes, "PNG") || decoded.isNull()) return 0;
  picture_ = decoded.convertToFormat(QImage::Format_ARGB32);
  disabledPicture_ = DisabledPicture(picture_);

  setFixedSize(picture_.size());
  raise();
  update();
  return 1;
}

QImage zkImageButton::DisabledPicture(const QImage& picture) {
  QImage grey = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < grey.height(); ++y) {
    // Treating the line as QRgb values relies on the 32-bit format chosen above.
    auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
    for (int x = 0; x < grey.width(); ++x) {
      const QRgb pixel = line[x];
      // The added 0.38 lifts dark tones: black becomes 97 and white 252, so the picture looks
      // faded. Transparency is kept.
      const float level = 0.2125f * static_cast<float>(qRed(pixel)) / 255.0f +
                          0.2577f * static_cast<float>(qGreen(pixel)) / 255.0f +
                          0.1361f * static_cast<float>(qBlue(pixel)) / 255.0f + 0.38f;
      const int channel = static_cast<int>(std::clamp(level, 0.0f, 1.0f) * 255.0f + 0.5f);
      line[x] = qRgba(channel, channel, channel, qAlpha(pixel));
    }
  }
  return grey;
}

QSize zkImageButton::sizeHint() const { return HasPicture() ? picture_.size() : QSize(32, 32); }

void zkImageButton::paintEvent(QPaintEvent*) {
  if (!HasPicture()) return;
  // The parent shows through where the picture is transparent; no background fill is needed.
  QPainter painter(this);
  if (isEnabled()) {
    painter.drawImage(QPoint(0, 0), picture_);
  } else {
    painter.drawImage(rect(), disabledPicture_, picture_.rect());
  }
  if (hovered_) {
    painter.setPen(QPen(kFrameColour, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(HoverFrame());
  }
}

void zkImageButton::enterEvent(QEnterEvent* event) {
  SetHovered(true);
  QAbstractButton::enterEvent(event);
}

void zkImageButton::leaveEvent(QEvent* event) {
  SetHovered(false);
  QAbstractButton::leaveEvent(event);
}

// Repaints only when the state really changes.
void zkImageButton::SetHovered(bool hovered) {
  if (hovered_ == hovered) return;
  hovered_ = hovered;
  update();
}
