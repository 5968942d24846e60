#pragma once
// The work designer's page as a walk sees it: where its photos, frames and texts stand (read
// through the page's test hook), and a customer's mouse and keys on them.
#include <QPoint>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWebEngineView;

namespace albumist {
class TBook;
}

namespace albumist::test {

class DesignerPage {
 public:
  explicit DesignerPage(QWebEngineView& view) : view(view) {}

  QWebEngineView& View() { return view; }
  QString Read(const QString& script);

  // ---- what the page holds
  int PhotoCount();
  // The imported photos' file names, in the panel's order.
  std::vector<std::string> PhotoNames();
  // The work as the page holds it now (an empty work, and a failure, when it cannot be read).
  std::unique_ptr<TBook> Book();
  std::string PhotoIn(size_t page, size_t frame);
  // The times the page told the host of a change.
  int ChangeReports();

  // ---- where things are
  // The middle of the page on show's frame ("photo") or text ("text") `index`, in the view.
  std::optional<QPoint> Middle(const char* kind, int index);

  // ---- the customer's hand
  // Clicks the page's thumbnail in the strip below; true once that page is drawn.
  bool TurnTo(int page);
  // Drags photo `photo` of the panel onto frame `frame` of the page on show; true once the
  // frame shows it.
  bool DragPhotoOntoFrame(int photo, int frame);
  // Presses on the photo in frame `frame` and moves it `by` within its frame.
  bool MovePhotoInFrame(int frame, QPoint by);
  // Double-clicks text `index` of the page on show, types `text` over it and confirms with
  // Return; true once the work holds it.
  bool RetypeText(int index, const QString& text);

 private:
  QWebEngineView& view;
};

}  // namespace albumist::test
