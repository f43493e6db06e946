// No password in any output: every way a password can sit in an address, through every writer
// that may show the address (measure's text and JSON, and check, summary and report of a plan
// that holds it). The cameras named are on 127.0.0.1 at a port nothing listens on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "calc/camera_address.h"
#include "tests/cli/cli_fixture.h"
#include "tests/media/camera_server.h"
#include "tests/reportwriter/pdf_inspector.h"

namespace {

// In every password below; found in no output.
constexpr const char* kSecret = "Qz7cr3t";

struct AddressForm {
  const char* name;
  std::string userInfo;  // between "rtsp://" and the host, "@" included
  std::string scheme = "rtsp://";
};

std::string Secret(const std::string& around) {
  const size_t mark = around.find('*');
  return around.substr(0, mark) + kSecret + around.substr(mark + 1);
}

std::vector<AddressForm> Forms() {
  return {
      {"Plain", Secret("viewer:*@")},
      {"Slash", Secret("viewer:a/*@")},
      {"Hash", Secret("viewer:a#*@")},
      {"Question", Secret("viewer:a?*@")},
      {"At", Secret("viewer:a@*@")},
      {"Colon", Secret("viewer:a:*@")},
      {"PercentEncoded", Secret("viewer:%2F%40*%23@")},
      {"AllTogether", Secret("viewer:/?#@%41:*/@")},
      {"Longer1024", Secret("viewer:" + std::string(1100, 'k') + "*@")},
      {"Tab", Secret("viewer:a\t*@")},
      {"Space", Secret("viewer:a *@")},
      {"UserOnly", Secret("*@")},
      {"UpperCaseScheme", Secret("viewer:*@"), "RTSPS://"},
      {"NoSlashes", Secret("viewer:*@"), "rtsp:"},
  };
}

// A port that refuses, held for the whole run, so that no camera is ever reached.
std::string Host() {
  static const media_test::RefusingPort refusing;
  return "127.0.0.1:" + std::to_string(refusing.Port());
}

std::string AddressOf(const AddressForm& form, const std::string& host) {
  return form.scheme + form.userInfo + host + "/clip";
}

// The site plan with the address in a measurement of its first configuration.
std::string PlanHolding(const std::string& address, const ScratchDirectory& folder) {
  std::ifstream in(SitePlan());
  std::stringstream text;
  text << in.rdbuf();
  std::string plan = text.str();
  const std::string element =
      "<Measurement>\r\n<AverageKbps>1000</AverageKbps>\r\n<PeakKbps>1500</PeakKbps>\r\n"
      "<Recording>\r\n<FileName>camera</FileName>\r\n<Address>" +
      address +
      "</Address>\r\n<Date>2026-12-14</Date>\r\n<Hours>24</Hours>\r\n<Codec>H.264</Codec>\r\n"
      "<Width>1920</Width>\r\n<Height>1080</Height>\r\n<FrameRate>25</FrameRate>\r\n"
      "<DurationSeconds>60</DurationSeconds>\r\n<Frames>1500</Frames>\r\n"
      "<KeyframeInterval>50</KeyframeInterval>\r\n<AverageKbps>1000</AverageKbps>\r\n"
      "<PeakKbps>1500</PeakKbps>\r\n</Recording>\r\n</Measurement>\r\n";
  const std::string after = "</VideoAnalyticsMetaData>\r\n";
  const size_t at = plan.find(after);
  if (at == std::string::npos) return {};
  plan.insert(at + after.size(), element);
  const std::string path = folder.File("plan.xml");
  std::ofstream(path, std::ios::binary) << plan;
  return path;
}

// A camera's address is shown with its scheme in lower case.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

class AddressRedactionTest : public testing::TestWithParam<AddressForm> {};

TEST_P(AddressRedactionTest, NoWriterShowsThePassword) {
  const std::string host = Host();
  const std::string address = AddressOf(GetParam(), host);
  const std::string shown = WithoutUserInformation(address);
  EXPECT_EQ(shown, GetParam().scheme + host + "/clip");
  const auto expectHidden = [](const std::string& output, const char* writer) {
    EXPECT_EQ(output.find(kSecret), std::string::npos) << writer << ": " << output;
  };

  const ProgramResult text = Storage({"measure", address});
  EXPECT_EQ(text.status, 1);
  EXPECT_EQ(Lower(text.err).rfind(Lower(shown) + ": ", 0), 0u) << text.err;
  expectHidden(text.out + text.err, "measure");

  const ProgramResult json = Storage({"measure", address, "--format", "json"});
  const auto document = nlohmann::json::parse(json.out, nullptr, false);
  ASSERT_FALSE(document.is_discarded()) << json.out;
  EXPECT_EQ(Lower(document["failures"][0]["file"].get<std::string>()), Lower(shown));
  expectHidden(json.out + json.err, "measure --format json");

  ScratchDirectory folder;
  const std::string plan = PlanHolding(address, folder);
  ASSERT_FALSE(plan.empty());
  for (const char* command : {"check", "summary"}) {
    const ProgramResult result = Storage({command, plan});
    EXPECT_NE(result.err.find("Measurement"), std::string::npos) << command << result.err;
    expectHidden(result.out + result.err, command);
  }
  const std::string pdf = folder.File("report.pdf");
  const ProgramResult report = Storage({"report", plan, "-o", pdf, "--accept-problems"});
  ASSERT_EQ(report.status, 0) << report.err;
  expectHidden(report.out + report.err, "report");
  expectHidden(report_writer_test::ExtractText(pdf), "the report's text");
}

INSTANTIATE_TEST_SUITE_P(Forms, AddressRedactionTest, testing::ValuesIn(Forms()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
