/*
 * Checks the picture button by rendering it with grab() and reading single pixels back. The
 * fixture writes small pictures into a temporary folder, and the tests load them, send enter and
 * leave events or disable the button, then compare the pixels with known colours. The failed loads
 * run from a table that pairs damaged or missing input with the result code expected. Creating the
 * button needs a running QApplication.
 */
#include "ui/image_button.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QFile>
#include <QTemporaryDir>

#include "tests/ui/fake_desktop.h"

namespace {

// White has every channel at 1, so the three weights add in full to the offset 0.38. Times 255
// this is about 251.5, and the tolerance of 1 in ExpectChannels accepts both 251 and 252.
constexpr double kWhiteGrey = 0.2125 + 0.2577 + 0.1361 + 0.38;  // 0.9863
// Black adds nothing to the offset, which leaves 0.38 * 255, about 96.9.
constexpr double kBlackGrey = 0.38;

class ImageButtonTest : public testing::Test {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without its
  // folder.
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  // The QFile closes when it goes out of scope, so the bytes are on disk before the caller loads
  // the path.
  QString WriteFile(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  // Left half white, right half black, fully opaque.
  QString WriteWhiteBlackPng() {
    // Columns 0 to 11 are white and 12 to 23 black, so tests sample x = 3 or 10 for white and x =
    // 20 or 22 for black. PNG is lossless, which allows exact comparisons.
    QImage picture(24, 24, QImage::Format_ARGB32);
    picture.fill(Qt::black);
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 12; ++x) picture.setPixel(x, y, qRgb(255, 255, 255));
    }
    const QString path = dir_.filePath(QStringLiteral("white_black.png"));
    EXPECT_TRUE(picture.save(path, "PNG"));
    return path;
  }

  static void ExpectChannels(QRgb pixel, double level) {
    EXPECT_NEAR(qRed(pixel), level * 255, 1.0);
    EXPECT_NEAR(qGreen(pixel), level * 255, 1.0);
    EXPECT_NEAR(qBlue(pixel), level * 255, 1.0);
  }

  QTemporaryDir dir_;
  zkImageButton button_;
};

TEST_F(ImageButtonTest, LoadsTheInfoPictureAndTakesItsSize) {
  // A size other than 24 by 24, so that the size check below proves the load changed it.
  button_.resize(40, 30);
  EXPECT_EQ(button_.LoadPngResource(), 1);
  EXPECT_TRUE(button_.HasPicture());
  EXPECT_EQ(button_.size(), QSize(24, 24));
  EXPECT_EQ(button_.cursor().shape(), Qt::PointingHandCursor);

  const QImage shown = button_.grab().toImage();
  EXPECT_EQ(shown.pixelColor(12, 12).alpha(), 255);
}

struct FailedLoadCase {
  const char* name;
  QByteArray bytes;  // the resource's content, unless it is missing
  bool missing;
  // -1 when there are no bytes to read, 0 when there are bytes but no picture can be made of them.
  int result;
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const FailedLoadCase& c, std::ostream* out) { *out << c.name; }

class ImageButtonFailedLoadTest : public ImageButtonTest,
                                  public testing::WithParamInterface<FailedLoadCase> {};

TEST_P(ImageButtonFailedLoadTest, LeavesNoPictureAndDrawsNothing) {
  const FailedLoadCase& c = GetParam();
  // Loads a good picture first, so that the failed load has something to clear.
  ASSERT_EQ(button_.LoadPngResource(), 1);
  button_.setFixedSize(30, 30);  // the size it keeps when a load fails

  const QString resource = c.missing ? QStringLiteral(":/images/no_such_picture.png")
                                     : WriteFile(QStringLiteral("picture.png"), c.bytes);
  EXPECT_EQ(button_.LoadPngResource(resource), c.result);
  EXPECT_FALSE(button_.HasPicture());
  EXPECT_EQ(button_.size(), QSize(30, 30));

  // The enter event would bring up the hover frame on a button with a picture. Here every pixel
  // must still equal the one at 0, 0.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(&button_, &enter);
  const QImage shown = button_.grab().toImage();
  const QRgb background = shown.pixel(0, 0);
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x)
      ASSERT_EQ(shown.pixel(x, y), background) << x << ", " << y;
  }
}

// The truncated picture contains zero bytes, so its length is given: 8 bytes of signature, 4 of
// chunk length and 4 of chunk type make 16.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageButtonFailedLoadTest,
    testing::Values(FailedLoadCase{"MissingResource", {}, true, -1},
                    FailedLoadCase{"EmptyResource", {}, false, -1},
                    FailedLoadCase{"NotAPicture", QByteArray("this is no PNG"), false, 0},
                    FailedLoadCase{"TruncatedPng", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
                                   false, 0}),
    [](const testing::TestParamInfo<FailedLoadCase>& info) {
      return std::string(info.param.name);
    });

TEST_F(ImageButtonTest, DisabledPictureIsTheLightGreyOfTheColourMatrix) {
  QImage picture(3, 1, QImage::Format_ARGB32);
  picture.setPixel(0, 0, qRgba(255, 255, 255, 255));
  picture.setPixel(1, 0, qRgba(0, 0, 0, 255));
  // Red alone gives 0.2125 + 0.38 = 0.5925, about 151 in each channel. The partial alpha shows
  // that transparency is kept and does not darken the colour.
  picture.setPixel(2, 0, qRgba(255, 0, 0, 77));
  const QImage grey = zkImageButton::DisabledPicture(picture);

  ExpectChannels(grey.pixel(0, 0), kWhiteGrey);
  ExpectChannels(grey.pixel(1, 0), kBlackGrey);
  ExpectChannels(grey.pixel(2, 0), 0.2125 + 0.38);
  EXPECT_EQ(qAlpha(grey.pixel(0, 0)), 255);
  EXPECT_EQ(qAlpha(grey.pixel(2, 0)), 77);
}

TEST_F(ImageButtonTest, PaintsTheGreyPictureWhenDisabledAndTheOriginalWhenEnabled) {
  ASSERT_EQ(button_.LoadPngResource(WriteWhiteBlackPng()), 1);

  QImage shown = button_.grab().toImage();
  EXPECT_EQ(shown.pixel(3, 10), qRgb(255, 255, 255));
  EXPECT_EQ(shown.pixel(20, 10), qRgb(0, 0, 0));

  button_.setEnabled(false);
  shown = button_.grab().toImage();
  ExpectChannels(shown.pixel(3, 10), kWhiteGrey);
  ExpectChannels(shown.pixel(20, 10), kBlackGrey);
}

TEST_F(ImageButtonTest, HoverFrameIsNineteenSquareAtTwoTwo) {
  ASSERT_EQ(button_.LoadPngResource(WriteWhiteBlackPng()), 1);
  // A one-pixel pen draws a QRect's right and bottom edges one pixel beyond its last column and
  // row. This frame therefore covers 2 to 21, not 2 to 20, which is why the corners below use 21.
  EXPECT_EQ(button_.HoverFrame(), QRect(2, 2, 19, 19));
  const QRgb frame = zkImageButton::kFrameColour.rgb();

  // The event is sent directly, so the test does not depend on where the mouse pointer is.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(&button_, &enter);
  QImage shown = button_.grab().toImage();
  for (const QPoint corner :
       {QPoint(2, 2), QPoint(21, 2), QPoint(2, 21), QPoint(21, 21), QPoint(15, 2)}) {
    EXPECT_EQ(shown.pixel(corner), frame) << corner.x() << ", " << corner.y();
  }
  // One pixel outside each corner and one inside the frame keep the picture's colours: the frame
  // is an outline one pixel wide.
  EXPECT_EQ(shown.pixel(1, 1), qRgb(255, 255, 255));
  EXPECT_EQ(shown.pixel(22, 22), qRgb(0, 0, 0));
  EXPECT_EQ(shown.pixel(10, 10), qRgb(255, 255, 255));

  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&button_, &leave);
  shown = button_.grab().toImage();
  EXPECT_EQ(shown.pixel(2, 2), qRgb(255, 255, 255));
  EXPECT_EQ(shown.pixel(21, 21), qRgb(0, 0, 0));
}

TEST_F(ImageButtonTest, LoadingAgainReplacesThePicture) {
  ASSERT_EQ(button_.LoadPngResource(WriteWhiteBlackPng()), 1);
  ASSERT_EQ(button_.LoadPngResource(), 1);
  // The first picture is white at this point, so any other colour here means that it is gone.
  EXPECT_NE(button_.grab().toImage().pixel(3, 10), qRgb(255, 255, 255));
}

}  // namespace
