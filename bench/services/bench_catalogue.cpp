// FetchProductList of a 5,000-product catalogue from a local shop, and the parts of it: our
// envelope read straight into the model (+ the page settings and categories), the same read
// through a parsed tree (how answers in another form are read), beside a bare pugixml parse of
// the same response body.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <malloc.h>

#include <filesystem>
#include <pugixml.hpp>
#include <chrono>
#include <thread>

#include "foundation/globalinfo.h"
#include "model/modelclasses.h"
#include "services/catalogueconvert.h"
#include "services/soapclient.h"
#include "services/tmpoperations.h"
#include "services/tmpservicetypes.h"

namespace albumist {
namespace {

std::string CatalogueAnswer() {
  TProductsInfo info;
  for (int i = 1; i <= 5000; ++i) {
    ProductModel& p = info.listProduct.Add();
    p.prod_id = i;
    p.prod_sortorder = i % 100;
    p.prodinfo_ptid = 101 + i % 3;
    p.prodinfo_name = "产品 " + std::to_string(i);
    p.prodinfo_thumb = "http://img.example/thumbs/" + std::to_string(i) + ".jpg";
    p.prod_market_price = 99.5 + i;
    p.prod_price = 79.9 + i;
    p.pt_typename = "相册";
    p.prod_bindtype_id = 2;
    p.prodinfo_pagenum = 20;
    p.prodinfo_maxpagenum = 60;
    p.prod_page_price = 1.5;
    p.psWH = 1.333;
    p.strParm = "p=" + std::to_string(i) + ",t=" + std::to_string(i) + ",mip=20,gp=79.9";
    p.prod_sizeid = 5;
    p.prodinfo_minpagenum = 10;
    p.prod_sortno = std::to_string(i);
  }
  for (int i = 1; i <= 5000; i += 2) {
    p_custom_product& m = info.listCProd.Add();
    m.pcp_id = i;
    m.pcp_pct_id = 7;
    m.pcp_prodinfo_id = i;
    m.pcp_enable = true;
  }
  p_custom_type& type = info.listCType.Add();
  type.pct_id = 7;
  soap::OmitOnWire(type, &p_custom_type::pct_typename, &p_custom_type::pct_icon, &p_custom_type::pct_banner,
                   &p_custom_type::pct_indexpic, &p_custom_type::pct_bindlist, &p_custom_type::pct_themelist,
                   &p_custom_type::pct_sizelist);
  soap::OmitOnWire(info, &TProductsInfo::listTheme, &TProductsInfo::listPType, &TProductsInfo::liPicSize,
                   &TProductsInfo::liBindType);
  return soap::WriteSoapResponse(tmpsvc::kNamespace, "GetProductList", info);
}

const std::string& Answer() {
  static const std::string body = CatalogueAnswer();
  return body;
}

constexpr const char* kPageSetting = "101*24*12@102*30*20";

void BM_PugixmlParseOnly(benchmark::State& state) {
  Answer();  // built once, outside the timed loop
  for (auto _ : state) {
    pugi::xml_document doc;
    benchmark::DoNotOptimize(doc.load_buffer(Answer().data(), Answer().size()));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Answer().size()));
}

// Every element visited once for its name, attributes and text: the least any reader of the
// parsed tree does, for orientation beside the bare parse.
size_t Visit(const pugi::xml_node& node) {
  size_t sum = 0;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    sum += size_t(*child.name()) + size_t(*child.child_value()) + (child.first_attribute() ? 1 : 0) + Visit(child);
  return sum;
}

void BM_PugixmlParseAndVisit(benchmark::State& state) {
  Answer();
  for (auto _ : state) {
    pugi::xml_document doc;
    doc.load_buffer(Answer().data(), Answer().size(), pugi::parse_default | pugi::parse_embed_pcdata);
    benchmark::DoNotOptimize(Visit(doc));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Answer().size()));
}

void BM_ReadEnvelope(benchmark::State& state) {
  Answer();
  for (auto _ : state) {
    TProductsInfo info;
    std::string error;
    if (!soap::ReadSoapResponse(Answer(), "GetProductList", info, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(info);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Answer().size()));
}

void BM_ReadEnvelopeThroughTree(benchmark::State& state) {
  Answer();
  for (auto _ : state) {
    TProductsInfo info;
    std::string error;
    if (!soap::ReadSoapResponseFromTree(Answer(), "GetProductList", info, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(info);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Answer().size()));
}

void BM_ReadEnvelopeAndConvert(benchmark::State& state) {
  for (auto _ : state) {
    TProductsInfo local;
    std::string error;
    if (!soap::ReadSoapResponse(Answer(), "GetProductList", local, error) ||
        !PrepareServiceCatalogue(local, kPageSetting, error))
      state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(local);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Answer().size()));
}

void BM_FetchProductListFromLocalShop(benchmark::State& state) {
  httplib::Server server;
  std::string endpoint;
  server.Get("/TmpServices.asmx", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(soap::MakeServiceWsdl(tmpsvc::kService, endpoint), "text/xml");
  });
  server.Post("/TmpServices.asmx", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(Answer(), soap::kSoap12ContentType);
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  endpoint = "http://127.0.0.1:" + std::to_string(port) + "/TmpServices.asmx";
  std::thread thread([&] { server.listen_after_bind(); });
  // A stop before the listener runs would be lost; wait until it accepts.
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  TGlobalInfo info(std::filesystem::temp_directory_path().string());
  info.FTmpserviceUrl = endpoint + "?WSDL";
  info.FPageSetting = kPageSetting;
  for (auto _ : state) {
    TProductsInfo local;
    std::string error;
    if (!FetchProductList(info, local, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(local);
  }
  server.stop();
  thread.join();
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Answer().size()));
}

BENCHMARK(BM_ReadEnvelope)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEnvelopeThroughTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEnvelopeAndConvert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlParseAndVisit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FetchProductListFromLocalShop)->Unit(benchmark::kMillisecond)->UseRealTime();

int Main(int argc, char** argv) {
  // Multi-megabyte buffers (pugixml's copy of the answer, its node pages) stay on the heap: by
  // default a freed one goes back to the kernel and the next faults its pages in again, which
  // then decides a row's figure more than the parse does, and differently with the rows' order.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  albumist::RegisterModelClasses();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace
}  // namespace albumist

int main(int argc, char** argv) { return albumist::Main(argc, argv); }
