// The materials dialog over the demo shop's materials page: the keys the designer already holds
// are marked there, and the keys the customer picks come back with their type, closing the
// dialog; closing it without a pick hands nothing back.
#include <QTimer>

#include "gui/designer/materialsform.h"
#include "gui/web/webpane.h"
#include "guiworld.h"
#include "pagescript.h"
#include "sampleart.h"
#include "walks/pageinput.h"

namespace albumist::test {
namespace {

class MaterialsFormTest : public GuiWorld {
 protected:
  // The sample materials' keys of one kind, as the page lists them.
  static std::vector<std::string> KeysOf(shopd::ArtKind kind) {
    std::vector<std::string> keys;
    for (const auto& art : shopd::SampleArtworks())
      if (art.kind == kind) keys.push_back(art.key);
    return keys;
  }
  static std::vector<std::string> BackgroundKeys() { return KeysOf(shopd::ArtKind::Background); }
  static QString Evaluate(gui::TMaterialsForm& form, const QString& script) {
    return EvaluateInPage(*form.Pane(), script).toString();
  }
  // Runs `customer` once the page lists its materials, inside the modal dialog; a guard ends a
  // dialog that a broken page would leave open.
  static bool RunWithCustomer(gui::TMaterialsForm& form, const std::string& heldKeys,
                              const std::function<void()>& customer, std::string& type, std::string& keys) {
    QTimer::singleShot(0, &form, [&form, customer] {
      if (!WaitUntil([&] { return Evaluate(form, "String(document.querySelectorAll('#grid .item').length)").toInt() > 1; },
                     30000))
        ADD_FAILURE() << "the materials page listed nothing";
      customer();
    });
    QTimer::singleShot(90000, &form, [&form] { form.reject(); });
    return form.Run(1, 0, heldKeys, [&](const std::string& sType, const std::string& chosen) {
      type = sType;
      keys = chosen;
    });
  }
};

TEST_F(MaterialsFormTest, HeldKeysAreMarkedAndPickedKeysComeBackWithTheirType) {
  const auto backgrounds = BackgroundKeys();
  ASSERT_GE(backgrounds.size(), 3u);
  gui::TMaterialsForm form(*session);
  std::string type, keys;
  QString held;
  const bool chosen = RunWithCustomer(form, backgrounds[0], [&] {
    WaitUntil([&] { return Evaluate(form, "String(document.querySelectorAll('#grid .item.have').length)") != "0"; });
    held = Evaluate(form, "Array.from(document.querySelectorAll('#grid .item.have')).map(e => e.dataset.key).join(';')");
    EXPECT_TRUE(ClickElement(*form.Pane(), {QString("#grid .item[data-key='%1']").arg(QString::fromStdString(backgrounds[2])), {}}));
    EXPECT_TRUE(ClickElement(*form.Pane(), {QString("#grid .item[data-key='%1']").arg(QString::fromStdString(backgrounds[1])), {}}));
    EXPECT_TRUE(ClickElement(*form.Pane(), {"#send:not([disabled])", {}}));
  }, type, keys);
  EXPECT_TRUE(chosen);
  EXPECT_EQ(held.toStdString(), backgrounds[0]) << "the designer's keys reach the page when it has loaded";
  EXPECT_EQ(type, "1");
  EXPECT_EQ(keys, backgrounds[2] + ";" + backgrounds[1]) << "in the order of picking";
}

// The designer places materials by their kind: a pick on another tab than the one the dialog
// opened on comes back with that tab's kind, and starts a new choice.
TEST_F(MaterialsFormTest, APickOnAnotherTabComesBackWithThatTabsKindAlone) {
  const auto backgrounds = BackgroundKeys();
  const auto decorations = KeysOf(shopd::ArtKind::Stamp);
  ASSERT_FALSE(backgrounds.empty());
  ASSERT_FALSE(decorations.empty());
  gui::TMaterialsForm form(*session);
  std::string type, keys;
  const bool chosen = RunWithCustomer(form, "", [&] {
    const auto item = [](const std::string& key) {
      return PageElement{QString("#grid .item[data-key='%1']").arg(QString::fromStdString(key)), {}};
    };
    EXPECT_TRUE(ClickElement(*form.Pane(), item(backgrounds[0])));
    EXPECT_TRUE(ClickElement(*form.Pane(), {"#tabs button[data-type='2']", {}}));
    EXPECT_TRUE(ClickElement(*form.Pane(), item(decorations[0])));
    EXPECT_TRUE(ClickElement(*form.Pane(), {"#send:not([disabled])", {}}));
  }, type, keys);
  EXPECT_TRUE(chosen);
  EXPECT_EQ(type, "2");
  EXPECT_EQ(keys, decorations[0]) << "the background picked before is not sent as a decoration";
}

TEST_F(MaterialsFormTest, ClosingWithoutAPickHandsNothingBack) {
  gui::TMaterialsForm form(*session);
  std::string type = "untouched", keys = "untouched";
  const bool chosen = RunWithCustomer(form, "", [&] { form.reject(); }, type, keys);
  EXPECT_FALSE(chosen);
  EXPECT_EQ(type, "untouched");
  EXPECT_EQ(keys, "untouched");
}

}  // namespace
}  // namespace albumist::test
