// The window tests' world itself: the shop answers and the session starts logged out.
#include "guiworld.h"

namespace albumist::test {
namespace {

TEST_F(GuiWorld, StartsLoggedOutAndLogsTheDemoAccountIn) {
  EXPECT_FALSE(session->LoggedIn());
  LogInDemoAccount();
  EXPECT_TRUE(session->LoggedIn());
  EXPECT_FALSE(app->config.FCookieValue.empty());
}

}  // namespace
}  // namespace albumist::test
