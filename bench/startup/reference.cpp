// The reference of the start-up benchmark: the smallest window of the same kind as the client's
// (Qt Widgets with an embedded web view), ended right after its first paint without tearing
// anything down, as the client ends under the benchmark.
#include <QApplication>
#include <cstdlib>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QWidget>

namespace {

class Window : public QWidget {
 protected:
  void paintEvent(QPaintEvent* event) override {
    QWidget::paintEvent(event);
    if (!painted) {
      painted = true;
      QTimer::singleShot(0, qApp, [] { std::_Exit(0); });
    }
  }

 private:
  bool painted = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Window window;
  auto* layout = new QVBoxLayout(&window);
  auto* view = new QWebEngineView(&window);
  view->setHtml(QStringLiteral("<html><body>reference</body></html>"));
  layout->addWidget(view);
  window.resize(1000, 720);
  window.show();
  return app.exec();
}
