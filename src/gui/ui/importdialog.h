#pragma once
// The import dialog ("导入作品"): a work name and an exported archive, imported as a new local
// work that becomes the current work.
#include "gui/base/baseform.h"
#include "gui/base/clientsession.h"

class QLineEdit;
class QPushButton;

namespace albumist::gui {

inline constexpr int kImportNameMaxChars = 30;

class TImportWorkForm : public TBaseForm {
  Q_OBJECT
 public:
  explicit TImportWorkForm(ClientSession& session, QWidget* parent = nullptr);

  // The id of the imported work; empty until an import succeeded.
  const std::string& ImportedWorkId() const { return workId; }

  QLineEdit* EditWorkName = nullptr;
  QLineEdit* EditArchive = nullptr;
  QPushButton* ButtonBrowse = nullptr;
  QPushButton* ButtonConfirm = nullptr;

 public Q_SLOTS:
  void ButtonBrowseClick();
  // Imports; on failure the reason has been shown and the dialog stays open.
  void ButtonConfirmClick();

 private:
  ClientSession& session;
  std::string workId;
};

// True when a work was imported.
bool RunWorkImportDialog(ClientSession& session, QWidget* parent);

}  // namespace albumist::gui
