#pragma once
// One filter row of the catalogue page: a caption ("主题：", "尺寸：", ...) and a line of
// clickable labels, "全部" (tag 0) first, then one per entry with the entry's id as its tag.
// The selected label is drawn bold in the accent colour; the one under the mouse underlined.
#include <QLabel>
#include <QString>
#include <QWidget>
#include <vector>

class QHBoxLayout;

namespace albumist::gui {

class FilterLabel : public QLabel {
  Q_OBJECT
 public:
  FilterLabel(const QString& caption, int tag, QWidget* parent);
  int Tag() const { return tag; }
  void SetSelected(bool selected);
  bool Selected() const { return selected; }

 Q_SIGNALS:
  void Clicked(int tag);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void SetUnderline(bool on);

  int tag = 0;
  bool selected = false;
};

class FilterRow : public QWidget {
  Q_OBJECT
 public:
  struct Entry {
    int tag = 0;
    QString caption;
  };

  // `spacing`: pixels between labels; `top`: pixels from the row's top to the labels.
  FilterRow(const QString& objectName, const QString& caption, int spacing, int top, QWidget* parent);

  // Frees the labels held so far, then "全部" (selected) and one label per entry.
  void Rebuild(const std::vector<Entry>& entries);
  // Draws the first label with this tag selected and every other one normal.
  void Select(int tag);
  int SelectedTag() const { return selectedTag; }
  const std::vector<FilterLabel*>& Labels() const { return labels; }

 Q_SIGNALS:
  // A label was clicked and is now the selected one.
  void TagClicked(int tag);

 private:
  QHBoxLayout* line = nullptr;
  std::vector<FilterLabel*> labels;
  int selectedTag = 0;
};

}  // namespace albumist::gui
