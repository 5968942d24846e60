// A desk calendar of the demo shop under a customer's mouse and keys: it opens with next month's
// grids laid out (lunar line included), the customer types another first year and picks the
// month from the list, places a photo, moves the start a month on and switches the lunar line
// off; the grids follow every choice and the photo and the template's text stay.
#include <QDate>
#include <QTest>
#include <QWebEngineView>

#include "designpagetest.h"
#include "walks/pageinput.h"

namespace albumist::test {
namespace {

class DesignCalendarTest : public DesignPageTest {
 protected:
  int TemplateId() const override { return 1002; }
  std::string ProductArgs() const override { return "t=1002,gp=58,p=201,mip=13,dip=13,map=13"; }

  // The texts of a page: the grids' first (the month's title leads), then the others.
  std::vector<std::string> Texts(size_t index) {
    std::vector<std::string> texts;
    const auto book = page->Book();
    if (index < book->Pages.size())
      for (const PText& t : book->Pages[index].Texts) texts.push_back(t.Text);
    return texts;
  }
  bool Holds(size_t index, const std::string& text) {
    const auto texts = Texts(index);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  std::string Title(size_t index) {
    const auto texts = Texts(index);
    return texts.empty() ? "" : texts.front();
  }
  bool TitleBecomes(size_t index, const std::string& title) {
    const bool shown = WaitFor([&] { return Title(index) == title; }, 20000);
    EXPECT_TRUE(shown) << "page " << index << " is titled \"" << Title(index) << "\", not \"" << title << "\"";
    return shown;
  }
};

TEST_F(DesignCalendarTest, TheChosenFirstMonthsGridShowsWithItsLunarLineAndAnotherStartKeepsThePlacedPhoto) {
  // A calendar made today starts next month.
  const QDate next = QDate::currentDate().addMonths(1);
  ASSERT_TRUE(TitleBecomes(1, std::to_string(next.year()) + "年" + std::to_string(next.month()) + "月"));
  EXPECT_TRUE(WaitForElement(View(), {"#calendarBar", {}}).has_value());

  // The customer types the year, then picks January from the month list with the keyboard.
  ASSERT_TRUE(ClickInView(View(), Where("#calendarYear")));
  ASSERT_TRUE(PressKeyInPage(View(), Qt::Key_A, Qt::ControlModifier));
  ASSERT_TRUE(TypeInPage(View(), "2023"));
  ASSERT_TRUE(PressKeyInPage(View(), Qt::Key_Tab));
  ASSERT_TRUE(TitleBecomes(1, "2023年" + std::to_string(next.month()) + "月"));
  ASSERT_TRUE(PressKeyInPage(View(), Qt::Key_Home));
  ASSERT_TRUE(TitleBecomes(1, "2023年1月"));
  EXPECT_EQ(Title(12), "2023年12月");
  // January 2023: 春节 on the 22nd, 除夕 the day before, the lunar date under every other day.
  const auto january = Texts(1);
  EXPECT_TRUE(Holds(1, "春节") && Holds(1, "除夕") && Holds(1, "大寒") && Holds(1, "初二"));
  EXPECT_EQ(january.size(), 1u + 7 + 31 * 2 + 1) << "title, weekdays, days with their lunar line, the wish text";
  EXPECT_EQ(january.back(), "在这里写下这个月的心愿");

  // A photo into January's frame, large enough for the month's wide frame in print.
  form->dialogs.choosePhotos = [this](const std::string&) {
    return std::vector<std::string>{Photo("海边.jpeg", 3600, 1400, Qt::blue), Photo("山.png", 1400, 1800, Qt::darkGreen)};
  };
  ASSERT_TRUE(ClickElement(View(), {"#importPhotos", {}}));
  ASSERT_TRUE(WaitFor([&] { return page->PhotoCount() == 2; }, 30000));
  ASSERT_TRUE(page->TurnTo(1));
  ASSERT_TRUE(page->DragPhotoOntoFrame(0, 0));
  const std::string placed = page->PhotoIn(1, 0);

  // A month later: February 2023 to January 2024.
  ASSERT_TRUE(ClickElement(View(), {"#calendarLater", {}}));
  ASSERT_TRUE(TitleBecomes(1, "2023年2月"));
  EXPECT_EQ(Title(12), "2024年1月");
  EXPECT_EQ(page->PhotoIn(1, 0), placed);
  EXPECT_EQ(Texts(1).size(), 1u + 7 + 28 * 2 + 1);
  EXPECT_TRUE(Holds(1, "元宵") && Holds(1, "立春"));
  EXPECT_EQ(Texts(1).back(), "在这里写下这个月的心愿");

  // The lunar line off: numbers alone.
  ASSERT_TRUE(ClickElement(View(), {"#calendarLunar", {}}));
  ASSERT_TRUE(WaitFor([&] { return Texts(1).size() == 1u + 7 + 28 + 1; }, 20000)) << Texts(1).size();
  EXPECT_FALSE(Holds(1, "元宵"));
  EXPECT_EQ(page->PhotoIn(1, 0), placed);

  // The saved work holds the choice and the grids as shown.
  const auto saved = SavedWithTheButton();
  ASSERT_TRUE(saved) << ::testing::PrintToString(questions) << ::testing::PrintToString(warnings);
  EXPECT_EQ(saved->ExStrAttr1, "calendar:start=2023-02;lunar=0");
  ASSERT_EQ(saved->Pages.size(), 13u);
  EXPECT_EQ(saved->Pages[1].Texts.size(), 1u + 7 + 28 + 1);
  EXPECT_EQ(saved->Pages[1].Texts[0].Text, "2023年2月");
}

}  // namespace
}  // namespace albumist::test
