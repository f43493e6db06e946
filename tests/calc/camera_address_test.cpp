// A camera's address as typed: the user and password come apart from what is shown and kept.
#include "calc/camera_address.h"

#include <gtest/gtest.h>

namespace {

struct AddressCase {
  const char* typed;
  const char* shown;  // nullptr: refused
  const char* user;
  const char* password;
};

const AddressCase kCases[] = {
    {"rtsp://cam.local/live", "rtsp://cam.local/live", "", ""},
    {"RTSP://10.0.0.5:8554", "rtsp://10.0.0.5:8554", "", ""},
    {"rtsps://[fe80::1]:322/stream?x=1#y", "rtsps://[fe80::1]:322/stream?x=1#y", "", ""},
    {"rtsp://admin:secret@cam/h264", "rtsp://cam/h264", "admin", "secret"},
    {"rtsp://admin@cam/", "rtsp://cam/", "admin", ""},
    // The last "@" of the address ends the user information, whatever the password holds
    // ("/", "?", "#", "@"): a path writes its "@" as %40. Percent signs are decoded.
    {"rtsp://a%40b:p@ss@cam/x%40y", "rtsp://cam/x%40y", "a@b", "p@ss"},
    {"rtsp://u:p/a?s#s@cam/x", "rtsp://cam/x", "u", "p/a?s#s"},
    {"rtsp://u:123/x@cam", "rtsp://cam", "u", "123/x"},
    {"rtsp://u:p%3Aw%2F@cam", "rtsp://cam", "u", "p:w/"},
    {"http://cam/", nullptr, "", ""},
    {"file:///etc/passwd", nullptr, "", ""},
    {"rtsp://", nullptr, "", ""},
    {"rtsp://:554/", nullptr, "", ""},
    {"rtsp://cam:0/", nullptr, "", ""},
    {"rtsp://cam:65536/", nullptr, "", ""},
    {"rtsp://cam:/", nullptr, "", ""},
    {"rtsp://ca m/", nullptr, "", ""},
    {"rtsp://cam/\n", nullptr, "", ""},
    {"rtsp://u:%4@cam/", nullptr, "", ""},
};

TEST(CameraAddress, KeepsUserAndPasswordApartFromTheShownAddress) {
  for (const AddressCase& c : kCases) {
    const auto address = ParseCameraAddress(c.typed);
    ASSERT_EQ(address.has_value(), c.shown != nullptr) << c.typed;
    EXPECT_EQ(CameraAddressProblem(c.typed).has_value(), c.shown == nullptr) << c.typed;
    if (!address) continue;
    EXPECT_EQ(address->Shown(), c.shown) << c.typed;
    EXPECT_EQ(address->user, c.user) << c.typed;
    EXPECT_EQ(address->password, c.password) << c.typed;
    EXPECT_EQ(address->hadCredentials, std::string(c.user) != "") << c.typed;
  }
  EXPECT_FALSE(ParseCameraAddress("rtsp://cam/" + std::string(kLongestCameraAddress, 'a')));
}

// What is opened reads back as the same user and password, whatever characters they hold.
TEST(CameraAddress, CredentialsGoIntoTheOpenedAddressEncoded) {
  const auto address = ParseCameraAddress("rtsp://cam:554/live");
  ASSERT_TRUE(address);
  const std::string opened = address->WithCredentials("us er@x", "p:w/@%?#");
  EXPECT_EQ(opened, "rtsp://us%20er%40x:p%3Aw%2F%40%25%3F%23@cam:554/live");
  const auto back = ParseCameraAddress(opened);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->user, "us er@x");
  EXPECT_EQ(back->password, "p:w/@%?#");
  EXPECT_EQ(back->Shown(), "rtsp://cam:554/live");
  EXPECT_EQ(address->WithCredentials("", "ignored"), "rtsp://cam:554/live");
}

}  // namespace
