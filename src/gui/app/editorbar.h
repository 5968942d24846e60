#pragma once
// The editor bar under the design step (47 high): the work's name with its rename link at the
// left, and the action pictures laid out from x = 358, keeping their distance to the right edge.
#include <QWidget>
#include <vector>

class QLabel;

namespace albumist::gui {

class SkinButton;
class TUIImageForm;

class EditorBar : public QWidget {
  Q_OBJECT
 public:
  EditorBar(const TUIImageForm& skin, bool showAllPreviewButton, QWidget* parent = nullptr);

  // The work-name label, with the rename link 10 pixels right of it.
  void SetProductCaption(const QString& saveName);
  // The chat pictures named by the branding file (hidden while empty).
  void SetContacts(const QString& qq, const QString& ww);

  SkinButton* ImageBack() const { return back; }
  SkinButton* ImagePreview() const { return preview; }
  SkinButton* ImgSaveAllPreivew() const { return saveAllPreviews; }
  SkinButton* ImageExport() const { return exportButton; }
  QLabel* LabelProductName() const { return productName; }
  QLabel* LabelEdit() const { return editLink; }

 Q_SIGNALS:
  void renameClicked();
  void backClicked();
  void previewClicked();
  void saveAllPreviewsClicked();
  void exportClicked();
  void contactClicked(bool qq);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LayoutEditorButtons();
  void PlaceButtons();

  const TUIImageForm& skin;
  QLabel* productName = nullptr;
  QLabel* editLink = nullptr;
  SkinButton* save = nullptr;
  SkinButton* back = nullptr;
  SkinButton* preview = nullptr;
  SkinButton* saveAllPreviews = nullptr;
  SkinButton* exportButton = nullptr;
  SkinButton* addToCart = nullptr;
  SkinButton* qqButton = nullptr;
  SkinButton* wwButton = nullptr;
  // The visible action pictures and their left edges at the reference width.
  std::vector<std::pair<SkinButton*, int>> placed;
};

}  // namespace albumist::gui
