/*
 * Checks the message helpers, which route warnings, yes/no questions and notices through the
 * function ports of MessagePorts. The fixture records each call with its kind, text and caption,
 * and answers each question with the value in answer.
 */
#include "foundation/messageports.h"

#include <gtest/gtest.h>

namespace albumist {

namespace {

struct Shown {
  std::string kind, message, caption;
};

class MessageBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    ports.warning = [this](const std::string& m, const std::string& c) { shown.push_back({"warning", m, c}); };
    ports.askYesNo = [this](const std::string& m, const std::string& c, int) {
      shown.push_back({"ask", m, c});
      return answer;
    };
    ports.info = [this](const std::string& m, const std::string& c) { shown.push_back({"info", m, c}); };
    ports.title = "照片工坊";
  }
  std::vector<Shown> shown;
  bool answer = true;
  albumist::MessagePorts ports;
};

// An empty caption and "SYS" in any letter case are replaced by ports.title; any other caption,
// even "SYSTEM", passes through unchanged, and AskYesNo follows the same rule.
TEST_F(MessageBoxes, CaptionRule) {
  for (const char* standIn : {"", "SYS", "sys", "SyS"}) {
    ShowWarning(ports, "m", standIn);
    EXPECT_EQ(shown.back().caption, "照片工坊") << standIn;
  }
  ShowWarning(ports, "m", "SYSTEM");
  EXPECT_EQ(shown.back().caption, "SYSTEM");
  AskYesNo(ports, "q?", "sys");
  EXPECT_EQ(shown.back().caption, "照片工坊");
}

// ShowInfo takes no caption and uses the fixed "提示", not ports.title.
TEST_F(MessageBoxes, InfoAlwaysCarriesPromptCaption) {
  ShowInfo(ports, "本地产品已更新完毕!");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].kind, "info");
  EXPECT_EQ(shown[0].caption, "提示");
}

// Once the ports are reset to empty, AskYesNo answers false and ShowWarning records nothing, so
// shown still holds only the two earlier questions.
TEST_F(MessageBoxes, AskYesNoReturnsTheAnswerAndNoPortMeansNo) {
  answer = false;
  EXPECT_FALSE(AskYesNo(ports, "q?"));
  answer = true;
  EXPECT_TRUE(AskYesNo(ports, "q?"));
  ports = albumist::MessagePorts();
  EXPECT_FALSE(AskYesNo(ports, "q?"));
  EXPECT_NO_THROW(ShowWarning(ports, "nobody listens"));
  EXPECT_EQ(shown.size(), 2u);
}

}  // namespace

}  // namespace albumist
