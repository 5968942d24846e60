#pragma once
// The preview dialog ("预览"): the work's pages as the designer drew them into the preview
// folder, in the preview page (several pictures) or as its first picture (one).
#include <string>

#include "designer/previewfolder.h"
#include "gui/base/baseform.h"

namespace albumist::gui {

class MoviePlayer;

class TFlashPreviewForm : public TBaseForm {
  Q_OBJECT
 public:
  explicit TFlashPreviewForm(QWidget* parent = nullptr);
  // Lays the dialog out for the folder's pictures; Exec() shows it.
  void Prepare(const std::string& flashpath, const PreviewLayout& layout);
  MoviePlayer* Player() const { return player; }

 private:
  MoviePlayer* player = nullptr;
};

// Shows the preview of a written preview folder modally.
void RunPreviewDialog(const std::string& flashpath, const PreviewLayout& layout, QWidget* parent);

}  // namespace albumist::gui
