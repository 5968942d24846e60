// Times the design window over photo books of two sizes (24 spreads with 60 photos, 100 spreads
// with 400 photos): from the window's creation until the book is open (the first spread shown
// and the page ready for work: the customer sees the book and can work; the other spreads are
// readied afterwards) and until every spread has been drawn once, then single page turns, and
// the client's memory once every spread has been drawn. The reference is a bare web view that loads one page drawing the same photos at the
// same places onto one canvas per spread, in the same process and run.
//
//   bench_editor_driver [RUNS]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <set>
#include <unistd.h>

#include "foundation/appcontext.h"
#include "foundation/fileutils.h"
#include "gui/base/pagehost.h"
#include "gui/designer/designform.h"
#include "gui/web/localfilescheme.h"
#include "gui/web/movieplayer.h"
#include "model/modelclasses.h"
#include "model/xmlpersistent.h"

namespace {

using namespace albumist;

struct BookShape {
  int spreads;
  int photos;
};
constexpr BookShape kShapes[] = {{24, 60}, {100, 400}};
constexpr double kScale = 0.4;
// Where the designer imports photos of a work at that scale: picture quality 3 times the scale.
constexpr const char* kPhotoFolder = "1.2/";
// Reduced photos as an import leaves them, of a few shapes: wide, upright, large, square.
constexpr QSize kPhotoSizes[] = {{1024, 768}, {768, 1024}, {1600, 1200}, {900, 900}};

class BenchHost : public gui::PageHost {
 public:
  explicit BenchHost(gui::ClientSession& session) : session(session) {}
  gui::ClientSession& Session() override { return session; }
  void SetNextWorkStep(TWorkStep) override {}
  bool RunLogin() override { return false; }
  QWidget* DialogParent() override { return nullptr; }
  void ShopAnswered() override {}

 private:
  gui::ClientSession& session;
};

bool WaitFor(const std::function<bool()>& done, int ms = 120000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

QString Evaluate(QWebEngineView& view, const QString& script) {
  QString result;
  bool done = false;
  view.page()->runJavaScript(script, [&](const QVariant& value) {
    result = value.toString();
    done = true;
  });
  WaitFor([&] { return done; });
  return result;
}

// Starts a promise in the page and waits for it; its value as text.
QString Await(QWebEngineView& view, const QString& script) {
  Evaluate(view, "window.__done = false; Promise.resolve(" + script +
                     ").then(function (v) { window.__value = String(v); window.__done = true; }); ''");
  WaitFor([&] { return Evaluate(view, "String(window.__done)") == "true"; });
  return Evaluate(view, "window.__value");
}

std::string PhotoName(int i) { return "P" + std::to_string(1000 + i) + ".jpg"; }

// The work: spreads of 960 x 480 with their share of the photos side by side, one text each;
// the reduced photos in the scale folder as an import leaves them.
std::unique_ptr<TBook> MakeWork(const std::string& workFolder, BookShape shape) {
  auto book = std::make_unique<TBook>();
  book->BookTitle = "bench";
  book->BookType = 17;
  book->EditWidth = 960;
  book->EditHeight = 480;
  book->Scale = kScale;
  const std::string photos = workFolder + kPhotoFolder;
  EnsureFolder(photos);
  int next = 0;
  for (int s = 0; s < shape.spreads; ++s) {
    BookPage& page = book->Pages.Add();
    page.PageNo = s;
    page.BackgroundColor = 0xF6EFE6;
    const int frames = shape.photos / shape.spreads + (s < shape.photos % shape.spreads ? 1 : 0);
    const double width = (880.0 - (frames - 1) * 20) / frames;
    for (int f = 0; f < frames && next < shape.photos; ++f, ++next) {
      Photo& photo = page.Photos.Add();
      photo.X = 40 + f * (width + 20);
      photo.Y = 60;
      photo.Width = width;
      photo.Height = std::min(300.0, width * 0.75);
      photo.Alpha = 1;
      photo.PhotoSrc = PhotoName(next);
      const QSize size = kPhotoSizes[next % std::size(kPhotoSizes)];
      QImage image(size, QImage::Format_RGB32);
      image.fill(QColor::fromHsv((next * 37) % 360, 160, 220));
      QPainter painter(&image);
      for (int k = 0; k < 40; ++k)
        painter.fillRect((k * 97) % (size.width() - 40), (k * 53) % (size.height() - 30), 40, 30,
                         QColor::fromHsv((k * 29) % 360, 200, 150));
      painter.end();
      image.save(QString::fromStdString(photos + PhotoName(next)), "JPG", 85);
    }
    PText& text = page.Texts.Add();
    text.X = 60;
    text.Y = 380;
    text.Width = 400;
    text.Height = 50;
    text.Text = "第" + std::to_string(s) + "页 我们的旅行";
    text.FontFamily = "Noto Sans CJK SC";
    text.FontSize = "24";
    text.FontColor = 0x7A4B2A;
    text.FontAlign = "left";
  }
  book->PageCount = shape.spreads;
  return book;
}

// Resident memory in MB of a process ("VmRSS" of /proc/PID/status).
double ResidentMb(pid_t pid) {
  QFile status(QString("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
  return 0;
}

// The processes a process started, and theirs (the web engine's renderer and GPU processes).
void Descendants(pid_t pid, std::set<pid_t>& found) {
  const QDir tasks(QString("/proc/%1/task").arg(pid));
  for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile children(tasks.filePath(task + "/children"));
    if (!children.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray& child : children.readAll().simplified().split(' ')) {
      const pid_t id = child.toInt();
      if (id > 0 && found.insert(id).second) Descendants(id, found);
    }
  }
}

struct Memory {
  double client = 0;     // the client's own process
  double withEngine = 0;  // and the web engine's processes it started
};

Memory MemoryNow() {
  Memory memory;
  memory.client = ResidentMb(getpid());
  std::set<pid_t> helpers;
  Descendants(getpid(), helpers);
  memory.withEngine = memory.client;
  for (pid_t helper : helpers) memory.withEngine += ResidentMb(helper);
  return memory;
}

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const size_t at = static_cast<size_t>(std::ceil(p * values.size())) - 1;
  return values[std::min(at, values.size() - 1)];
}

struct Figures {
  double firstMs = 0;  // window created -> first spread shown, the page ready: the book is open
  double allMs = 0;    // window created -> every spread drawn
  std::vector<double> firstDrawsMs;  // in the page: a spread drawn for the first time
  std::vector<double> turnsMs;       // in the page: a turn's start -> its spread drawn again
  std::vector<double> layoutsMs;     // in the page: a layout's click -> its spread drawn in it
  Memory memory;
  double hostMs = 0;      // the host answering the page's calls
  double openHostMs = 0;  // of that, until every spread is drawn
};

Figures TimeDesigner(gui::ClientSession& session, int spreads) {
  BenchHost host(session);
  Figures figures;
  QElapsedTimer timer;
  timer.start();
  gui::TDesignForm form(host);
  // The host's own share of the open: the time it spends answering the page's calls.
  form.Player()->SetFlashCallHandler([&figures, &form](const std::string& request) {
    QElapsedTimer answering;
    answering.start();
    std::string reply = form.Session()->FlashCall(request);
    figures.hostMs += answering.nsecsElapsed() / 1e6;
    return reply;
  });
  form.resize(1280, 800);
  form.show();
  QWebEngineView& view = *form.Player();
  WaitFor([&] { return Evaluate(view, "String(window.renderedPage === 0 && !!window.editorReady)") == "true"; });
  figures.firstMs = timer.nsecsElapsed() / 1e6;
  // Each spread's first drawing, timed in the page as well: the page's own part of drawing them
  // all (its pictures fetched, decoded and drawn, unless readied while the book lay open).
  const QString firstDraws =
      Await(view, QString("(async function () { var t = []; for (var s = 1; s < %1; ++s) {"
                          " var start = performance.now(); await editorTest.showPage(s);"
                          " t.push(performance.now() - start); } return t.join(','); })()")
                      .arg(spreads));
  figures.allMs = timer.nsecsElapsed() / 1e6;
  figures.openHostMs = figures.hostMs;
  for (const QString& draw : firstDraws.split(',')) figures.firstDrawsMs.push_back(draw.toDouble());
  figures.memory = MemoryNow();

  // Turned backwards through the book, each turn timed in the page itself, so that the figure
  // is the page's work and not the host's round trips.
  const QString turns = Await(view, QString("(async function () { var t = []; for (var s = %1; s >= 0; --s) {"
                                            " var start = performance.now(); await editorTest.showPage(s);"
                                            " t.push(performance.now() - start); } return t.join(','); })()")
                                        .arg(spreads - 2));
  for (const QString& turn : turns.split(',')) figures.turnsMs.push_back(turn.toDouble());

  // Layouts switched on the second spread with the mouse, as a customer does, back and forth
  // between two; each switch timed in the page from the click to the spread drawn in it.
  Await(view, "editorTest.showPage(1).then(function () { return 'ok'; })");
  QWidget* input = view.focusProxy() ? view.focusProxy() : &view;
  const auto click = [&](const QString& where) {
    const QString place = Evaluate(view, "(function (p) { return p ? p.x + ',' + p.y : ''; })(" + where + ")");
    if (place.isEmpty()) return false;
    const QPoint at(place.section(',', 0, 0).toDouble(), place.section(',', 1, 1).toDouble());
    QTest::mouseMove(input, at);
    QTest::mouseClick(input, Qt::LeftButton, {}, at);
    return true;
  };
  // The panel's four-photo layouts, two of them in turn.
  click("(function (r) { return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })"
        "(document.querySelector(\".layoutFilters .chip[data-filter='4']\").getBoundingClientRect())");
  WaitFor([&] { return Evaluate(view, "String(editorTest.editing().layouts.length > 1)") == "true"; });
  const QString first = Evaluate(view, "editorTest.editing().layouts[0]"), second = Evaluate(view, "editorTest.editing().layouts[1]");
  for (int i = 0; i < 10; ++i) {
    if (!click(QString("editorTest.layoutEntry('%1')").arg(i % 2 ? second : first))) break;
    WaitFor([&] { return Evaluate(view, "String(editorTest.actionTimes().filter(function (t) { return t.action === 'applyLayout'; }).length)")
                             .toInt() == i + 1; });
  }
  const QString switches = Evaluate(view, "editorTest.actionTimes().filter(function (t) { return t.action === 'applyLayout'; })"
                                          ".map(function (t) { return t.ms; }).join(',')");
  for (const QString& ms : switches.split(',', Qt::SkipEmptyParts)) figures.layoutsMs.push_back(ms.toDouble());
  return figures;
}

struct Reference {
  double openMs = 0;
  Memory memory;
};

// The same photos at the same places, drawn by a page of its own onto one canvas per spread.
Reference TimeReference(const std::string& workFolder, const TBook& book) {
  QString spreads = "[";
  for (const BookPage& page : book.Pages) {
    spreads += "[";
    for (const Photo& photo : page.Photos)
      spreads += QString("['%1',%2,%3,%4,%5],")
                     .arg(QString::fromStdString(photo.PhotoSrc))
                     .arg(photo.X)
                     .arg(photo.Y)
                     .arg(photo.Width)
                     .arg(photo.Height);
    spreads += "],";
  }
  spreads += "]";
  const QString page =
      "<!DOCTYPE html><html><body><script>var spreads=" + spreads +
      ";var cache={};function load(n){if(!cache[n])cache[n]=new Promise(function(r){var i=new Image();"
      "i.onload=function(){r(i)};i.onerror=function(){r(null)};i.src=n;});return cache[n];}"
      "Promise.all(spreads.map(function(s){return Promise.all(s.map(function(p){return load(p[0]);}));}))"
      ".then(function(images){images.forEach(function(row,s){var c=document.createElement('canvas');c.width=960;"
      "c.height=480;document.body.appendChild(c);var g=c.getContext('2d');g.fillStyle='#f6efe6';"
      "g.fillRect(0,0,960,480);row.forEach(function(im,f){var p=spreads[s][f];if(im)g.drawImage(im,p[1],p[2],p[3],p[4]);});"
      "g.font='24px sans-serif';g.fillText('第'+s+'页',60,400);});window.drawn=true;});</script></body></html>";
  QElapsedTimer timer;
  timer.start();
  QWebEngineView view;
  view.resize(1280, 800);
  view.show();
  view.setHtml(page, gui::LocalFileUrl(QString::fromStdString(workFolder + kPhotoFolder + "index.html")));
  WaitFor([&] { return Evaluate(view, "String(!!window.drawn)") == "true"; });
  Reference reference;
  reference.openMs = timer.nsecsElapsed() / 1e6;
  reference.memory = MemoryNow();
  return reference;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void Report(BookShape shape, int runs, const std::vector<Figures>& ours, const std::vector<Reference>& references) {
  std::vector<double> reference, referenceMemory;
  for (const Reference& r : references) {
    reference.push_back(r.openMs);
    referenceMemory.push_back(r.memory.withEngine);
  }
  std::vector<double> first, all, firstDraw, hostShare, turnP95, turnMean, client, withEngine, layoutMedian, layoutMax;
  for (const Figures& f : ours) {
    hostShare.push_back(f.openHostMs);
    first.push_back(f.firstMs);
    firstDraw.push_back(std::accumulate(f.firstDrawsMs.begin(), f.firstDrawsMs.end(), 0.0));
    all.push_back(f.allMs);
    turnP95.push_back(Percentile(f.turnsMs, 0.95));
    turnMean.push_back(std::accumulate(f.turnsMs.begin(), f.turnsMs.end(), 0.0) / f.turnsMs.size());
    if (!f.layoutsMs.empty()) {
      layoutMedian.push_back(Median(f.layoutsMs));
      layoutMax.push_back(*std::max_element(f.layoutsMs.begin(), f.layoutsMs.end()));
    }
    client.push_back(f.memory.client);
    withEngine.push_back(f.memory.withEngine);
  }
  const double referenceMs = Median(reference);
  std::printf("designer, %d spreads with %d photos, median of %d runs\n", shape.spreads, shape.photos, runs);
  std::printf("  open (window created -> first spread shown, page ready): %8.1f ms   (target < 2000 ms)\n", Median(first));
  std::printf("  every spread drawn (window created -> each shown once):  %8.1f ms\n", Median(all));
  std::printf("  bare web view drawing the same photos:                   %8.1f ms   ratio open %.2f (target <= 2),"
              " every spread %.2f\n", referenceMs, Median(first) / referenceMs, Median(all) / referenceMs);
  std::printf("  of which the page drawing each spread the first time: %.1f ms (%.1f ms a spread)\n",
              Median(firstDraw), Median(firstDraw) / std::max(1, shape.spreads - 1));
  std::printf("  of which the host answering the page's calls (text pictures, template): %.1f ms\n", Median(hostShare));
  std::printf("  page turn: p95 %.1f ms, mean %.1f ms                  (target p95 < 16 ms)\n", Median(turnP95),
              Median(turnMean));
  if (!layoutMedian.empty())
    std::printf("  layout switch (click -> spread drawn in it): median %.1f ms, slowest %.1f ms   (target < 50 ms)\n",
                Median(layoutMedian), Median(layoutMax));
  std::printf("  memory after opening: client %.0f MB, with the web engine's processes %.0f MB (target < 600 MB);"
              " the bare view with its processes %.0f MB\n",
              Median(client), Median(withEngine), Median(referenceMemory));
}

}  // namespace

int main(int argc, char** argv) {
  RegisterModelClasses();
  gui::RegisterLocalFileScheme();
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

  QTemporaryDir temp;
  AppContext app(WithTrailingSlash(temp.path().toStdString()));
  TMainData data(app.config, app.log, app.ports);
  std::string error;
  if (!data.OpenDataAccess(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  gui::ClientSession session{app, data, {}, {}, {}};
  {
    // The web engine starts once per process; neither side of the comparison pays for it.
    QWebEngineView warmUp;
    warmUp.setHtml("<p>warm</p>");
    WaitFor([&] { return Evaluate(warmUp, "document.readyState") == "complete"; });
  }
  for (const BookShape shape : kShapes) {
    TWorkInfo& work = session.currentWork.Replace(std::make_unique<TWorkInfo>(app.config));
    work.book = MakeWork(work.userWorkRoot, shape);
    work.workmode = twEdit;
    std::vector<Figures> ours;
    std::vector<Reference> reference;
    for (int r = 0; r < runs; ++r) {
      ours.push_back(TimeDesigner(session, shape.spreads));
      reference.push_back(TimeReference(work.userWorkRoot, *work.book));
    }
    Report(shape, runs, ours, reference);
    std::fflush(stdout);
  }
  return 0;
}
