// Reads and writes a generated catalogue of 5,000 products through TMXMLPersistent, beside a
// bare pugixml parse-and-walk and a bare pugixml save of the same document. Each measurement
// runs in its own process (this program started again with the mode's name), so the peak
// resident memory reported is that of the mode alone.
//
//   bench_model_xml [PRODUCTS] [ITERATIONS]
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "model/catalogue.h"
#include "model/modelclasses.h"
#include "model/xmlpersistent.h"

namespace albumist {
namespace {

// Fills the catalogue the same way on every call, so each mode's process builds an identical
// document. Product fields cycle by modulus. The 30 themes cover ptheme_id i % 30, and the 11
// custom types cover pctid i % 11. A custom product goes to every third product; for 5000 products
// that is 1667 entries, with ids 0, 3, …, 4998.
void Generate(TProductsInfo& info, int products) {
  for (int i = 0; i < products; ++i) {
    ProductModel& p = info.listProduct.Add();
    p.prod_id = 100000 + i;
    p.prod_sortorder = i % 97;
    p.prodinfo_ptid = 17 + i % 3;
    p.prodinfo_pctid = i % 11;
    p.prodinfo_name = "照片书 " + std::to_string(i) + " 精装 & 礼盒";
    p.prodinfo_thumb = "http://shop.example/thumbs/p" + std::to_string(i) + ".jpg";
    p.prod_market_price = 199.5 + i % 50;
    p.prod_price = 99.9 + (i % 13) * 0.1;
    p.pt_typename = "照片书";
    p.prod_bindtype_id = i % 4;
    p.ppt_ptheme_id = i % 30;
    p.prodinfo_pagenum = 20;
    p.prodinfo_maxpagenum = 60;
    p.prod_page_price = 1.5;
    p.ptheme_id = i % 30;
    // Cycles through -0.25, -0.125, 0, 0.125 and 0.25 as i % 5 runs from 0 to 4.
    p.psWH = (i % 5 - 2) * 0.125;
    p.strParm = "mip=20,map=60,dip=20,w=" + std::to_string(800 + i % 7);
    p.prod_sizeid = i % 9;
    p.prodinfo_minpagenum = 10;
    p.prodinfo_minphotos = 1;
    p.prodinfo_maxphotos = 200;
    p.prod_sortno = std::to_string(i);
  }
  for (int i = 0; i < 30; ++i) {
    ThemeModel& t = info.listTheme.Add();
    t.ptheme_id = i;
    t.ptheme_themename = "主题" + std::to_string(i);
  }
  for (int i = 0; i < 11; ++i) {
    p_custom_type& c = info.listCType.Add();
    c.pct_id = i;
    c.pct_typename = "分类" + std::to_string(i);
  }
  for (int i = 0; i < products; i += 3) {
    p_custom_product& c = info.listCProd.Add();
    c.pcp_id = i;
    c.pcp_pct_id = i % 11;
    c.pcp_prodinfo_id = 100000 + i;
  }
}

// Sums the name and value lengths of every descendant, so the parsed tree is really read.
// Recursion goes as deep as the document nests.
size_t Walk(pugi::xml_node node) {
  size_t sum = 0;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    sum += std::char_traits<char>::length(child.name()) + std::char_traits<char>::length(child.value());
    sum += Walk(child);
  }
  return sum;
}

// Collects pugixml's output in memory, so the write modes time serialisation and not file output.
struct StringWriter : pugi::xml_writer {
  std::string text;
  void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

// Stores into a volatile keep the compiler from dropping the timed work as unused.
volatile size_t gSink = 0;

// Processor time of this thread: on a shared machine the wall clock also counts the time other
// programs hold the processor, which differs from one mode's process to the next.
double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Runs fn the given number of times and takes the sorted element at size / 2: the 11th of 21, or
// the upper middle of an even count. It needs at least one iteration.
template <class Fn>
double MedianMs(int iterations, Fn&& fn) {
  std::vector<double> times;
  for (int i = 0; i < iterations; ++i) {
    const double start = ThreadCpuMs();
    fn();
    times.push_back(ThreadCpuMs() - start);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Runs one mode in this process and prints its median time in milliseconds.
int RunMode(const std::string& mode, int products, int iterations) {
  // Keep freed memory in the process: otherwise whichever mode happens to free the top of the
  // heap pays fresh page faults on every run, which measures the allocator, not the XML work.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  // Freed memory is trimmed back to the kernel only above 512 MB.
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  std::string text;
  {
    TProductsInfo info;
    Generate(info, products);
    std::string error;
    // An abort here makes the child exit abnormally, which SpawnMode reports as "mode … failed".
    if (!TMXMLPersistent::ObjToXMLText("TProductsInfo", info, text, error)) std::abort();
  }
  double ms = 0;
  // Baseline times nothing, so ms stays 0. Its peak memory is the base that every row subtracts.
  if (mode == "baseline") {
    gSink = text.size();
  } else if (mode == "dump") {
    // Dump writes the XML itself to stdout and returns before the timing line.
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  } else if (mode == "read-bare") {
    ms = MedianMs(iterations, [&] {
      pugi::xml_document doc;
      doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
      gSink = Walk(doc);
    });
  } else if (mode == "read-ours") {
    ms = MedianMs(iterations, [&] {
      TProductsInfo info;
      std::string error;
      if (!TMXMLPersistent::LoadObjFromXMLText(text, info, error)) std::abort();
      gSink = info.listProduct.size();
    });
  } else if (mode == "write-bare") {
    // The document is parsed once, outside the timed loop, so only the save is measured.
    pugi::xml_document doc;
    doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    ms = MedianMs(iterations, [&] {
      StringWriter writer;
      doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
      gSink = writer.text.size();
    });
  } else if (mode == "write-ours") {
    // The object is loaded once, up front, so only ObjToXMLText is timed.
    TProductsInfo info;
    std::string error;
    TMXMLPersistent::LoadObjFromXMLText(text, info, error);
    ms = MedianMs(iterations, [&] {
      std::string written;
      TMXMLPersistent::ObjToXMLText("TProductsInfo", info, written, error);
      gSink = written.size();
    });
  } else if (mode == "write-ours-dom") {
    TProductsInfo info;
    std::string error;
    TMXMLPersistent::LoadObjFromXMLText(text, info, error);
    ms = MedianMs(iterations, [&] {
      pugi::xml_document doc;
      TMXMLPersistent::SaveObjToXML(doc.append_child("TProductsInfo"), info, error);
      StringWriter writer;
      doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
      gSink = writer.text.size();
    });
  } else {
    std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
    return 2;
  }
  // Prints the "ms bytes" line that SpawnMode reads back through the pipe.
  std::printf("%.3f %zu\n", ms, text.size());
  return 0;
}

struct ModeResult {
  double ms = 0;
  long peakKb = 0;
  size_t bytes = 0;
};

// Starts this program again for one mode and collects its time and peak memory.
ModeResult SpawnMode(const char* self, const std::string& mode, int products, int iterations) {
  // The child's stdout becomes the pipe's write end, and the child runs this program again with
  // "--mode". If exec fails, _exit(127) ends the child without running the parent's exit handlers
  // or flushing its stdio buffers.
  int fds[2];
  if (pipe(fds) != 0) std::exit(1);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    std::string p = std::to_string(products), it = std::to_string(iterations);
    execl(self, self, "--mode", mode.c_str(), p.c_str(), it.c_str(), (char*)nullptr);
    _exit(127);
  }
  // The parent must close its copy of the write end, or read would never see end-of-file.
  close(fds[1]);
  std::string out;
  char buf[256];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, size_t(n));
  close(fds[0]);
  int status = 0;
  struct rusage usage {};
  // wait4 returns the child's resource usage; on Linux ru_maxrss is the child's peak resident size
  // in kilobytes.
  wait4(pid, &status, 0, &usage);
  ModeResult r;
  r.peakKb = usage.ru_maxrss;
  // If the child printed nothing readable, ms and bytes stay 0.
  std::sscanf(out.c_str(), "%lf %zu", &r.ms, &r.bytes);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "mode %s failed\n", mode.c_str());
  return r;
}

int Main(int argc, char** argv) {
  albumist::RegisterModelClasses();
  // This is the child's entry point: "--mode NAME PRODUCTS ITERATIONS" runs a single mode.
  if (argc >= 5 && std::string(argv[1]) == "--mode") return RunMode(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  const int products = argc > 1 ? std::atoi(argv[1]) : 5000;
  const int iterations = argc > 2 ? std::atoi(argv[2]) : 21;
  const char* self = "/proc/self/exe";
  char path[4096];
  // readlink does not terminate its result, hence the explicit 0. If it fails, the literal link
  // path is used instead.
  ssize_t len = readlink(self, path, sizeof path - 1);
  if (len > 0) {
    path[len] = 0;
    self = path;
  }
  // The modes run one after another, each in a fresh process. The baseline supplies both the XML
  // size in the header and the peak that every row subtracts.
  ModeResult base = SpawnMode(self, "baseline", products, iterations);
  ModeResult readBare = SpawnMode(self, "read-bare", products, iterations);
  ModeResult readOurs = SpawnMode(self, "read-ours", products, iterations);
  ModeResult writeBare = SpawnMode(self, "write-bare", products, iterations);
  ModeResult writeOurs = SpawnMode(self, "write-ours", products, iterations);
  ModeResult writeDom = SpawnMode(self, "write-ours-dom", products, iterations);

  std::printf("catalogue: %d products, %zu bytes of XML, median processor time of %d runs\n", products, base.bytes, iterations);
  std::printf("%-36s %10s %12s %14s\n", "", "ms", "peak RSS KB", "above base KB");
  auto row = [&](const char* name, const ModeResult& r) {
    std::printf("%-36s %10.2f %12ld %14ld\n", name, r.ms, r.peakKb, r.peakKb - base.peakKb);
  };
  row("baseline (generate document only)", base);
  row("read: bare pugixml parse + walk", readBare);
  row("read: TMXMLPersistent (text->object)", readOurs);
  row("write: bare pugixml save", writeBare);
  row("write: TMXMLPersistent ObjToXMLText", writeOurs);
  row("write: SaveObjToXML + pugixml save", writeDom);
  // Each ratio divides by the bare pugixml time of the same operation.
  std::printf("ratio read  ours/bare: %.2f (aim <= 1.1)\n", readOurs.ms / readBare.ms);
  std::printf("ratio write ours/bare: %.2f (aim <= 1.1)\n", writeOurs.ms / writeBare.ms);
  std::printf("ratio write via DOM/bare: %.2f\n", writeDom.ms / writeBare.ms);
  return 0;
}

}  // namespace
}  // namespace albumist

int main(int argc, char** argv) { return albumist::Main(argc, argv); }
