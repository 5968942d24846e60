#pragma once
// The preview dialog ("预览"): the work's pages as the designer drew them into the preview
// folder, in the preview page (several pictures) or as its first picture (one), and the proof
// PDF made of the same pictures ("导出PDF样稿").
#include <functional>
#include <optional>
#include <string>

#include "designer/previewfolder.h"

class QLabel;
#include "gui/base/baseform.h"

namespace albumist::gui {

class MoviePlayer;

class TFlashPreviewForm : public TBaseForm {
  Q_OBJECT
 public:
  explicit TFlashPreviewForm(QWidget* parent = nullptr);
  // Lays the dialog out for the folder's pictures; Exec() shows it. `title` (the work's name)
  // heads the proof's pages.
  void Prepare(const std::string& flashpath, const PreviewLayout& layout, const std::string& title);
  MoviePlayer* Player() const { return player; }

  // Where the proof PDF goes, asked with a suggested file name; the save dialog unless a caller
  // (a test) puts its own in. Nothing: the customer changed their mind.
  std::function<std::optional<std::string>(const std::string& suggested)> chooseProofTarget;

 private:
  // The pictures: the preview page (several) or the first picture (one).
  void ShowPages(const std::string& flashpath, const PreviewLayout& layout);
  void ExportProof();

  MoviePlayer* player = nullptr;
  QLabel* proofState = nullptr;
  std::string folder;
  std::string title;
  PreviewLayout layout;
};

// Shows the preview of a written preview folder modally.
void RunPreviewDialog(const std::string& flashpath, const PreviewLayout& layout, const std::string& title, QWidget* parent);

}  // namespace albumist::gui
