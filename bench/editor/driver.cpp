// Times the design window over a large photo book: from the window's creation until every
// spread has been drawn once, then single page turns. The reference is a bare web view that
// loads one page drawing the same photos onto canvases, in the same process and run.
//
//   bench_editor_driver [RUNS]
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <numeric>

#include "app/appcontext.h"
#include "app/fileutils.h"
#include "gui/app/pagehost.h"
#include "gui/designer/designform.h"
#include "gui/designer/localfilescheme.h"
#include "gui/designer/movieplayer.h"
#include "model/modelclasses.h"
#include "model/xmlpersistent.h"

namespace {

using namespace albumist;

constexpr int kSpreads = 24;
constexpr int kPhotos = 60;
constexpr double kScale = 0.4;
// Where the designer imports photos of a work at that scale: picture quality 3 times the scale.
constexpr const char* kPhotoFolder = "1.2/";

class BenchHost : public gui::PageHost {
 public:
  explicit BenchHost(gui::ClientSession& session) : session(session) {}
  gui::ClientSession& Session() override { return session; }
  void SetNextWorkStep(TWorkStep) override {}
  bool RunLogin() override { return false; }
  QWidget* DialogParent() override { return nullptr; }

 private:
  gui::ClientSession& session;
};

bool WaitFor(const std::function<bool()>& done, int ms = 60000) {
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

// Starts a promise in the page and waits for it.
void Await(QWebEngineView& view, const QString& script) {
  Evaluate(view, "window.__done = false; Promise.resolve(" + script + ").then(function () { window.__done = true; }); ''");
  WaitFor([&] { return Evaluate(view, "String(window.__done)") == "true"; });
}

std::string PhotoName(int i) { return "P" + std::to_string(1000 + i) + ".jpg"; }

// The work: 24 spreads of 960 x 480, 2 or 3 frames each (60 in all), one text each; the
// reduced photos in the scale folder as an import leaves them.
std::unique_ptr<TBook> MakeWork(const std::string& workFolder) {
  auto book = std::make_unique<TBook>();
  book->BookTitle = "bench";
  book->BookType = 17;
  book->EditWidth = 960;
  book->EditHeight = 480;
  book->Scale = kScale;
  const std::string photos = workFolder + kPhotoFolder;
  EnsureFolder(photos);
  int next = 0;
  for (int s = 0; s < kSpreads; ++s) {
    BookPage& page = book->Pages.Add();
    page.PageNo = s;
    page.BackgroundColor = 0xF6EFE6;
    const int frames = s < kPhotos - 2 * kSpreads ? 3 : 2;
    for (int f = 0; f < frames && next < kPhotos; ++f, ++next) {
      Photo& photo = page.Photos.Add();
      photo.X = 40 + f * 300;
      photo.Y = 60;
      photo.Width = 280;
      photo.Height = 210;
      photo.Alpha = 1;
      photo.PhotoSrc = PhotoName(next);
      QImage image(1024, 768, QImage::Format_RGB32);
      image.fill(QColor::fromHsv((next * 37) % 360, 160, 220));
      QPainter painter(&image);
      for (int k = 0; k < 40; ++k) painter.fillRect((k * 97) % 1000, (k * 53) % 740, 40, 30, QColor::fromHsv((k * 29) % 360, 200, 150));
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
  book->PageCount = kSpreads;
  return book;
}

struct Figures {
  double openMs = 0;
  double turnMeanMs = 0;
  double turnMaxMs = 0;
};

Figures TimeDesigner(gui::ClientSession& session) {
  BenchHost host(session);
  Figures figures;
  QElapsedTimer timer;
  timer.start();
  gui::TDesignForm form(host);
  form.resize(1280, 800);
  form.show();
  QWebEngineView& view = *form.Player();
  WaitFor([&] { return Evaluate(view, "String(!!window.editorReady)") == "true"; });
  for (int s = 1; s < kSpreads; ++s) Await(view, QString("editorTest.showPage(%1)").arg(s));
  figures.openMs = timer.nsecsElapsed() / 1e6;

  std::vector<double> turns;
  for (int s = kSpreads - 2; s >= 0; --s) {
    timer.restart();
    Await(view, QString("editorTest.showPage(%1)").arg(s));
    turns.push_back(timer.nsecsElapsed() / 1e6);
  }
  figures.turnMeanMs = std::accumulate(turns.begin(), turns.end(), 0.0) / turns.size();
  figures.turnMaxMs = *std::max_element(turns.begin(), turns.end());
  return figures;
}

// The same photos drawn by a page of its own onto one canvas per spread.
double TimeReference(const std::string& workFolder) {
  QString page = "<!DOCTYPE html><html><body><script>var names=[";
  for (int i = 0; i < kPhotos; ++i) page += QString("'%1',").arg(QString::fromStdString(PhotoName(i)));
  page += "];Promise.all(names.map(function(n){return new Promise(function(r){var i=new Image();i.onload=function(){r(i)};"
          "i.onerror=function(){r(null)};i.src=n;});})).then(function(images){for(var s=0;s<24;s++){var c=document."
          "createElement('canvas');c.width=960;c.height=480;document.body.appendChild(c);var g=c.getContext('2d');"
          "g.fillStyle='#f6efe6';g.fillRect(0,0,960,480);for(var f=0;f<3;f++){var im=images[s*2+f];if(im)g.drawImage"
          "(im,40+f*300,60,280,210);}g.font='24px sans-serif';g.fillText('第'+s+'页',60,400);}window.drawn=true;});"
          "</script></body></html>";
  QElapsedTimer timer;
  timer.start();
  QWebEngineView view;
  view.resize(1280, 800);
  view.show();
  view.setHtml(page, gui::LocalFileUrl(QString::fromStdString(workFolder + kPhotoFolder + "index.html")));
  WaitFor([&] { return Evaluate(view, "String(!!window.drawn)") == "true"; });
  return timer.nsecsElapsed() / 1e6;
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
  TWorkInfo& work = session.currentWork.Replace(std::make_unique<TWorkInfo>(app.config));
  work.book = MakeWork(work.userWorkRoot);
  work.workmode = twEdit;

  std::vector<Figures> ours;
  std::vector<double> reference;
  for (int r = 0; r < runs; ++r) {
    ours.push_back(TimeDesigner(session));
    reference.push_back(TimeReference(work.userWorkRoot));
  }
  auto median = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  std::vector<double> open, turnMean, turnMax;
  for (const Figures& f : ours) {
    open.push_back(f.openMs);
    turnMean.push_back(f.turnMeanMs);
    turnMax.push_back(f.turnMaxMs);
  }
  const double referenceMs = median(reference);
  std::printf("designer, %d spreads with %d photos, median of %d runs\n", kSpreads, kPhotos, runs);
  std::printf("open (window created -> every spread drawn): %8.1f ms   (target < 2000 ms)\n", median(open));
  std::printf("bare web view drawing the same photos:        %8.1f ms   ratio %.2f\n", referenceMs, median(open) / referenceMs);
  std::printf("page turn: mean %.1f ms, slowest %.1f ms         (target < 100 ms)\n", median(turnMean), median(turnMax));
  return 0;
}
