// The product data loader and the main window's two steps around it.
#include "services/productsloader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "foundation/fileutils.h"
#include "foundation/log.h"
#include "foundation/mainthread.h"
#include "foundation/messageports.h"
#include "model/workmodel.h"
#include "model/xmlpersistent.h"
#include "services/tmpservicetypes.h"
#include "store/cataloguefiles.h"
#include "shoppeer.h"
#include "support/silentpeer.h"
#include "support/tempdir.h"

namespace albumist {
namespace {

using namespace std::chrono_literals;

// Fixture whose peer describes the template service and answers the product list with three
// products and the font list with one font; info messages sent through `ports` are collected in
// `notices`.
class ProductsLoader : public ::testing::Test {
 protected:
  // `folder` is declared before `info`, so its path exists when `info` is built from it.
  ProductsLoader() : info(folder.Path()) {
    // The stored address is the description's (ending in "?WSDL"), and the peer's description
    // names the plain path as endpoint.
    info.FTmpserviceUrl = peer.ServeService(tmpsvc::kService, "/TmpServices.asmx");
    TProductsInfo catalogue;
    for (int id : {1, 2, 3}) catalogue.listProduct.Add().prod_id = id;
    peer.Answer(tmpsvc::kService, "GetProductList", catalogue);
    TMObjectList<p_supFonts> fonts;
    fonts.Add().FontName = "黑体";
    peer.Answer(tmpsvc::kService, "GetSupFonts", fonts);
    // Only the message text is kept; the second argument is ignored.
    ports.info = [this](const std::string& message, const std::string&) { notices.push_back(message); };
  }

  // The loader's end posts nothing, so the pump is driven in short slices while waiting for it.
  bool WaitFor(const std::function<bool()>& done) {
    // Ten seconds caps the whole wait, so a loader that never finishes fails the assertion instead
    // of hanging the run.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline)
      if (pump.RunUntil(done, 20ms)) return true;
    return false;
  }

  std::string FontsFile() const { return info.FLocalTmpFontsDirRoot + "Allfonts.xml"; }
  std::string CatalogueFile() const { return info.FProdutsInfoPath + "ProdutsInfo.xml"; }
  // Counts recorded requests whose SOAP operation matches; each comparison adds 0 or 1.
  size_t RequestsOf(const std::string& operation) const {
    size_t n = 0;
    for (const auto& r : peer.Requests()) n += r.operation == operation;
    return n;
  }

  test::TempDir folder;
  test::ShopPeer peer;
  TGlobalInfo info;
  MessagePorts ports;
  std::vector<std::string> notices;
  MainThreadPump pump;
};

// What the completion handler saw; `calls` lets a test check that it ran exactly once.
struct Completion {
  int calls = 0;
  bool success = false;
  std::string error;
  bool onMainThread = false;
};

TEST_F(ProductsLoader, FetchesCatalogueReportsOnTheMainThreadThenWritesFonts) {
  TProductsInfo fresh;
  Completion done;
  int owner = 0;
  // No start call follows, so the loader begins its work when it is constructed.
  auto loader = std::make_unique<TGetProdsInfo>(info, pump.Port(), fresh, [&](bool ok, const std::string& error) {
    ++done.calls;
    done.success = ok;
    done.error = error;
    // Read inside the handler, so the test sees which thread actually ran the report.
    done.onMainThread = pump.Port().IsMainThread();
  }, &owner, ServerFontsKeeper(info));
  // Waiting for both the report and `Finished` matters, because the fonts are written after the
  // report.
  ASSERT_TRUE(WaitFor([&] { return done.calls > 0 && loader->Finished(); }));
  // Destroying the loader and then running what is still queued shows that no second report was
  // posted.
  loader.reset();
  pump.RunPending();
  EXPECT_EQ(done.calls, 1);
  EXPECT_TRUE(done.success) << done.error;
  EXPECT_TRUE(done.onMainThread);
  EXPECT_EQ(fresh.listProduct.size(), 3u);

  TFontsClass fonts;
  // Reading the fonts file back shows the font from the peer's answer was written in local form.
  ASSERT_TRUE(TMXMLPersistent::LoadObjFromXMLFile(fonts, FontsFile()));
  ASSERT_EQ(fonts.fonts.size(), 1u);
  EXPECT_EQ(fonts.fonts[0].FontName, "黑体");
}

TEST_F(ProductsLoader, UnreachableServiceReportsFailureOnceAndKeepsTheFontFile) {
  // A refused port makes the catalogue request fail at once rather than after a time-out.
  info.FTmpserviceUrl = "http://127.0.0.1:" + std::to_string(test::RefusingPort()) + "/TmpServices.asmx?WSDL";
  const std::string previousFonts = "<TFontsClass><fonts/></TFontsClass>";
  std::string writeError;
  // A fonts file already exists, so the test can check that the failure left its bytes as they
  // were.
  ASSERT_TRUE(WriteFileAtomically(FontsFile(), previousFonts, writeError)) << writeError;
  TProductsInfo fresh;
  Completion done;
  int owner = 0;
  TGetProdsInfo loader(info, pump.Port(), fresh, [&](bool ok, const std::string& error) {
    ++done.calls;
    done.success = ok;
    done.error = error;
  }, &owner, ServerFontsKeeper(info));
  ASSERT_TRUE(WaitFor([&] { return done.calls > 0 && loader.Finished(); }));
  EXPECT_EQ(done.calls, 1);
  EXPECT_FALSE(done.success);
  EXPECT_EQ(done.error, "获取产品信息失败，请检查网格是否稳定！");
  std::string text;
  ASSERT_TRUE(ReadFileBytes(FontsFile(), text));
  EXPECT_EQ(text, previousFonts);
}

TEST_F(ProductsLoader, DestroyingTheLoaderStopsItWhileTheShopNeverAnswers) {
  // Closing the window destroys the loader: it must not wait for the shop's time-outs.
  test::SilentPeer silent;
  info.FTmpserviceUrl = silent.Url("/TmpServices.asmx?WSDL");
  TProductsInfo fresh;
  int calls = 0;
  int owner = 0;
  auto loader = std::make_unique<TGetProdsInfo>(
      info, pump.Port(), fresh, [&](bool, const std::string&) { ++calls; }, &owner, ServerFontsKeeper(info));
  const auto guard = std::chrono::steady_clock::now() + 10s;
  while (silent.RequestsStarted() == 0 && std::chrono::steady_clock::now() < guard) std::this_thread::sleep_for(5ms);
  ASSERT_EQ(silent.RequestsStarted(), 1) << "the loader never reached the shop";

  // Destroying on another thread lets the test time it; a destroy that waits for the network
  // leaves the future not ready after ten seconds.
  auto destroyed = std::async(std::launch::async, [&] { loader.reset(); });
  ASSERT_EQ(destroyed.wait_for(10s), std::future_status::ready) << "destroying the loader waited for the network";
  // Runs anything the loader queued before the stop, so a late completion would show up in
  // `calls`.
  pump.RunPending();
  EXPECT_EQ(calls, 0) << "a stopped loader reports nothing";
  EXPECT_EQ(silent.RequestsStarted(), 1) << "no font request after the stop";
  EXPECT_FALSE(FileExists(FontsFile()));
}

TEST_F(ProductsLoader, WithoutOwnerFontsAreLeftAloneAndWithoutHandlerNothingIsReported) {
  TProductsInfo fresh;
  Completion done;
  {
    // Built with a null owner and no fonts keeper, so the loader must not touch the font list at
    // all.
    TGetProdsInfo loader(info, pump.Port(), fresh, [&](bool ok, const std::string&) {
      ++done.calls;
      done.success = ok;
    }, nullptr);
    ASSERT_TRUE(WaitFor([&] { return done.calls > 0 && loader.Finished(); }));
  }
  EXPECT_TRUE(done.success);
  EXPECT_EQ(RequestsOf("GetSupFonts"), 0u);
  EXPECT_FALSE(FileExists(FontsFile()));

  TProductsInfo silent;
  int owner = 0;
  {
    // Built with a null handler: the catalogue is still filled and the fonts still written, but
    // nothing may be posted.
    TGetProdsInfo loader(info, pump.Port(), silent, nullptr, &owner, ServerFontsKeeper(info));
    ASSERT_TRUE(WaitFor([&] { return loader.Finished(); }));
  }
  // `RunPending` returns how many queued tasks it ran, so zero means nothing was posted.
  EXPECT_EQ(pump.RunPending(), 0u);
  EXPECT_EQ(silent.listProduct.size(), 3u);
  EXPECT_TRUE(FileExists(FontsFile()));
}

TEST_F(ProductsLoader, EmptyServerFontListRewritesTheFileWithAnEmptyList) {
  std::string writeError;
  // The existing file holds one font entry, so an unchanged file would still list that entry.
  ASSERT_TRUE(WriteFileAtomically(FontsFile(), "<TFontsClass><fonts><p_supFonts/></fonts></TFontsClass>", writeError)) << writeError;
  peer.Answer(tmpsvc::kService, "GetSupFonts", TMObjectList<p_supFonts>());
  TProductsInfo fresh;
  int owner = 0;
  {
    TGetProdsInfo loader(info, pump.Port(), fresh, nullptr, &owner, ServerFontsKeeper(info));
    ASSERT_TRUE(WaitFor([&] { return loader.Finished(); }));
  }
  TFontsClass fonts;
  // An entry is added before loading, so an empty list afterwards proves the file's empty list
  // replaced it.
  fonts.fonts.Add();
  ASSERT_TRUE(TMXMLPersistent::LoadObjFromXMLFile(fonts, FontsFile()));
  EXPECT_TRUE(fonts.fonts.empty());
}

TEST_F(ProductsLoader, CompletionStoresTheCatalogueAndTellsOnlyWhenTheCountChanged) {
  TProductsInfo current, fresh;
  // `current` has one product and `fresh` one, so the counts match and no notice is expected.
  current.listProduct.Add();
  fresh.listProduct.Add().prod_id = 42;

  OnProductsLoaded(info, ports, current, fresh, true, "");
  EXPECT_TRUE(notices.empty());
  std::unique_ptr<TProductsInfo> stored = ReadStoredProductsInfo(info);
  ASSERT_EQ(stored->listProduct.size(), 1u);
  EXPECT_EQ(stored->listProduct[0].prod_id, 42);

  // `fresh` now has two products against one in `current`, so this call must send the notice.
  fresh.listProduct.Add();
  OnProductsLoaded(info, ports, current, fresh, true, "");
  EXPECT_EQ(notices, (std::vector<std::string>{"本地产品已更新完毕!"}));
  EXPECT_EQ(ReadStoredProductsInfo(info)->listProduct.size(), 2u);

  // A failed load passes an empty catalogue and the error text; the stored file keeps two
  // products, no notice is sent, and the text goes to the day log after the stamp's closing "] ".
  OnProductsLoaded(info, ports, current, TProductsInfo(), false, "获取产品信息失败，请检查网格是否稳定！");
  EXPECT_EQ(ReadStoredProductsInfo(info)->listProduct.size(), 2u) << "a failure changes nothing";
  EXPECT_EQ(notices.size(), 1u);
  std::vector<std::string> lines = test::DayLogLines(folder.Path());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("] 获取产品信息失败，请检查网格是否稳定！"), std::string::npos);
}

TEST_F(ProductsLoader, StoredCatalogueThatIsMissingOrBrokenReadsEmpty) {
  EXPECT_TRUE(ReadStoredProductsInfo(info)->listProduct.empty());
  std::string writeError;
  // The file is cut off mid-element, so reading it fails, and the result is then an empty
  // catalogue rather than no object.
  ASSERT_TRUE(WriteFileAtomically(CatalogueFile(), "<TProductsInfo><listProduct><ProductModel><prod_id>x", writeError)) << writeError;
  EXPECT_TRUE(ReadStoredProductsInfo(info)->listProduct.empty());
}

}  // namespace
}  // namespace albumist
